/*
 * Checks where the graphics files are looked for and how graphics resources are registered. The
 * directory tests lay out a scratch folder and a cfont.uty, then call Find, which runs
 * FindGraphicsDirectory with a scripted answer ready and records whether it was used. The
 * registration tests pass tables of images and expect the name of the first one refused. They
 * reset the graphics state before registering anything.
 */
#include <array>
#include <cstdio>
#include <memory>

#include "app/resources.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

const char* const kHeading = "File di controllo del path dei fonts";

class GraphicsDirectoryTest : public FreshProgram {
 protected:
  // Writes the graphics files except the one named; an empty except leaves none out. The tests
  // only look the files up, so one byte of content is enough.
  void MakeGraphicsFiles(const std::string& subfolder, const std::string& except = "") {
    for (const char* file : kGraphicsFileNames) {
      if (file != except) folder.Write(subfolder.empty() ? file : subfolder + "/" + file, "x");
    }
  }
  void MakePathFile(const std::string& first, const std::string& second) {
    folder.Write("cfont.uty", first + "\r\n" + second + "\r\n");
  }
  // The directory found, answering the question with typed when it is asked.
  std::string Find(const std::string& typed = "") {
    // The answer is only queued here and is typed when the program waits for a key. If the
    // callback is still in the script afterwards, no question was asked; clearing it keeps it out
    // of the next search.
    fake.OnWait([typed] { Type(typed + "\r"); });
    const std::string directory = FindGraphicsDirectory();
    asked = fake.script.empty();
    fake.script.clear();
    return directory;
  }
  bool SameFolder(const std::string& found, const std::string& relative) {
    // Compares the folders themselves, not their spelling, so a path in another case can match.
    // The empty result is ruled out first because equivalent throws on a path that does not exist.
    return !found.empty() &&
           std::filesystem::equivalent(std::filesystem::path(found), folder.path() / relative);
  }
  bool asked = false;
};

TEST_F(GraphicsDirectoryTest, FolderInThePathFileWithAllFiveIsUsedWithoutAQuestion) {
  MakeGraphicsFiles("Grafica/Fonts");
  // Written DOS-style, in another case than on disk.
  MakePathFile(kHeading, "grafica\\FONTS");
  const std::string found = Find();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(SameFolder(found, "Grafica/Fonts")) << found;
  EXPECT_TRUE(fake.consoleLines.empty());
}

TEST_F(GraphicsDirectoryTest, CurrentFolderServesWhenThePathFileDoesNot) {
  const struct {
    const char* name;
    bool pathFile;
    const char* heading;
  } cases[] = {
      {"no path file", false, ""},
      {"its folder lacks the driver", true, kHeading},
      {"its first line is not the heading", true, "File di controllo"},
  };
  MakeGraphicsFiles("");
  // This folder lacks only the driver, while "buona" is complete: the third case can fail on its
  // heading alone.
  MakeGraphicsFiles("altrove", "egavga.bgi");
  MakeGraphicsFiles("buona");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.path() / "cfont.uty");
    if (c.pathFile) {
      MakePathFile(c.heading, std::string(c.heading) == kHeading ? "altrove" : "buona");
    }
    // An empty string stands for the current folder.
    EXPECT_EQ(Find(), "");
    EXPECT_FALSE(asked);
  }
}

