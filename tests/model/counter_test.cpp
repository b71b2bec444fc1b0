// The run counter and the label switches, read and written in the working directory.
#include "model/counter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <numeric>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class Counter : public FreshProgram {
 protected:
  Counter() : FreshProgram(Graphics::kOff) {}
};

TEST_F(Counter, RunNumberIsReadAndTheNextOneWritten) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // num.uty's content, none when absent
    int32_t number;
    std::string after;
  };
  const Case cases[] = {
      {"absent", std::nullopt, 1, "2"},
      {"forty_one", "41", 41, "42"},
      {"wraps", "2147483647", 2147483647, "1"},
      {"blank_lines_before", "\r\n  7\r\n", 7, "8"},
      {"not_a_number", "abc", 1, "2"},
      {"beyond_32_bits", "2147483648", 1, "2"},
      {"empty", "", 1, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("num.uty");
    if (c.before) WriteFile("num.uty", *c.before);
    Session s;
    UpdateSessionCounter(s);
    EXPECT_EQ(s.sessionNumber, c.number);
    EXPECT_EQ(ReadFile("num.uty"), c.after) << "digits only, no line end";
    EXPECT_FALSE(s.memoryWindowOn);
    EXPECT_FALSE(s.sessionNumberOn);
  }
}

TEST_F(Counter, SwitchesOfTheSettingsFile) {
  const std::string heading = "File di controllo della finestra di memoria libera";
  struct Case {
    const char* name;
    std::string bytes;
    bool memory;
    bool number;
  };
  const Case cases[] = {
      {"with_heading", heading + "\r\nMem-On\r\nNum-On\r\n", true, true},
      {"without_heading", "Mem-On\r\nNum-On", true, true},
      {"number_first", "Num-On\r\n", false, false},
      {"lower_case", "mem-on\r\nnum-on\r\n", false, false},
      {"memory_only", heading + "\nMem-On\nNum-Off\n", true, false},
      {"number_only", "Mem-Off\r\nNum-On\r\n", false, true},
      {"trailing_blank", "Mem-On \r\nNum-On\r\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("CMEM.UTY", c.bytes);  // found without regard to case
    Session s;
    s.memoryWindowOn = !c.memory;
    s.sessionNumberOn = !c.number;
    PushKey('x');  // for the message a shown number would need if num.uty were protected
    UpdateSessionCounter(s);
    ClearKeys();
    EXPECT_EQ(s.memoryWindowOn, c.memory);
    EXPECT_EQ(s.sessionNumberOn, c.number);
  }
}

TEST_F(Counter, ProtectedCounterGivesTheMessageOnlyWhenTheNumberIsShown) {
  // A directory in the counter's place cannot be created as a file, even by root.
  std::filesystem::create_directory("num.uty");
  WriteFile("cmem.uty", "Mem-Off\r\nNum-On\r\n");
  ClrScr();
  PushKey('k');
  Session s;
  UpdateSessionCounter(s);
  EXPECT_EQ(KeysWaiting(), 0) << "the message waits for one key";
  EXPECT_EQ(s.sessionNumber, 1);
  EXPECT_EQ(ConsoleRow(1), "Disco protetto, o errore generale di scrittura:");
  EXPECT_EQ(ConsoleRow(2), "non \x8A possibile aggiornare il numero della sessione.");
  EXPECT_EQ(ConsoleRow(3), "Premere un tasto per continuare");
  EXPECT_TRUE(std::filesystem::is_directory("num.uty"));

  // Without the number shown the same failure is silent and waits for nothing.
  WriteFile("cmem.uty", "Mem-On\r\n");
  ClrScr();
  PushKey('k');
  UpdateSessionCounter(s);
  EXPECT_EQ(KeysWaiting(), 1);
  ClearKeys();
  EXPECT_EQ(ConsoleRow(1), "");
  EXPECT_TRUE(s.memoryWindowOn);
}

// Programs started together in one folder: each takes the counter in turn, so each run has
// a number of its own and the counter ends one past the last of them.
TEST_F(Counter, ProgramsStartedTogetherTakeConsecutiveNumbers) {
  constexpr int kPrograms = 100;
  WriteFile("num.uty", "41");
  int start[2], results[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(results), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kPrograms; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(start[1]);
      char go;
      // Every child waits here until the parent lets them all go at once.
      (void)!read(start[0], &go, 1);
      Session s;
      UpdateSessionCounter(s);
      (void)!write(results[1], &s.sessionNumber, sizeof s.sessionNumber);
      _exit(0);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);  // all start now
  close(results[1]);
  std::vector<int32_t> numbers;
  int32_t n;
  while (read(results[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) numbers.push_back(n);
  close(results[0]);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  std::sort(numbers.begin(), numbers.end());
  std::vector<int32_t> expected(kPrograms);
  std::iota(expected.begin(), expected.end(), 41);
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(ReadFile("num.uty"), "141");
}

// Special files and a size limit under the counter's and the settings' names: the run goes on
// at once, the counter costs at most its message, and nothing is replaced.
TEST_F(Counter, SpecialFilesAndSizeLimitsCostAtMostTheMessage) {
  struct Case {
    const char* name;
    bool settingsFifo;
    bool counterFifo;
    bool sizeLimit;
    bool numberShown;
  };
  const Case cases[] = {
      {"fifo_counter_number_hidden", false, true, false, false},
      {"fifo_counter_number_shown", false, true, false, true},
      {"fifo_settings", true, false, false, false},
      {"size_limit_number_shown", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("num.uty");
    std::filesystem::remove("cmem.uty");
    if (c.counterFifo) {
      ASSERT_EQ(mkfifo("num.uty", 0644), 0);
    } else {
      WriteFile("num.uty", "41");
    }
    if (c.settingsFifo) {
      ASSERT_EQ(mkfifo("cmem.uty", 0644), 0);
    } else {
      WriteFile("cmem.uty", c.numberShown ? "Mem-Off\r\nNum-On\r\n" : "Mem-On\r\nNum-Off\r\n");
    }
    // In a child, so that a counter that waits on a FIFO fails the case instead of the run.
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      if (c.sizeLimit) {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
      }
      ClrScr();
      PushKey('k');
      Session s;
      UpdateSessionCounter(s);
      const int32_t report[3] = {
          s.sessionNumber, KeysWaiting(),
          ConsoleRow(1) == "Disco protetto, o errore generale di scrittura:"};
      (void)!write(results[1], report, sizeof report);
      _exit(0);
    }
    close(results[1]);
    int32_t report[3] = {-1, -1, -1};
    pollfd wait{results[0], POLLIN, 0};
    const bool answered =
        poll(&wait, 1, 10000) == 1 && read(results[0], report, sizeof report) == sizeof report;
    if (!answered) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(results[0]);
    ASSERT_TRUE(answered) << "the counter waited";
    EXPECT_EQ(report[0], c.counterFifo ? 1 : 41);
    EXPECT_EQ(report[1], c.numberShown ? 0 : 1) << "the message waits for a key";
    EXPECT_EQ(report[2], c.numberShown ? 1 : 0);
    if (c.counterFifo) {
      struct stat info;
      EXPECT_EQ(stat("num.uty", &info), 0);
      EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is left as it was";
    } else {
      EXPECT_EQ(ReadFile("num.uty"), c.sizeLimit ? "41" : "42");
    }
  }
}

// Links under the counter's and its lock's names, planted to reach a file elsewhere: no start
// writes or makes a file through them. A dangling link of the counter is replaced by the
// counter itself, as a missing counter is made.
TEST_F(Counter, NoStartWritesThroughALinkOfTheCounterOrItsLock) {
  namespace fs = std::filesystem;
  const fs::path outside = fs::absolute("outside");
  fs::create_directory(outside);
  struct Case {
    const char* name;
    const char* link;                    // the name planted as a link
    std::optional<std::string> target;   // what the file it names holds; none: no such file
    std::optional<std::string> counter;  // the counter afterwards when it is a file; none: it
                                         // may stay the link
  };
  const Case cases[] = {
      {"counter_to_a_file", "num.uty", "41", "42"},
      {"dangling_counter", "num.uty", std::nullopt, "2"},
      {"lock_to_a_file", "num.uty.lock", "", std::nullopt},
      {"dangling_lock", "num.uty.lock", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"num.uty", "num.uty.lock"}) fs::remove(name);
    const fs::path target = outside / (std::string(c.name) + ".target");
    if (c.target) WriteFile(target, *c.target);
    fs::create_symlink(target, c.link);
    Session s;
    UpdateSessionCounter(s);
    if (c.target) {
      EXPECT_EQ(ReadFile(target), *c.target) << "the link's target was written";
    } else {
      EXPECT_FALSE(fs::exists(target)) << "a file was made through the link";
    }
    if (c.counter) {
      EXPECT_EQ(ReadFile("num.uty"), *c.counter);
    }
    if (fs::is_regular_file(fs::symlink_status("num.uty"))) {
      EXPECT_TRUE(c.counter) << "the counter is a file of " << ReadFile("num.uty");
    }
  }
}

}  // namespace
