// The title pages, kinelabd's graphics folder and a missing display, through whole runs of
// the programs under kinelab-run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_support.h"
#include "platform/graphics.h"

namespace {

namespace fs = std::filesystem;
using run_test::Lines;
using run_test::ReadAll;

const fs::path kRunner = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-run";
const fs::path kResources = fs::path(KINELAB_BINARY_DIR) / "resources";
const char* const kGraphicsFiles[] = {"egavga.bgi", "litt.chr", "sans.chr", "goth.chr", "trip.chr"};

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kRunner)) GTEST_SKIP() << "kinelab-run is not built";
    char pattern[] = "/tmp/kl_screens_run_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void CopyGraphicsFiles(const fs::path& to, const std::string& except = "") {
    fs::create_directories(to);
    for (const char* name : kGraphicsFiles) {
      if (name != except) fs::copy_file(kResources / name, to / name);
    }
  }
  // Run a program on a script in the folder; the exit code, with the log in log_.
  int Run(const std::string& options, const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string command = "cd '" + dir_.string() + "' && '" + kRunner.string() + "' " +
                                options + " --log log.txt script.txt >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    log_ = Lines(ReadAll(dir_ / "log.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Logged(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }
  fs::path dir_;
  std::vector<std::string> log_;
};

const char* const kQuestion = "console 'Girevola' : i files di gestione della grafica";

TEST_F(ProgramRun, TitleHasTwoPagesAndEscOnTheFirstGoesToTheMenu) {
  ASSERT_EQ(Run("",
                "shot title1.png\nkey Space\nshot title2.png\nkey Space\n"
                "shot menu.png\nkey Alt-X\n"),
            0);
  ASSERT_EQ(Run("", "shot first.png\nkey Esc\nshot afterEsc.png\nkey Alt-X\n"), 0);
  const std::string title1 = ReadAll(dir_ / "title1.png");
  const std::string title2 = ReadAll(dir_ / "title2.png");
  const std::string menu = ReadAll(dir_ / "menu.png");
  ASSERT_FALSE(title1.empty());
  EXPECT_NE(title1, title2);
  EXPECT_NE(title2, menu);
  EXPECT_EQ(ReadAll(dir_ / "first.png"), title1);
  EXPECT_EQ(ReadAll(dir_ / "afterEsc.png"), menu) << "Esc skips the second page";

  // Both pages live in the session frame: light-red borders round the window and the strip,
  // the patterned background, the title in light cyan, the strip's line in its own colour.
  const struct {
    const char* file;
    int stripColour;
  } pages[] = {{"title1.png", LIGHTMAGENTA}, {"title2.png", WHITE}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.file);
    const run_test::Shot shot = run_test::ReadShot(dir_ / page.file);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 350);
    EXPECT_EQ(shot.At(1, 100), LIGHTRED);
    EXPECT_EQ(shot.At(100, 150), LIGHTRED);
    EXPECT_EQ(shot.At(80, 300), LIGHTRED);
    EXPECT_EQ(shot.Count(LIGHTMAGENTA, 8, 296, 15, 303), 22) << "one cell of the pattern";
    EXPECT_GT(shot.Count(LIGHTCYAN, 101, 51, 539, 229), 500);
    EXPECT_EQ(shot.Count(LIGHTCYAN, 101, 51, 539, 229) + shot.Count(BLACK, 101, 51, 539, 229),
              439 * 179)
        << "nothing but the title in the window";
    EXPECT_GT(shot.Count(page.stripColour, 81, 281, 559, 329), 50);
  }
}

TEST_F(ProgramRun, BuiltInBuildNeverReadsThePathFileNorAsks) {
  // A path file that would send kinelabd to the question: kinelab pays it no attention.
  std::ofstream(dir_ / "cfont.uty") << "File di controllo del path dei fonts\r\nnessuna\r\n";
  EXPECT_EQ(Run("", "shot title.png\nkey Esc\nkey Alt-X\n"), 0);
  EXPECT_FALSE(Logged(kQuestion));
  EXPECT_TRUE(Logged("shot title.png"));
  EXPECT_FALSE(Logged("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ProgramRun, NoDisplayWritesTwoEmptyLinesAndTheThreeMessages) {
  EXPECT_EQ(Run("--no-display", "key Space\n"), 0);
  const std::vector<std::string> expected = {
      "console ",
      "console ",
      "console Scheda video insufficiente (richiesta almeno EGA)",
      "console o drivers video non trovati nella directory indicata.",
      "console 'Girevola' non può funzionare.",
      "exit 0"};
  EXPECT_EQ(log_, expected);
}

TEST_F(ProgramRun, DiskBuildAsksForTheFolderWhenAFontIsMissing) {
  CopyGraphicsFiles(dir_, "trip.chr");
  CopyGraphicsFiles(dir_ / "Grafica");
  EXPECT_EQ(Run("--program kinelabd",
                "shot question.png\ntype GRAFICA\nkey Enter\nshot title.png\nkey Esc\n"
                "key Alt-X\n"),
            0);
  EXPECT_TRUE(Logged(kQuestion));
  EXPECT_TRUE(Logged("console né in quella corrente."));
  // The typed folder starts the graphics: the title page is shot, not the failure lines.
  EXPECT_TRUE(Logged("shot title.png"));
  EXPECT_FALSE(Logged("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ProgramRun, DiskBuildTakesTheFolderOfThePathFileWithoutAQuestion) {
  CopyGraphicsFiles(dir_ / "Grafica");
  std::ofstream(dir_ / "cfont.uty") << "File di controllo del path dei fonts\r\ngrafica\r\n";
  EXPECT_EQ(Run("--program kinelabd", "shot title.png\nkey Esc\nkey Alt-X\n"), 0);
  EXPECT_FALSE(Logged(kQuestion));
  EXPECT_TRUE(Logged("shot title.png"));
  EXPECT_FALSE(Logged("console Scheda video insufficiente (richiesta almeno EGA)"));
}

TEST_F(ProgramRun, DiskBuildWithAWrongTypedFolderEndsWithTheGraphicsMessage) {
  CopyGraphicsFiles(dir_, "egavga.bgi");
  EXPECT_EQ(Run("--program kinelabd", "type nessuna\nkey Enter\nkey Space\n"), 0);
  EXPECT_TRUE(Logged(kQuestion));
  EXPECT_TRUE(Logged("console Scheda video insufficiente (richiesta almeno EGA)"));
}

}  // namespace
