// The headless backend: scripts, the program clock, when a scripted key is handed
// over, and the log.
#include <gtest/gtest.h>

#include <cstdio>

#include "headless_fixture.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/recorder.h"
#include "support/gif.h"
#include "support/svg.h"

namespace {

using HeadlessTest = HeadlessBackendTest;
using namespace kltest;

std::vector<ScriptStep> Script(const std::string& text) {
  ScriptParse parse = ParseKeyScript(text, "/tmp");
  EXPECT_EQ(parse.error, "");
  return parse.steps;
}

TEST(KeyScriptTest, CommandsBecomeSteps) {
  ScriptParse parse = ParseKeyScript(
      "# commento\n"
      "\n"
      "key Alt-X\r\n"
      "type è a\n"
      "line 1 2\n"
      "wait 1.5\n"
      "shot primo.png\n"
      "shot /abs/secondo.png\n",
      "/base");
  ASSERT_EQ(parse.error, "");
  const std::vector<ScriptStep>& s = parse.steps;
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].kind, ScriptStep::kKey);
  EXPECT_EQ(s[0].codes, std::string("\0\x2d", 2));
  EXPECT_EQ(s[0].line, 3);
  // A typed line is one step of its text in code page 437; "line" ends it with Enter.
  EXPECT_EQ(s[1].kind, ScriptStep::kType);
  EXPECT_EQ(s[1].codes, "\x8a a");
  EXPECT_EQ(s[2].kind, ScriptStep::kType);
  EXPECT_EQ(s[2].codes, "1 2\r");
  EXPECT_EQ(s[2].line, 5);
  EXPECT_EQ(s[3].kind, ScriptStep::kWait);
  EXPECT_EQ(s[3].waitMs, 1500u);
  EXPECT_EQ(s[4].kind, ScriptStep::kShot);
  EXPECT_EQ(s[4].file, "primo.png");
  EXPECT_EQ(s[4].path, "/base/primo.png");
  EXPECT_EQ(s[5].path, "/abs/secondo.png");
}

TEST(KeyScriptTest, TypeKeepsInnerAndTrailingBlanks) {
  ScriptParse parse = ParseKeyScript("type  a  \n", "");
  ASSERT_EQ(parse.error, "");
  std::string typed;
  for (const ScriptStep& step : parse.steps) typed += step.codes;
  EXPECT_EQ(typed, " a  ");
}

TEST(KeyScriptTest, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"key Enter\nkey Fx\n", "script line 2: unknown key \"Fx\""},
      {"wait due\n", "script line 1: bad wait \"due\""},
      {"wait -1\n", "script line 1: bad wait \"-1\""},
      {"shot\n", "script line 1: shot without a file name"},
      {"press a\n", "script line 1: unknown command \"press\""},
      {"memory\n", "script line 1: memory needs a one-word label"},
      {"memory in menu\n", "script line 1: memory needs a one-word label"},
      {"record\n", "script line 1: record without a file name"},
      {"svg \n", "script line 1: svg without a file name"},
      {"record a.gif\nkey a\nrecord b.gif\n", "script line 3: record while a recording runs"},
      {"record a.gif\nstop\nstop\n", "script line 3: stop without a recording"},
      {"stop\n", "script line 1: stop without a recording"},
      {"record a.gif\nstop a.gif\n", "script line 2: stop takes nothing after it"},
  };
  for (const Case& c : cases) {
    ScriptParse parse = ParseKeyScript(c.text, "");
    EXPECT_EQ(parse.error, c.error) << c.text;
    EXPECT_TRUE(parse.steps.empty());
  }
}

TEST(KeyScriptTest, PicturesAreRecordedAndWrittenWhereShotsGo) {
  ScriptParse parse = ParseKeyScript("record anim.gif\nwait 1\nstop\nsvg /abs/fig.svg\n", "/base");
  ASSERT_EQ(parse.error, "");
  const std::vector<ScriptStep>& s = parse.steps;
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, ScriptStep::kRecord);
  EXPECT_EQ(s[0].file, "anim.gif");
  EXPECT_EQ(s[0].path, "/base/anim.gif");
  EXPECT_EQ(s[2].kind, ScriptStep::kStop);
  EXPECT_EQ(s[2].line, 3);
  EXPECT_EQ(s[3].kind, ScriptStep::kSvg);
  EXPECT_EQ(s[3].path, "/abs/fig.svg");
}