TEST_F(GraphicsDirectoryTest, AnyMissingFileAsksForTheFolder) {
  for (const char* missing : kGraphicsFileNames) {
    SCOPED_TRACE(missing);
    // Without this, the file left out now would remain from the round before, the folder would be
    // complete and no question would come.
    std::filesystem::remove_all(folder.path() / "g");
    MakeGraphicsFiles("g", missing);
    MakePathFile(kHeading, "g");
    fake.consoleLines.clear();
    const std::string found = Find("C:\\Kinelab");
    // Without the driver the folder is dropped, and the current one has no files either.
    EXPECT_TRUE(asked);
    // The typed path is not checked; it is only made a name of this machine.
    EXPECT_EQ(found, ResolvePath("C:\\Kinelab"));
    // Stops the test here if lines are missing, since the checks below index up to 3.
    ASSERT_GE(fake.consoleLines.size(), 4u);
    EXPECT_EQ(fake.consoleLines[0], "'Girevola' : i files di gestione della grafica");
    EXPECT_EQ(fake.consoleLines[1],
              "non sono stati trovati né nella directory indicata in CFONT.UTY,");
    EXPECT_EQ(fake.consoleLines[2], "né in quella corrente.");
    EXPECT_EQ(fake.consoleLines[3],
              "Immettere path completo per 'egavga.bgi' e per i fonts (devono");
  }
}

TEST_F(GraphicsDirectoryTest, TypedFolderIsFoundWhateverItsCase) {
  // One font short, so the path file's folder is rejected and the typed one is needed.
  MakeGraphicsFiles("Fonts", "trip.chr");
  MakePathFile(kHeading, "fonts");
  MakeGraphicsFiles("Tutti");
  const std::string found = Find("TUTTI");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(SameFolder(found, "Tutti")) << found;
}

TEST(GraphicsRegistration, FirstRefusedResourceIsNamed) {
  ResetGraphicsForTests();
  static const uint8_t kGarbage[64] = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  const GraphicsResource good[] = {
      {"EGA/VGA", BuiltInDriverImage(), true},
      {"Gothic", BuiltInFontImage(GOTHIC_FONT), false},
      {"SansSerif", BuiltInFontImage(SANS_SERIF_FONT), false},
      {"Small", BuiltInFontImage(SMALL_FONT), false},
      {"Triplex", BuiltInFontImage(TRIPLEX_FONT), false},
  };
  EXPECT_EQ(RegisterGraphicsResources(good, 5), std::nullopt);

  // Spoils the last two entries of a good table. The answer must be "Small", at index 3, and not
  // "Triplex" after it.
  GraphicsResource badSmall[5];
  std::copy(std::begin(good), std::end(good), badSmall);
  badSmall[3].image = kGarbage;
  badSmall[4].image = kGarbage;
  EXPECT_EQ(RegisterGraphicsResources(badSmall, 5), std::optional<std::string>("Small"));

  const GraphicsResource badDriver[] = {{"EGA/VGA", kGarbage, true}, good[1]};
  EXPECT_EQ(RegisterGraphicsResources(badDriver, 2), std::optional<std::string>("EGA/VGA"));
}

TEST(GraphicsRegistration, BuiltInResourcesRegisterAndStartTheScreenFromNoFolder) {
  ResetGraphicsForTests();
  RegisterBuiltInGraphics();
  int driver = DETECT, mode = 0;
  // The folder does not exist, so the driver has to come from the registered images.
  InitGraph(driver, mode, "/nonexistent-folder");
  EXPECT_EQ(GraphResult(), grOk);
  CloseGraph();
}

// What kinelab does at start-up when a font is refused; the console lines go to standard
// error, where the death test reads them.
void StartWithARefusedFont() {
  static FakeIo io;
  io.consoleToStderr = true;
  InstallFakeBackend(io);
  ResetGraphicsForTests();
  static const uint8_t kGarbage[64] = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  const GraphicsResource bad[] = {{"Gothic", kGarbage, false}};
  // If the garbage were accepted, the function would return normally and the death test would fail
  // for want of an exit.
  if (RegisterGraphicsResources(bad, 1)) ReportRegistrationFailure("Gothic");
}

TEST(GraphicsRegistrationDeathTest, RefusalNamesTheResourceAndEndsWithExitCodeOne) {
  // This style runs the test again in a fresh process, so the child does not inherit the graphics
  // state of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithARefusedFont(), ::testing::ExitedWithCode(1),
              "\\[Gothic: Invalid font file\\]");
}

}  // namespace
