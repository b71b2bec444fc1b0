// The text console: writing, the cursor, line input with Backspace, and number reading
// with the habits of a Pascal Read on the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/runtime.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class ConsoleTest : public FreshProgram {
 protected:
  ConsoleTest() : FreshProgram(Graphics::kOff) {}
};

TEST_F(ConsoleTest, WritesAtTheCursorInTheCurrentColour) {
  GotoXY(5, 3);
  TextColor(15);
  Write("Funzioni");
  TextColor(7);
  Write(" :");
  EXPECT_EQ(ConsoleRow(3), "    Funzioni :");
  EXPECT_EQ(WhereX(), 15);
  EXPECT_EQ(WhereY(), 3);
  const ConsoleCell* cells = ConsoleCells();
  EXPECT_EQ(cells[2 * kConsoleColumns + 4].attr & 0x0F, 15);
  EXPECT_EQ(cells[2 * kConsoleColumns + 13].attr & 0x0F, 7);
  GotoXY(0, 3);  // outside the screen: ignored, as the console library does
  EXPECT_EQ(WhereX(), 15);
  ClrScr();
  EXPECT_EQ(ConsoleRow(3), "");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, LongLinesWrapAndTheBottomRowScrolls) {
  Write(std::string(85, 'a'));
  EXPECT_EQ(ConsoleRow(2), "aaaaa");
  EXPECT_EQ(WhereX(), 6);
  ClrScr();
  for (int i = 1; i <= 26; ++i) WriteLn("riga " + std::to_string(i));
  EXPECT_EQ(ConsoleRow(1), "riga 3");
  EXPECT_EQ(ConsoleRow(24), "riga 26");
  EXPECT_EQ(ConsoleRow(25), "");
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(ConsoleTest, LinesGoToTheLogAndThePromptEndsWhereInputStarts) {
  WriteLn("Memoria trovata libera: 265 Kbytes.");
  Write("Immettere A :");
  PushTypedText("3.5\r");
  double value = 0;
  ASSERT_TRUE(ReadReal(value));
  ReadLn();
  EXPECT_EQ(value, 3.5);
  std::vector<std::string> expected = {"Memoria trovata libera: 265 Kbytes.",
                                       "Immettere A :", "3.5"};
  EXPECT_EQ(fake.consoleLines, expected);
  EXPECT_EQ(ConsoleRow(2), "Immettere A :3.5");
}

TEST_F(ConsoleTest, BellCharacterBeeps) {
  Write("\x07");
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{{kBellHz, kBellMs}}));
  EXPECT_TRUE(fake.consoleLines.empty());
  EXPECT_EQ(ConsoleRow(1), "") << "the bell takes no cell";
}

TEST_F(ConsoleTest, BackspaceEditsTheTypedLine) {
  // "3,5" corrected to "3.5" before Enter; Backspace on an empty line does nothing.
  PushKey(kKeyBackspace);
  PushTypedText("3,");
  PushKey(kKeyBackspace);
  PushTypedText(".5");
  PushExtendedKey(kScanLeft);  // cursor keys take no part in a console line
  PushKey(kKeyEnter);
  double value = 0;
  ASSERT_TRUE(ReadReal(value));
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ(ConsoleRow(1), "3.5");
  EXPECT_EQ(fake.consoleLines.back(), "3.5");
}

TEST_F(ConsoleTest, ReadingNumbersSkipsBlanksAndLineEnds) {
  // Three coordinates may come on one line or on several; a number is asked again
  // only when the typed line is used up.
  PushTypedText("\r   1   2\r\r3  9\r");
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(ReadReal(x));
  ASSERT_TRUE(ReadReal(y));
  ASSERT_TRUE(ReadReal(z));
  ReadLn();  // "9" and the line end are dropped without asking for a line
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  EXPECT_EQ(KeysWaiting(), 0);
  PushTypedText("4\r");
  int16_t n = 0;
  ASSERT_TRUE(ReadInteger(n));
  EXPECT_EQ(n, 4);
}

TEST_F(ConsoleTest, AWrongNumberFailsAndTheNextReadGoesOn) {
  PushTypedText("3,5 x\r7\r");
  double value = 1;
  EXPECT_FALSE(ReadReal(value));
  EXPECT_EQ(value, 1);
  ReadLn();  // the caller retypes: the rest of the bad line goes
  EXPECT_TRUE(ReadReal(value));
  EXPECT_EQ(value, 7);
}

TEST_F(ConsoleTest, IntegersOutsideSixteenBitsAreClamped) {
  PushTypedText("70000 -99999 12x\r");
  int16_t a = 0, b = 0, c = 0;
  EXPECT_TRUE(ReadInteger(a));
  EXPECT_TRUE(ReadInteger(b));
  EXPECT_FALSE(ReadInteger(c));
  EXPECT_EQ(a, 32767);
  EXPECT_EQ(b, -32768);
}

TEST_F(ConsoleTest, ReadLnAsksForALineWhenNoneIsPending) {
  PushTypedText("scartata\r5\r");
  ReadLn();
  EXPECT_EQ(KeysWaiting(), 2);
  double value = 0;
  EXPECT_TRUE(ReadReal(value));
  EXPECT_EQ(value, 5);
}

TEST_F(ConsoleTest, ReadLineGivesTheRestOfTheLine) {
  PushTypedText("12 casa mia\rnuova\r");
  int16_t n = 0;
  ASSERT_TRUE(ReadInteger(n));
  EXPECT_EQ(ReadLine(), " casa mia");
  EXPECT_EQ(ReadLine(), "nuova");
}

TEST_F(ConsoleTest, OnlyAPromptWaitingIsFlushedWhenAKeyIsRead) {
  Write("Immettere scelta :");
  PushKey('s');
  EXPECT_EQ(ReadKey(), 's');
  Write("S");
  WriteLn();
  std::vector<std::string> expected = {"Immettere scelta :", "S"};
  EXPECT_EQ(fake.consoleLines, expected);
}

// Everything written reaches standard output too, as UTF-8, whatever the backend.
TEST_F(ConsoleTest, EverythingWrittenReachesStandardOutputAsUtf8) {
  const std::string name = (folder / "stdout.txt").string();
  EXPECT_EXIT(
      {
        if (std::freopen(name.c_str(), "w", stdout) == nullptr) std::_Exit(9);
        SetBackend(nullptr);
        WriteLn("Il moto \x8a una traslazione");
        Write("senza fine riga");
        Halt(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(name), "Il moto è una traslazione\nsenza fine riga\n");
}

}  // namespace