// A recording runs from its record to its stop at the program clock and is logged at both
// ends; one that the script leaves running is written when the run ends; one that runs out
// of memory ends by itself, said in the log.
TEST_F(HeadlessTest, RecordingsAreWrittenAtTheirStopTheEndOrTheirBudget) {
  const std::string dir = folder.path().string();
  Install(ParseKeyScript("record a.gif\nwait 0.5\nkey x\nwait 0.25\nstop\nsvg b.svg\n"
                         "record c.gif\nkey y\n",
                         dir)
              .steps);
  StartBuiltInGraphics();
  SetColor(WHITE);
  Line(0, 0, 100, 100);
  EXPECT_EQ(ReadKey(), 'x');
  Line(0, 100, 100, 0);
  EXPECT_EQ(ReadKey(), 'y');
  CurrentBackend().Exit(0);
  const std::vector<std::string> expected = {"record a.gif", "stop a.gif", "svg b.svg",
                                             "record c.gif", "stop c.gif", "exit 0"};
  EXPECT_EQ(log_, expected);
  const DecodedGif a = ReadGif(folder.path() / "a.gif");
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(a.TotalCs(), 75);
  EXPECT_EQ(a.frames.size(), 2u) << "the screen before and after the second line";
  EXPECT_EQ(CountElements(ReadFile(folder.path() / "b.svg"), "line"), 2);
  EXPECT_EQ(ReadGif(folder.path() / "c.gif").error, "");

  SetRecordingBudget(3000);
  Install(ParseKeyScript("record d.gif\nwait 100\nkey z\n", dir).steps);
  for (int i = 0; KeyPressed() == false; ++i) {
    ASSERT_LT(i, 100000);
    SetColor(i % 15 + 1);
    Line(i % 640, 0, 639 - i % 640, 349);
    Delay(30);
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"record d.gif", "record-full d.gif"}));
  EXPECT_EQ(ReadGif(folder.path() / "d.gif").error, "");
}

TEST_F(HeadlessTest, ReadKeyTakesScriptedKeysInOrder) {
  Install(Script("key Up\ntype ok\n"));
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_EQ(ReadKey(), 'o');
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(HeadlessTest, PollsGetAKeyOnlyAfterTheProgramHadTimeToReact) {
  // Typed text is handed over as the same keys one by one would be.
  for (const char* script : {"key a\nkey b\nkey c\n", "type abc\n"}) {
    SCOPED_TRACE(script);
    Install(Script(script));
    // The first key is there at the first poll, as if pressed before the program started.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'a');
    uint64_t start = ClockMs();
    int polls = 1;
    while (!KeyPressed()) ++polls;
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_GE(ClockMs() - start, kScriptKeyPollGapMs);
    EXPECT_EQ(polls, static_cast<int>(kScriptKeyPollGapMs)) << "a poll lets 1 ms pass";
    // Flushing the keyboard right after the key must not eat the next scripted key.
    while (KeyPressed()) ReadKey();
    EXPECT_EQ(ReadKey(), 'c');
  }
}

// A message held on the screen after a key is still the program reacting to it: the flush
// of the next screen right after it must not eat the script's next key, while a plain delay
// of the same length lets the next poll have it.
TEST_F(HeadlessTest, AHeldMessageDoesNotHandTheNextKeyToTheFlushAfterIt) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "delayed");
    Install(Script("key a\nkey b\n"));
    EXPECT_EQ(ReadKey(), 'a');
    if (held) {
      HoldScreen(1500);
    } else {
      Delay(1500);
    }
    // The one poll of a flush.
    EXPECT_EQ(KeyPressed(), !held);
    if (held) {
      EXPECT_EQ(ReadKey(), 'b') << "the read that waits has it";
    }
  }
}

