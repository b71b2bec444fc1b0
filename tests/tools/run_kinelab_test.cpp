// kinelab-run as a whole: the scripted runner drives the real program headless and
// leaves shots, a log and the exit code.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "support/program_run.h"

namespace {

using namespace kltest;

// Each test runs in a folder of its own: the runner is started there, and the program's
// working directory (--dir) is its "work" folder.
using RunTest = ProgramRun;

// A shot that the run did not write (it ended early) fails the test that asks for it, and
// what the test goes on to count sees no colour, instead of reading past an empty picture.
TEST(ProgramRunSupport, AShotTheRunDidNotWriteFailsTheTestAndShowsNoColour) {
  static Picture shot;
  EXPECT_NONFATAL_FAILURE(
      {
        struct Probe : ProgramRun {
          void TestBody() override {}
          using ProgramRun::ShotNamed;
        };
        shot = Probe().ShotNamed("missing.png");
      },
      "the run wrote no picture missing.png");
  ASSERT_EQ(shot.width, kScreenWidth);
  ASSERT_EQ(shot.height, kScreenHeight);
  ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(CountColour(shot, kWholeScreen, colour), 0) << "colour " << colour;
  }
}

TEST_F(RunTest, TooLittleMemoryWritesTheTwoLinesAndEndsWithZero) {
  struct Case {
    const char* program;
    const char* figure;  // (74000 + size of the build) div 1024
  };
  for (const Case& c : {Case{"kinelab", "265"}, Case{"kinelabd", "207"}}) {
    SCOPED_TRACE(c.program);
    int code =
        Run("key Enter\n", std::string("--program ") + c.program + " --heap 74000 --final end.png");
    EXPECT_EQ(code, 0);
    std::vector<std::string> expected = {
        "console Memoria insufficiente (necessari circa 207 kb liberi).",
        std::string("console Memoria trovata libera: ") + c.figure + " Kbytes.",
        "exit 0",
    };
    EXPECT_EQ(log, expected);
    // The lines reach the terminal too.
    EXPECT_NE(ReadFile(root / "stdout.txt").find("Memoria insufficiente"), std::string::npos);

    // The final screen is the text console, 640x400, with the message in light grey on
    // black in its first row.
    RgbPicture end = ReadRgbPicture(root / "end.png");
    ASSERT_EQ(end.width, 640);
    ASSERT_EQ(end.height, 400);
    int grey = 0, other = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 640; ++x) {
        uint32_t rgb = end.At(x, y);
        if (rgb == PaletteRgb(LIGHTGRAY)) {
          ++grey;
        } else if (rgb != PaletteRgb(BLACK)) {
          ++other;
        }
      }
    }
    EXPECT_GT(grey, 200) << "the text of the first line is drawn";
    EXPECT_EQ(other, 0);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(end.At(x, 399), PaletteRgb(BLACK));
  }
}

TEST_F(RunTest, OneByteMoreStartsTheGraphicsScreen) {
  int code = Run("shot screen.png\n", "--heap 74001");
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(LogHas("console Memoria insufficiente (necessari circa 207 kb liberi)."));
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "shot screen.png");
  EXPECT_EQ(log.back(), "script-end");
  RgbPicture shot = ReadRgbPicture(root / "screen.png");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  for (size_t i = 0; i < shot.rgb.size(); i += 997) {
    const uint32_t rgb = shot.rgb[i];
    bool inPalette = false;
    for (int c = 0; c < 16; ++c) inPalette = inPalette || PaletteRgb(c) == rgb;
    EXPECT_TRUE(inPalette) << "pixel " << i / 3;
  }
}

TEST_F(RunTest, DiskBuildLoadsTheDriverFromItsWorkingDirectory) {
  // The files the build makes for the disk build, copied beside the program.
  const fs::path resources = fs::path(KINELAB_BINARY_DIR) / "resources";
  for (const char* name : kGraphicsFileNames) {
    ASSERT_TRUE(fs::exists(resources / name)) << name;
    // Upper case as the DOS disk had them: the names must still be found.
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::copy_file(resources / name, work / upper);
  }
  int code = Run("shot disco.png\n", "--program kinelabd");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "shot disco.png");
  EXPECT_EQ(code, 3);
  RgbPicture shot = ReadRgbPicture(root / "disco.png");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
}

