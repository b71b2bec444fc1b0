// The run counter and the label switches, read and written in the working directory.
#include "model/counter.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
