// Whole-program runs of the save dialog's failures and of a malformed archive.
#include <sys/stat.h>
#include <unistd.h>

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

// The cube and the typed motion shown to their end (a plane motion: distinct polhodes), the
// run ended with "S", and "S" to the offer to save the motion: the name is asked next.
std::string UpToTheMotionName() {
  return kPastTitle + MenuRow(4) + "type e\nkey Enter\nline cubo\ntype n\ntype l\nline 3\n" +
         kTurnKeys + MenuRow(5) +
         "type n\ntype n\ntype d\n"
         "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n"
         "type s\n"
         "type s\n";
}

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
  // The name is taken by a folder, which no save replaces.
  fs::create_directory(work / "prova.fct");
  const int code = Run(UpToTheMotionName() +
                       "line prova\n"                     // the folder's name
                       "shot error.png\nkey Enter\n"      // try again: fails again
                       "shot error_again.png\nkey Esc\n"  // give up
                       "shot closing.png\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 100"), 2) << LogText();
  EXPECT_TRUE(fs::is_directory(work / "prova.fct"));
  EXPECT_TRUE(fs::is_empty(work / "prova.fct"));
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
        UpToTheMotionName() + "line " + c.name + "\n" + c.answers +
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
  const int code = Run(UpToTheMotionName() +
                       "line tubo\n"  // not found as an archive: no overwrite question
                       "shot error.png\nkey Esc\n"
                       "key Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 100"), 1) << LogText();
  EXPECT_GT(CountColour(ShotNamed("error.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
  EXPECT_TRUE(fs::is_fifo(work / "tubo.fct"));
}

// A name with a path leads nowhere out of the working folder: each is refused with the file
// beep and a message, and the name typed after them saves the motion in the folder.
TEST_F(SaveRun, ANameWithAPathIsAskedAgainAndNothingIsWrittenOutside) {
  Seed({"cubo.dwg", "centro.fct"});
  fs::create_directory(root / "fuori");
  WriteFile(root / "fuori" / "vittima.fct", "the other motion");
  // An absolute name short enough for the field, and no other test's.
  const std::string absolute = "/tmp/kl" + std::to_string(::getpid());
  const std::string typed[] = {"../fuori/vittima", "..\\fuori\\pwn", absolute, "..\\", "c:moto"};
  std::string keys;
  for (const std::string& name : typed) keys += "line " + name + "\nkey Enter\n";
  const int code = Run(UpToTheMotionName() + keys + "line buona\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 40"), 5) << LogText();
  EXPECT_EQ(ReadWorkFile("buona.fct"), TurnFile());
  EXPECT_EQ(ReadFile(root / "fuori" / "vittima.fct"), "the other motion");
  std::set<std::string> outside;
  for (const auto& entry : fs::directory_iterator(root / "fuori")) {
    outside.insert(entry.path().filename());
  }
  EXPECT_EQ(outside, std::set<std::string>{"vittima.fct"});
  EXPECT_FALSE(fs::exists(absolute + ".fct"));
  for (const char* name : {".fct", "c:moto.fct"}) {
    EXPECT_FALSE(fs::exists(root / name)) << name;
    EXPECT_FALSE(fs::exists(work / name)) << name;
  }
}

// An archive that is a link to a file elsewhere: saving over it asks as for any archive and
// then puts the motion in the folder under that name; the file the link named stays.
TEST_F(SaveRun, SavingOverALinkLeavesTheFileItNamed) {
  Seed({"cubo.dwg", "centro.fct"});
  WriteFile(root / "altrove.fct", "the other motion");
  fs::create_symlink(root / "altrove.fct", work / "trott.fct");
  const int code = Run(UpToTheMotionName() + "line trott\ntype s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 40"), 1) << "the overwrite question\n" << LogText();
  EXPECT_FALSE(fs::is_symlink(work / "trott.fct"));
  EXPECT_EQ(ReadWorkFile("trott.fct"), TurnFile());
  EXPECT_EQ(ReadFile(root / "altrove.fct"), "the other motion");
}

// When looking at the name fails (strace makes every stat of trott.fct fail), the dialog
// cannot tell the archive is there: the save is the write error box, given up with Esc, and
// the archive stays byte for byte.
TEST_F(SaveRun, AnArchiveThatCannotBeLookedAtIsNotReplaced) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
      << "strace is missing: scripts/packages.sh lists it among the test packages";
  Seed({"cubo.dwg", "centro.fct", "trott.fct"});
  for (const char* error : {"EIO", "EACCES", "EPERM", "ENOSPC"}) {
    SCOPED_TRACE(error);
    const int code = RunThrough(
        std::string("ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null "
                    "--quiet=attach,exit,path-resolution -P trott.fct -e trace=newfstatat "
                    "-e inject=newfstatat:error=") +
            error,
        UpToTheMotionName() + "line trott\nshot error.png\nkey Esc\nkey Enter\n");
    ASSERT_EQ(code, 0) << LogText();
    EXPECT_EQ(LogCount("beep 600 100"), 1) << LogText();
    EXPECT_GT(CountColour(ShotNamed("error.png"), {104, 204, 536, 276}, LIGHTRED), 20000);
    EXPECT_EQ(ReadWorkFile("trott.fct"), ReadFile(kShippedData / "trott.fct"));
  }
}

// A name typed with a "?" is a name of its own, never the archive whose letter the code page
// shows as "?" (źaba.fct): no overwrite question, a new file, and the other one as it was.
TEST_F(SaveRun, ATypedQuestionMarkIsNoLetterTheCodePageLacks) {
  Seed({"cubo.dwg", "centro.fct"});
  const std::string other = ReadFile(kShippedData / "trott.fct");
  WriteWorkFile(
      "\xC5\xBA"
      "aba.fct",
      other);
  const int code = Run(UpToTheMotionName() + "line ?aba\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 600 40"), 0) << LogText();
  EXPECT_EQ(ReadWorkFile("?aba.fct"), TurnFile());
  EXPECT_EQ(ReadWorkFile("\xC5\xBA"
                         "aba.fct"),
            other);
}

}  // namespace