TEST_F(RunTest, ShotsAndLogFollowTheScript) {
  // The first title page waits for a key; the key brings the second page, which waits again,
  // and there the script has run out. Relative shot names are taken from where the runner
  // started, not from --dir.
  int code = Run(
      "# the first screen, a key, the next one\nshot uno.png\nkey Enter\nwait 1\nshot due.png\n",
      "");
  EXPECT_EQ(code, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"shot uno.png", "shot due.png", "script-end"}));
  EXPECT_FALSE(fs::exists(work / "uno.png"));
  const RgbPicture first = ReadRgbPicture(root / "uno.png");
  const RgbPicture second = ReadRgbPicture(root / "due.png");
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(second.width, 640);
  ASSERT_EQ(first.height, 350);
  ASSERT_EQ(second.height, 350);
  // Each shot is what the screen showed when it was taken: the key came between them. The
  // patterned frame stays; only the texts of the window and of the strip below it change.
  EXPECT_NE(first.rgb, second.rgb) << "the key did not reach the program before the second shot";
  EXPECT_EQ(first.At(0, 0), second.At(0, 0));
  unsigned changedOutsideWindow = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if ((x < 101 || x > 539 || y < 51 || y > 229) && first.At(x, y) != second.At(x, y))
        ++changedOutsideWindow;
  EXPECT_LT(changedOutsideWindow, 640u * 350u / 20) << "more than the window changed";
}

// --texts: every text drawn with its box, viewport and colour, the shots among them, and what
// the console gets, its line end included.
TEST_F(RunTest, TextsFileHasEveryTextWithItsPlaceAndTheShotsBetween) {
  ASSERT_EQ(Run(kPastTitle + "shot menu.png\nkey Alt-X\n", kTextsOption), 0) << LogText();
  const std::vector<ShownText> texts = Texts();
  const auto find = [&texts](ShownText::Kind kind, const std::string& text) {
    return std::find_if(texts.begin(), texts.end(), [&](const ShownText& shown) {
      return shown.kind == kind && shown.text == text;
    });
  };
  const auto row = find(ShownText::kDrawn, "- Visione dei solidi");
  const auto shot = find(ShownText::kShot, "menu.png");
  const auto farewell = find(ShownText::kWritten, "      Goodbye....\r\n");
  ASSERT_NE(row, texts.end());
  ASSERT_NE(shot, texts.end());
  ASSERT_NE(farewell, texts.end());
  EXPECT_LT(row, shot);
  EXPECT_LT(shot, farewell);
  // The menu's first row: green triplex in the main window, its box inside it.
  EXPECT_EQ(row->colour, GREEN);
  EXPECT_EQ(row->page, 0);
  EXPECT_EQ(row->viewport, Rect(101, 51, 539, 229));
  EXPECT_TRUE(row->clip);
  EXPECT_EQ(row->box.x1, 101 + 20);
  EXPECT_GT(row->box.x2, row->box.x1 + 100);
  EXPECT_LE(row->box.y2, 51 + 35 + 10);
  // The menu's rows lie below one another, in the order drawn.
  const auto next = find(ShownText::kDrawn, "- Lettura delle funzioni");
  ASSERT_NE(next, texts.end());
  EXPECT_EQ(next->box.y1, row->box.y1 + 30);
  EXPECT_EQ(farewell->column, 1);
  EXPECT_EQ(farewell->row, 1);
}

TEST_F(RunTest, ProgramTimeRunsFasterThanTheClock) {
  auto start = std::chrono::steady_clock::now();
  int code = Run("wait 60\nshot tardi.png\n", "");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(LogHas("shot tardi.png"));
  EXPECT_LT(seconds, 30.0) << "a minute of program time must not take a minute";
}

TEST_F(RunTest, WithoutADisplayTheProgramEndsWithZero) {
  int code = Run("key Enter\nkey Enter\n", "--no-display");
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_FALSE(LogHas("script-end"));
}

