// The title pages, kinelabd's graphics folder and a missing display, through whole runs of
// the programs under kinelab-run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "support/program_run.h"

namespace {

using namespace kltest;

const fs::path kResources = fs::path(KINELAB_BINARY_DIR) / "resources";

class ScreensRun : public ProgramRun {
 protected:
  // The driver and the fonts, but for one, in a folder.
  void CopyGraphicsFiles(const fs::path& to, const std::string& except = "") {
    fs::create_directories(to);
    for (const char* name : kGraphicsFileNames) {
      if (name != except) fs::copy_file(kResources / name, to / name);
    }
  }
};

const char* const kQuestion = "console 'Girevola' : i files di gestione della grafica";

TEST_F(ScreensRun, TitleHasTwoPagesAndEscOnTheFirstGoesToTheMenu) {
  ASSERT_EQ(Run("shot title1.png\nkey Space\nshot title2.png\nkey Space\n"
                "shot menu.png\nkey Alt-X\n"),
            0);
  ASSERT_EQ(Run("shot first.png\nkey Esc\nshot afterEsc.png\nkey Alt-X\n"), 0);
  const std::string title1 = ReadFile(root / "title1.png");
  const std::string title2 = ReadFile(root / "title2.png");
  const std::string menu = ReadFile(root / "menu.png");
  ASSERT_FALSE(title1.empty());
  EXPECT_NE(title1, title2);
  EXPECT_NE(title2, menu);
  EXPECT_EQ(ReadFile(root / "first.png"), title1);
  EXPECT_EQ(ReadFile(root / "afterEsc.png"), menu) << "Esc skips the second page";

  // Both pages live in the session frame: light-red borders round the window and the strip,
  // the patterned background, the title in light cyan, the strip's line in its own colour.
  const struct {
    const char* file;
    int stripColour;
  } pages[] = {{"title1.png", LIGHTMAGENTA}, {"title2.png", WHITE}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.file);
    const Picture shot = ShotNamed(page.file);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 350);
    EXPECT_EQ(shot.At(1, 100), LIGHTRED);
    EXPECT_EQ(shot.At(100, 150), LIGHTRED);
    EXPECT_EQ(shot.At(80, 300), LIGHTRED);
    EXPECT_EQ(CountColour(shot, {8, 296, 15, 303}, LIGHTMAGENTA), 22) << "one cell of the pattern";
    EXPECT_GT(CountColour(shot, {101, 51, 539, 229}, LIGHTCYAN), 500);
    EXPECT_EQ(CountColour(shot, {101, 51, 539, 229}, LIGHTCYAN) +
                  CountColour(shot, {101, 51, 539, 229}, BLACK),
              439 * 179)
        << "nothing but the title in the window";
    EXPECT_GT(CountColour(shot, {81, 281, 559, 329}, page.stripColour), 50);
  }
}

TEST_F(ScreensRun, BuiltInBuildNeverReadsThePathFileNorAsks) {
  // A path file that would send kinelabd to the question: kinelab pays it no attention.
  WriteWorkFile("cfont.uty", "File di controllo del path dei fonts\r\nnessuna\r\n");
  EXPECT_EQ(Run("shot title.png\nkey Esc\nkey Alt-X\n"), 0);
  EXPECT_FALSE(LogHas(kQuestion));
  EXPECT_TRUE(LogHas("shot title.png"));
  EXPECT_FALSE(LogHas("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ScreensRun, NoDisplayWritesTwoEmptyLinesAndTheThreeMessages) {
  EXPECT_EQ(Run("key Space\n", "--no-display"), 0);
  const std::vector<std::string> expected = {
      "console ",
      "console ",
      "console Scheda video insufficiente (richiesta almeno EGA)",
      "console o drivers video non trovati nella directory indicata.",
      "console 'kinelab' non può funzionare.",
      "exit 0"};
  EXPECT_EQ(log, expected);
}

TEST_F(ScreensRun, DiskBuildAsksForTheFolderWhenAFontIsMissing) {
  CopyGraphicsFiles(work, "trip.chr");
  CopyGraphicsFiles(work / "Grafica");
  EXPECT_EQ(Run("shot question.png\ntype GRAFICA\nkey Enter\nshot title.png\nkey Esc\n"
                "key Alt-X\n",
                "--program kinelabd"),
            0);
  EXPECT_TRUE(LogHas(kQuestion));
  EXPECT_TRUE(LogHas("console né in quella corrente."));
  // The typed folder starts the graphics: the title page is shot, not the failure lines.
  EXPECT_TRUE(LogHas("shot title.png"));
  EXPECT_FALSE(LogHas("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ScreensRun, DiskBuildTakesTheFolderOfThePathFileWithoutAQuestion) {
  CopyGraphicsFiles(work / "Grafica");
  WriteWorkFile("cfont.uty", "File di controllo del path dei fonts\r\ngrafica\r\n");
  EXPECT_EQ(Run("shot title.png\nkey Esc\nkey Alt-X\n", "--program kinelabd"), 0);
  EXPECT_FALSE(LogHas(kQuestion));
  EXPECT_TRUE(LogHas("shot title.png"));
  EXPECT_FALSE(LogHas("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ScreensRun, DiskBuildWithAWrongTypedFolderEndsWithTheGraphicsMessage) {
  CopyGraphicsFiles(work, "egavga.bgi");
  EXPECT_EQ(Run("type nessuna\nkey Enter\nkey Space\n", "--program kinelabd"), 0);
  EXPECT_TRUE(LogHas(kQuestion));
  EXPECT_TRUE(LogHas("console Scheda video insufficiente (richiesta almeno EGA)"));
}

}  // namespace
