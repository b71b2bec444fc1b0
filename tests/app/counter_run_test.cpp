// Whole-program runs of the run counter and of the two switches of cmem.uty.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "support/program_run.h"

namespace {

using namespace kltest;

class CounterRun : public ProgramRun {
 protected:
  // Start, look at the main menu, leave with Alt-X.
  Picture MenuOfOneRun(const std::string& name) {
    EXPECT_EQ(Run(kPastTitle + "shot " + name + "\nkey Alt-X\n"), 0) << LogText();
    return ShotNamed(name);
  }
};

// The session label sits in the top-left corner, the free-memory label at (595, 15): both
// are yellow on blue.
int LabelPixels(const Picture& s, int x1, int x2) {
  return CountColour(s, {x1, 4, x2, 26}, BLUE) + CountColour(s, {x1, 4, x2, 26}, YELLOW);
}

TEST_F(CounterRun, EachRunIsNumberedAndTheSwitchesShowTheLabels) {
  WriteWorkFile("cmem.uty",
                "File di controllo della finestra di memoria libera\r\nMem-On\r\nNum-On\r\n");
  const Picture first = MenuOfOneRun("first.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "2");
  EXPECT_GT(LabelPixels(first, 4, 110), 200) << "session number";
  EXPECT_GT(LabelPixels(first, 540, 635), 200) << "free memory";

  const Picture second = MenuOfOneRun("second.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "3");
  // Only the number differs between the two runs' labels.
  EXPECT_FALSE(first == second);

  WriteWorkFile("cmem.uty", "Mem-On\r\nNum-Off\r\n");
  const Picture memoryOnly = MenuOfOneRun("memory.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "4");
  EXPECT_EQ(LabelPixels(memoryOnly, 4, 110), 0);
  EXPECT_GT(LabelPixels(memoryOnly, 540, 635), 200);

  std::filesystem::remove(work / "cmem.uty");
  const Picture none = MenuOfOneRun("none.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "5");
  EXPECT_EQ(LabelPixels(none, 4, 110), 0);
  EXPECT_EQ(LabelPixels(none, 540, 635), 0);
}

// A hundred programs started at once in one folder: each run takes the counter in turn, so
// the counter ends a hundred on (one number taken twice would leave it short).
TEST_F(CounterRun, AHundredProgramsStartedTogetherTakeAHundredNumbers) {
  WriteWorkFile("cmem.uty", "Mem-Off\r\nNum-On\r\n");
  WriteFile(root / "script.txt", kPastTitle + "key Alt-X\n");
  const std::string command = "cd '" + root.string() + "' && for i in $(seq 100); do '" +
                              kRunner.string() +
                              "' --dir work script.txt > out.$i 2>&1 || echo $i >> failed & "
                              "done; wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(fs::exists(root / "failed")) << ReadFile(root / "failed");
  EXPECT_EQ(ReadWorkFile("num.uty"), "101");
}

// A FIFO in place of the counter costs the message and a key, never a wait for a writer.
TEST_F(CounterRun, AFifoForTheCounterCostsTheMessage) {
  WriteWorkFile("cmem.uty", "Mem-Off\r\nNum-On\r\n");
  ASSERT_EQ(mkfifo((work / "num.uty").c_str(), 0644), 0);
  EXPECT_EQ(Run("key Enter\n" + kPastTitle + "key Alt-X\n"), 0) << LogText();
  EXPECT_TRUE(LogHas("console Disco protetto, o errore generale di scrittura:")) << LogText();
  EXPECT_TRUE(fs::is_fifo(work / "num.uty"));
}

// With a file size limit of nothing, the counter cannot grow by a byte: the program says so
// and goes on (the limit's signal would otherwise end it at the first write).
TEST_F(CounterRun, ASizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
  WriteWorkFile("cmem.uty", "Mem-Off\r\nNum-On\r\n");
  WriteWorkFile("num.uty", "41");
  WriteFile(root / "script.txt", "key Enter\n" + kPastTitle + "key Alt-X\n");
  // The log goes through a pipe, which no size limit stops.
  const std::string command =
      "cd '" + root.string() + "' && (ulimit -f 0; '" + kRunner.string() +
      "' --dir work --log /dev/stdout script.txt 2>/dev/null) | cat > run.log";
  ASSERT_EQ(std::system(command.c_str()), 0);
  log = Lines(ReadFile(root / "run.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "exit 0") << LogText();
  EXPECT_TRUE(LogHas("console Disco protetto, o errore generale di scrittura:")) << LogText();
  EXPECT_EQ(ReadWorkFile("num.uty"), "41");
}

// Every system call a start makes on the counter or its lock, failed in turn with each error
// a disk or a permission gives: the run goes on, and the counter holds either the old number
// (the run not counted, which the message says) or the next one, never a number started
// again from 1.
TEST_F(CounterRun, AFailedCallOnTheCounterOrItsLockNeverResetsIt) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
      << "strace is missing: scripts/packages.sh lists it among the test packages";
  WriteWorkFile("cmem.uty", "Mem-Off\r\nNum-On\r\n");
  // Past the message if there is one, then past the two title pages, then out.
  const std::string script = "key Alt-X\nkey Alt-X\nkey Alt-X\nkey Alt-X\n";
  // The names as the program gives them, and the files (for calls on a descriptor).
  std::string paths;
  for (const char* name : {"num.uty", "num.uty.lock"}) {
    paths += std::string(" -P ") + name + " -P '" + (work / name).string() + "'";
  }
  // The leak checker of a sanitized build cannot stop the program's threads under a tracer.
  const std::string tracer = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq" + paths;

  // The calls of a start without a fault, counted by name.
  WriteWorkFile("num.uty", "41");
  ASSERT_EQ(RunThrough(tracer + " -o '" + (root / "calls.txt").string() + "'", script), 0)
      << LogText();
  ASSERT_EQ(ReadWorkFile("num.uty"), "42");
  std::map<std::string, int> calls;
  std::istringstream trace(ReadFile(root / "calls.txt"));
  for (std::string line; std::getline(trace, line);) {
    // "PID  name(arguments) = result"
    const std::size_t name = line.find_first_not_of(' ', line.find(' '));
    const std::size_t paren = line.find('(', name);
    if (name != std::string::npos && paren != std::string::npos) {
      ++calls[line.substr(name, paren - name)];
    }
  }
  for (const char* expected : {"openat", "newfstatat", "read", "flock"}) {
    ASSERT_GT(calls[expected], 0) << expected << " is not among the calls traced";
  }

  const std::string message = "console Disco protetto, o errore generale di scrittura:";
  for (const auto& [call, count] : calls) {
    for (int n = 1; n <= count; ++n) {
      for (const char* error : {"EIO", "EACCES", "EPERM", "ENOSPC"}) {
        const std::string injection = call + ":error=" + error + ":when=" + std::to_string(n);
        SCOPED_TRACE(injection);
        WriteWorkFile("num.uty", "41");
        ASSERT_EQ(RunThrough(tracer + " -o /dev/null -e trace=" + call + " -e inject=" + injection,
                             script),
                  0)
            << LogText();
        const std::string counter = ReadWorkFile("num.uty");
        EXPECT_TRUE(counter == "41" || counter == "42") << "the counter holds " << counter;
        EXPECT_EQ(LogHas(message), counter == "41") << LogText();
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work))
          names.insert(entry.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"cmem.uty", "num.uty", "num.uty.lock"}));
      }
    }
  }
}

}  // namespace