TEST_F(RunTest, BadUseIsRefusedBeforeTheProgramStarts) {
  struct Case {
    const char* script;
    const char* options;
    const char* message;
    bool hint;  // a command line that is wrong points to --help
  };
  const Case cases[] = {
      {"key Enter\n", "--program nessuno", "unknown program 'nessuno'", true},
      {"key Enter\n", "--program=nessuno", "unknown program 'nessuno'", true},
      {"key Enter\n", "--heap molta", "--heap needs a number of bytes, not 'molta'", true},
      {"key Enter\n", "--heap=-1", "--heap needs a number of bytes, not '-1'", true},
      {"key Enter\n", "--colore", "unknown or ambiguous option '--colore'", true},
      {"key Enter\n", "--colore=rosso", "unknown or ambiguous option '--colore'", true},
      {"key Enter\n", "-x", "unknown option '-x'", true},
      {"key Enter\n", "--no-display=yes", "option '--no-display' takes no value", true},
      {"key Enter\n", "--help=1", "option '--help' takes no value", true},
      {"key Enter\n", "--vers=no", "option '--version' takes no value", true},
      {"key Enter\n", "extra.txt", "one key script only, not also 'script.txt'", true},
      {"key Enter\nkey Ctrl-C\n", "", "script.txt: script line 2: unknown key", false},
      {"premi Enter\n", "", "script.txt: script line 1: unknown command", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(Run(c.script, c.options), 2);
    const std::string text = ReadFile(root / "stderr.txt");
    EXPECT_EQ(text.rfind(std::string("kinelab-run: ") + c.message, 0), 0u) << text;
    EXPECT_EQ(text.find("Try 'kinelab-run --help'") != std::string::npos, c.hint) << text;
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(RunTest, AValueGoesAfterAnEqualsSignOrAsTheNextWord) {
  // The script first, then options in both spellings.
  WriteFile(root / "script.txt", "key Enter\nkey Enter\nkey Alt-X\n");
  const std::string command = "cd '" + root.string() + "' && '" + kRunner.string() +
                              "' script.txt --dir=work --log=run.log --final end.png --heap=74000" +
                              " > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Too little memory: the heap option was taken; the log and the final shot were written.
  const std::vector<std::string> written = Lines(ReadFile(root / "run.log"));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), "console Memoria insufficiente (necessari circa 207 kb liberi).");
  EXPECT_TRUE(fs::exists(root / "end.png"));
}

TEST_F(RunTest, HelpAndVersionGoToStandardOutputAndRunNothing) {
  const struct {
    const char* option;
    std::vector<const char*> says;
  } cases[] = {
      {"--help",
       {"usage: kinelab-run", "--program=NAME", "--final=FILE", "key NAME", "drag DX DY",
        "wheel N"}},
      {"--version", {"kinelab-run (kinelab) ", "MIT", "Dr. A. V. Hershey"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(Run("key Enter\n", c.option), 0);
    const std::string text = ReadFile(root / "stdout.txt");
    for (const char* part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(ReadFile(root / "stderr.txt"), "");
    EXPECT_TRUE(log.empty()) << "the program ran";
  }
}

// A shot that cannot be written (no such folder, too long a name, a file size limit) is a
// failure of the run: the log names it as one, the runner says so and ends with its own exit
// code, and a picture of that name from before stays as it was. The run itself goes on.
TEST_F(RunTest, AShotThatCannotBeWrittenFailsTheRunAndLeavesTheOldPicture) {
  struct Case {
    const char* what;
    std::string limit;  // what comes before the runner in the command
    std::string shot;
  };
  const Case cases[] = {
      {"no such folder", "", "nessuna/uno.png"},
      {"too long a name", "", std::string(300, 'n') + ".png"},
      {"a file size limit", "ulimit -f 2 &&", "vecchia.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(root / "vecchia.png", "the old picture");
    const int code = RunThrough(c.limit, "shot " + c.shot + "\nkey Enter\nkey Enter\nkey Alt-X\n");
    EXPECT_EQ(code, 4) << LogText();
    EXPECT_TRUE(LogHas("shot-failed " + c.shot)) << LogText();
    EXPECT_FALSE(LogHas("shot " + c.shot)) << LogText();
    EXPECT_TRUE(LogHas("exit 0")) << "the program's own end\n" << LogText();
    EXPECT_NE(ReadFile(root / "stderr.txt").find("kinelab-run: cannot write"), std::string::npos);
    EXPECT_EQ(ReadFile(root / "vecchia.png"), "the old picture");
  }
  // The final shot too.
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Alt-X\n", "--final nessuna/fine.png"), 4);
  EXPECT_TRUE(LogHas("shot-failed " + (root / "nessuna/fine.png").string())) << LogText();
}

// A log that cannot take its lines (a full disk: /dev/full) fails the run the same way.
TEST_F(RunTest, ALogThatCannotBeWrittenFailsTheRun) {
  const std::string command = "cd '" + root.string() + "' && '" + kRunner.string() +
                              "' --dir work --log /dev/full script.txt > stdout.txt 2> stderr.txt";
  WriteFile(root / "script.txt", "key Enter\nkey Enter\nkey Alt-X\n");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_NE(ReadFile(root / "stderr.txt").find("kinelab-run: cannot write the log"),
            std::string::npos)
      << ReadFile(root / "stderr.txt");
}

// A script's line is held once, whatever its length: a "type" line of a mebibyte costs the
// runner about a mebibyte, where it held a key step for each of its characters (185 MB).
TEST_F(RunTest, ALongTypeLineIsHeldOnce) {
  // The largest resident size of the runs so far, in kilobytes.
  const auto largest = [] {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
  };
  EXPECT_EQ(Run("key Enter\nkey Enter\nkey Alt-X\n"), 0) << LogText();
  const long small = largest();
  const std::string typed(1 << 20, 'x');
  EXPECT_EQ(Run("type " + typed + "\nkey Enter\nkey Enter\nkey Alt-X\n"), 0) << LogText();
  EXPECT_LT(largest(), small + 32 * 1024) << "kilobytes";
}

}  // namespace
