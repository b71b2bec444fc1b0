#include <array>
#include <cstdio>
#include <memory>

#include "app/resources.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "ui/widget_test_support.h"

namespace {

using namespace widget_test;

const char* const kFiles[] = {"egavga.bgi", "litt.chr", "sans.chr", "goth.chr", "trip.chr"};
const char* const kHeading = "File di controllo del path dei fonts";

class GraphicsDirectoryTest : public FolderTest {
 protected:
  void MakeGraphicsFiles(const std::string& folder, const std::string& except = "") {
    for (const char* file : kFiles) {
      if (file != except) MakeFile(folder.empty() ? file : folder + "/" + file);
    }
  }
  void MakePathFile(const std::string& first, const std::string& second) {
    MakeFile("cfont.uty", first + "\r\n" + second + "\r\n");
  }
  // The directory found, answering the question with typed when it is asked.
  std::string Find(const std::string& typed = "") {
    OnWait([typed] { Type(typed + "\r"); });
    const std::string directory = FindGraphicsDirectory();
    asked = rec.onWait.empty();
    rec.onWait.clear();
    return directory;
  }
  bool SameFolder(const std::string& found, const std::string& relative) {
    return !found.empty() &&
           std::filesystem::equivalent(std::filesystem::path(found), dir_ / relative);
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
  EXPECT_TRUE(rec.consoleLines.empty());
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
  MakeGraphicsFiles("altrove", "egavga.bgi");
  MakeGraphicsFiles("buona");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "cfont.uty");
    if (c.pathFile) {
      MakePathFile(c.heading, std::string(c.heading) == kHeading ? "altrove" : "buona");
    }
    EXPECT_EQ(Find(), "");
    EXPECT_FALSE(asked);
  }
}

TEST_F(GraphicsDirectoryTest, AnyMissingFileAsksForTheFolder) {
  for (const char* missing : kFiles) {
    SCOPED_TRACE(missing);
    std::filesystem::remove_all(dir_ / "g");
    MakeGraphicsFiles("g", missing);
    MakePathFile(kHeading, "g");
    rec.consoleLines.clear();
    const std::string found = Find("C:\\Kinelab");
    // Without the driver the folder is dropped, and the current one has no files either.
    EXPECT_TRUE(asked);
    // The typed path is not checked; it is only made a name of this machine.
    EXPECT_EQ(found, ResolvePath("C:\\Kinelab"));
    ASSERT_GE(rec.consoleLines.size(), 4u);
    EXPECT_EQ(rec.consoleLines[0], "'Girevola' : i files di gestione della grafica");
    EXPECT_EQ(rec.consoleLines[1],
              "non sono stati trovati né nella directory indicata in CFONT.UTY,");
    EXPECT_EQ(rec.consoleLines[2], "né in quella corrente.");
    EXPECT_EQ(rec.consoleLines[3],
              "Immettere path completo per 'egavga.bgi' e per i fonts (devono");
  }
}

TEST_F(GraphicsDirectoryTest, TypedFolderIsFoundWhateverItsCase) {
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
  InitGraph(driver, mode, "/nonexistent-folder");
  EXPECT_EQ(GraphResult(), grOk);
  CloseGraph();
}

// Console lines go to standard error, where the death test can read them.
class StderrConsole final : public Backend {
 public:
  bool HasDisplay() override { return false; }
  void Present(ScreenMode) override {}
  void PumpInput(bool) override {}
  uint64_t NowMs() override { return 0; }
  void Delay(unsigned) override {}
  void Tone(unsigned) override {}
  void ConsoleLine(const std::string& utf8) override {
    std::fprintf(stderr, "[%s]\n", utf8.c_str());
  }
  void Exit(int) override {}
};

// What kinelab does at start-up when a font is refused.
void StartWithARefusedFont() {
  SetBackend(std::make_unique<StderrConsole>());
  ResetGraphicsForTests();
  static const uint8_t kGarbage[64] = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  const GraphicsResource bad[] = {{"Gothic", kGarbage, false}};
  if (RegisterGraphicsResources(bad, 1)) ReportRegistrationFailure("Gothic");
}

TEST(GraphicsRegistrationDeathTest, RefusalNamesTheResourceAndEndsWithExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithARefusedFont(), ::testing::ExitedWithCode(1),
              "\\[Gothic: Invalid font file\\]");
}

}  // namespace