TEST_F(HeadlessTest, DelayAdvancesProgramTime) {
  Install(Script("key a\n"));
  uint64_t start = ClockMs();
  Delay(250);
  EXPECT_EQ(ClockMs() - start, 250u);
  EXPECT_TRUE(KeyPressed()) << "250 ms have passed since the start";
}

TEST_F(HeadlessTest, WaitHoldsBackTheNextKey) {
  Install(Script("wait 60\nkey x\n"));
  uint64_t start = ClockMs();
  // An animation polling every 30 ms sees the key only after a minute of program time.
  int frames = 0;
  while (!KeyPressed()) {
    Delay(30);
    ++frames;
  }
  EXPECT_GE(ClockMs() - start, 60000u);
  EXPECT_LT(ClockMs() - start, 60200u);
  EXPECT_GT(frames, 1900);
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(HeadlessTest, BlockingReadLetsTheWaitPassAtOnce) {
  Install(Script("wait 2\nkey x\n"));
  uint64_t start = ClockMs();
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ClockMs() - start, 2000u);
}

TEST_F(HeadlessTest, MemoryStepsLogTheClockAndTheFiguresWhereTheScriptReachesThem) {
  Install(Script("wait 2\nmemory first\nkey a\nmemory second\nkey b\n"));
  const long freeBefore = MemAvail();
  EXPECT_EQ(ReadKey(), 'a');
  void* block = GetMem(1000);
  EXPECT_EQ(ReadKey(), 'b');
  FreeMem(block, 1000);
  ASSERT_EQ(log_.size(), 2u);
  struct Figures {
    char label[16] = {};
    unsigned long long clock = 0;
    long heap = 0, rss = 0;
  };
  auto parse = [](const std::string& line) {
    Figures f;
    EXPECT_EQ(std::sscanf(line.c_str(), "memory %15s clock %llu heap %ld rss %ld", f.label,
                          &f.clock, &f.heap, &f.rss),
              4)
        << line;
    return f;
  };
  const Figures first = parse(log_[0]);
  const Figures second = parse(log_[1]);
  EXPECT_STREQ(first.label, "first");
  EXPECT_STREQ(second.label, "second");
  // Both are taken once the wait is over; the second sees the block still taken.
  EXPECT_EQ(first.clock, 2000u);
  EXPECT_EQ(second.clock, 2000u);
  EXPECT_EQ(first.heap, freeBefore);
  EXPECT_EQ(second.heap, freeBefore - 1000);
  EXPECT_GT(first.rss, 0) << "this system reports the resident size";
}

TEST_F(HeadlessTest, BeepsAreLoggedWithTheirLength) {
  Sound(600);
  Delay(40);
  NoSound();
  NoSound();  // nothing sounds: nothing to log
  Sound(400);
  Delay(10);
  Sound(500);  // a new tone ends the old one
  Delay(5);
  NoSound();
  std::vector<std::string> expected = {"beep 600 40", "beep 400 10", "beep 500 5"};
  EXPECT_EQ(log_, expected);
}

TEST_F(HeadlessTest, DisplayCanBeWithheld) {
  HeadlessOptions options;
  options.hasDisplay = false;
  SetBackend(MakeHeadlessBackend(options));
  EXPECT_FALSE(CurrentBackend().HasDisplay());
}

TEST_F(HeadlessTest, ScriptEndWhileTheProgramWaitsEndsTheRun) {
  Install(Script("key a\n"));
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EXIT(
      {
        Write("Fine lavoro ?(S/N)");
        ReadKey();
      },
      ::testing::ExitedWithCode(kScriptEndExitCode), "");
}

TEST_F(HeadlessTest, ScriptEndAlsoEndsAPollingLoop) {
  EXPECT_EXIT(
      {
        for (;;) KeyPressed();
      },
      ::testing::ExitedWithCode(kScriptEndExitCode), "");
}

TEST(DefaultBackendTest, WaitingForAKeyWithoutInputEndsInsteadOfHanging) {
  EXPECT_EXIT(
      {
        SetBackend(nullptr);
        ClearKeys();
        ReadKey();
      },
      ::testing::ExitedWithCode(3), "no input backend");
}

}  // namespace
