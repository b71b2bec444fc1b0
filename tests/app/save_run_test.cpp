// Whole-program runs of the save dialog's failures and of a malformed archive.
#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include "support/program_run.h"

namespace {

using namespace kltest;

class SaveRun : public ProgramRun {};

// A motion turning about the vertical at 1 rad/s around a fixed point: precession 1t,
// every other law 0, typed angles first.
const char* const kTurnKeys =
    "type l\nline 1\nline 0\n"
    "type l\nline 0\nline 0\n"
    "type l\nline 0\nline 0\n"
    "type l\nline 0\nline 0\n"
    "type l\nline 0\nline 0\n"
    "type l\nline 0\nline 10\n";

std::string TurnFile() {
  const std::string zero = " 0.00000000000000E+0000";
  std::string text;
  const char* laws[] = {"Barx", "Bary", "Barz", "precessione", "nutazione", "rotazione"};
  for (int i = 0; i < 6; ++i) {
    text += std::string(laws[i]) + "\r\nAt+B\r\n";
    if (i == 2) {
      text += zero + "\r\n 1.00000000000000E+0001\r\n";
    } else if (i == 3) {
      text += " 1.00000000000000E+0000\r\n" + zero + "\r\n";
    } else {
      text += zero + "\r\n" + zero + (i == 5 ? "" : "\r\n");
    }
  }
  return text;
}

TEST_F(SaveRun, AFileThatCannotBeCreatedIsRetriedWithEnterAndGivenUpWithEsc) {
  Seed({"cubo.dwg", "centro.fct"});
  const int code =
      Run(kPastTitle + MenuRow(4) + "type e\nkey Enter\nline cubo\ntype n\ntype l\nline 3\n" +
          kTurnKeys + MenuRow(5) +
          "type n\ntype n\ntype d\n"  // a plane motion: distinct polhodes
          "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n"
          "type s\n"                         // end the run
          "type s\nline nessuna\\prova\n"    // a folder that does not exist
          "shot error.png\nkey Enter\n"      // try again: fails again
          "shot error_again.png\nkey Esc\n"  // give up
          "shot closing.png\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 100"), 2) << LogText();
  EXPECT_FALSE(std::filesystem::exists(work / "nessuna"));
  EXPECT_GT(CountColour(ShotNamed("error.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
  EXPECT_GT(CountColour(ShotNamed("error_again.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
  // No solid question: the solid came from a file. The run went on to the closing page.
  EXPECT_GT(CountColour(ShotNamed("closing.png"), {101, 51, 539, 229}, LIGHTCYAN), 1000);
}

TEST_F(SaveRun, AMalformedSolidIsReportedAndTheTypedMotionIsKept) {
  Seed({"cubo.dwg", "centro.fct"});
  WriteWorkFile("rotto.dwg", "3\r\n 1 2 3\r\nnon un numero\r\n");
  const int code =
      Run(kPastTitle + MenuRow(4) + "type e\nkey Enter\nline rotto\ntype n\ntype l\nline 3\n" +
          kTurnKeys + MenuRow(5) + "shot report.png\nkey Enter\n" + "shot menu.png\n" + MenuRow(4) +
          // The typed motion is still there: the save dialog offers it.
          "shot offer.png\ntype s\nline salvata\n"
          "type m\ntype e\nkey Enter\nline cubo\n"  // another solid
          "type c\n"                                // the saved motion
          "type l\nline 3\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_GT(CountColour(ShotNamed("report.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
  // No view was shown: the menu comes straight back after the report.
  const Picture menu = ShotNamed("menu.png");
  EXPECT_GT(CountColour(menu, {101, 51, 539, 229}, GREEN), 1000);
  EXPECT_EQ(CountColour(menu, {104, 204, 536, 228}, LIGHTRED), 0);
  EXPECT_GT(CountColour(ShotNamed("offer.png"), {101, 100, 539, 112}, WHITE), 100);
  EXPECT_EQ(ReadWorkFile("salvata.fct"), TurnFile());
}

// A disk that refuses the bytes (every sync fails with ENOSPC, as a full disk reports them):
// saving over an archive leaves it byte for byte as it was, retrying fails the same way, and
// a save given up leaves no file behind, whether the name was new or not.
TEST_F(SaveRun, AFullDiskLeavesTheOldArchiveAndAGivenUpSaveLeavesNothing) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
      << "strace is missing: scripts/packages.sh lists it among the test packages";
  Seed({"cubo.dwg", "centro.fct", "trott.fct"});
  struct Case {
    const char* what;
    std::string name;
    std::string answers;  // after the name: the overwrite question, if any
  };
  const Case cases[] = {
      {"over_an_archive", "trott", "type s\n"},
      {"new_name", "prova", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The leak checker of a sanitized build cannot stop the program's threads under a tracer.
    const int code = RunThrough(
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync "
        "-e inject=fsync:error=ENOSPC",
        kPastTitle + MenuRow(4) + "type e\nkey Enter\nline cubo\ntype n\ntype l\nline 3\n" +
            kTurnKeys + MenuRow(5) +
            "type n\ntype n\ntype d\n"
            "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n"
            "type s\n"  // end the run
            "type s\nline " +
            c.name + "\n" + c.answers +
            "key Enter\n"  // the box: try again, which fails again
            "key Esc\n"    // give up
            "key Enter\n");
    ASSERT_EQ(code, 0) << LogText();
    EXPECT_EQ(LogCount("beep 600 100"), 2) << LogText();
    EXPECT_EQ(ReadWorkFile("trott.fct"), ReadFile(kShippedData / "trott.fct"));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(work)) names.insert(entry.path().filename());
    // The counter could not be stored either; its lock file stays, as it always does.
    EXPECT_EQ(names,
              (std::set<std::string>{"centro.fct", "cubo.dwg", "num.uty.lock", "trott.fct"}));
  }
}

// A FIFO under the name typed for the save is no file to write into: the save costs the
// error box, never a wait for a reader, and the FIFO stays as it was.
TEST_F(SaveRun, AFifoAsTheSaveTargetCostsTheErrorBox) {
  Seed({"cubo.dwg", "centro.fct"});
  ASSERT_EQ(mkfifo((work / "tubo.fct").c_str(), 0644), 0);
  const int code =
      Run(kPastTitle + MenuRow(4) + "type e\nkey Enter\nline cubo\ntype n\ntype l\nline 3\n" +
          kTurnKeys + MenuRow(5) +
          "type n\ntype n\ntype d\n"
          "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n"
          "type s\n"
          "type s\nline tubo\n"  // not found as an archive: no overwrite question
          "shot error.png\nkey Esc\n"
          "key Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 100"), 1) << LogText();
  EXPECT_GT(CountColour(ShotNamed("error.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
  EXPECT_TRUE(fs::is_fifo(work / "tubo.fct"));
}

}  // namespace
