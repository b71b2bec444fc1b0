/*
 * Feeds the motion entry dialogs a queue of keystrokes and then checks the laws they fill in, the
 * rows and colours they leave on the text console, and the bells they ring. PushKey supplies the
 * single letter that picks a kind, TypeLine a number; both must be queued before EnterMotion,
 * EnterLaw or ReadRealAt is called, in the order the dialog asks. KeysWaiting() at zero afterwards
 * proves that no answer was left unread.
 */
#include "dialogs/motion_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogs/typed_numbers.h"
#include "platform/cp437.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

// Runs without graphics, because what these dialogs show is read back from the text console with
// ConsoleRow and ConsoleAttr.
class MotionEntryTest : public FreshProgram {
 protected:
  MotionEntryTest() : FreshProgram(Graphics::kOff) {}
};

TEST_F(MotionEntryTest, AnglesAreAskedFirstAndEachLawLandsInItsOwnSlot) {
  Motion motion;
  for (MotionLaw& law : motion.laws) law = {'S', 9, 9, 9, 9};  // old values to be replaced

  // Entry order: precession, nutation, rotation, x, y, z.
  PushKey('l');
  // A linear law takes two lines, A into p1 and B into p2. One line more or less here would shift
  // every later answer, so each group must match its kind's parameter count.
  TypeLine("2");
  TypeLine("0.5");  // precession
  PushKey('q');
  TypeLine("1");
  TypeLine("-2");
  TypeLine("3");  // nutation
  PushKey('c');
  TypeLine("4");
  TypeLine("0");
  TypeLine("1.5");
  TypeLine("-1");  // rotation
  PushKey('E');
  TypeLine("0.1");
  TypeLine("0.2");
  TypeLine("3");
  TypeLine("4");  // x
  PushKey('n');
  TypeLine("1");
  TypeLine("1");
  TypeLine("2");
  TypeLine("0");  // y
  PushKey('f');
  TypeLine("2");
  TypeLine("1");
  TypeLine("5");
  TypeLine("6");  // z
  EnterMotion(motion);

  struct Expected {
    int index;
    char kind;
    double p1, p2, p3, p4;
  };
  // Rows follow the typing order, and index names the slot each law must reach. Kinds come back in
  // upper case whatever was typed ('l' gives 'L'), and unused parameters must be 0 instead of the
  // 9 put there before the call.
  const Expected expected[] = {
      {kLawPrecession, 'L', 2, 0.5, 0, 0},
      {kLawNutation, 'Q', 1, -2, 3, 0},
      {kLawRotation, 'C', 4, 0, 1.5, -1},
      {kLawX, 'E', 0.1, 0.2, 3, 4},
      {kLawY, 'N', 1, 1, 2, 0},
      {kLawZ, 'F', 2, 1, 5, 6},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.index);
    const MotionLaw& law = motion.laws[e.index];
    EXPECT_EQ(law.kind, e.kind);
    EXPECT_DOUBLE_EQ(law.p1, e.p1);
    EXPECT_DOUBLE_EQ(law.p2, e.p2);
    EXPECT_DOUBLE_EQ(law.p3, e.p3);
    EXPECT_DOUBLE_EQ(law.p4, e.p4);
  }
  EXPECT_EQ(KeysWaiting(), 0);

  // The first heading on the screen is the precession one, the x of the barycentre fourth.
  std::vector<std::string> headings;
  for (const std::string& line : fake.consoleLines) {
    if (line.rfind("Introdurre legge", 0) == 0) headings.push_back(line);
  }
  // An ASSERT, because the indexes up to 5 below would run past the end of a shorter list.
  ASSERT_EQ(headings.size(), 6u);
  EXPECT_EQ(headings[0], "Introdurre legge di variazione dell' angolo di precessione");
  EXPECT_EQ(headings[3], "Introdurre legge di variazione dell' ascissa del baricentro");
  EXPECT_EQ(headings[5], "Introdurre legge di variazione della quota del baricentro");
}

// Row of the console whose text starts with prefix (0 when none).
int RowStartingWith(const std::string& utf8) {
  // Console cells hold one CP437 byte per character, so the UTF-8 prefix is converted before
  // comparing. Rows count from 1, which leaves 0 free to mean not found.
  const std::string cp = Utf8ToCp437(utf8);
  for (int r = 1; r <= kConsoleRows; ++r) {
    if (ConsoleRow(r).rfind(cp, 0) == 0) return r;
  }
  return 0;
}

struct KindCase {
  char typed;
  char kind;
  const char* formula;
  std::vector<const char*> prompts;
};

class EnterLawKinds : public MotionEntryTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnterLawKinds, ShowsTheFormulaAndAsksExactlyTheKindsParameters) {
  const KindCase& c = GetParam();
  PushKey(static_cast<uint8_t>(c.typed));
  // Typing 1, 2, 3 and so on makes each value tell its position. For 'Q' with three prompts p must
  // become 1, 2, 3, 0; the last 7 has to be cleared.
  for (size_t i = 0; i < c.prompts.size(); ++i) TypeLine(std::to_string(i + 1));
  LawKind kind = 'X';
  double p[4] = {7, 7, 7, 7};
  EnterLaw(kind, p[0], p[1], p[2], p[3]);

  EXPECT_EQ(kind, c.kind);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(p[i], i < c.prompts.size() ? double(i + 1) : 0.0) << "parameter " << i + 1;
  }
  const int row = RowStartingWith("Variazione :");
  ASSERT_NE(row, 0) << ConsoleText();
  EXPECT_EQ(Cp437ToUtf8(ConsoleRow(row)), std::string("Variazione :ƒ(t)=") + c.formula);
  EXPECT_EQ(ConsoleAttr(1, row), 7);
  // "Variazione :" is 12 characters long, so column 13 holds the ƒ that opens the formula.
  EXPECT_EQ(ConsoleAttr(13, row), 15);  // the formula is white
  for (size_t i = 0; i < c.prompts.size(); ++i) {
    EXPECT_EQ(Cp437ToUtf8(ConsoleRow(row + 1 + int(i))),
              std::string(c.prompts[i]) + std::to_string(i + 1));
  }
  EXPECT_EQ(KeysWaiting(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, EnterLawKinds,
    ::testing::Values(
        KindCase{'l', 'L', "At+B", {"Immettere A :", "Immettere B :"}},
        KindCase{'Q', 'Q', "αt²+ßt+σ", {"Immettere α :", "Immettere ß :", "Immettere σ :"}},
        KindCase{'s',
                 'S',
                 "αsen(wt+f)+ß",
                 {"Immettere w :", "Immettere f :", "Immettere α :", "Immettere ß :"}},
        KindCase{'c',
                 'C',
                 "αcos(wt+f)+ß",
                 {"Immettere w :", "Immettere f :", "Immettere α :", "Immettere ß :"}},
        KindCase{'e',
                 'E',
                 "αexp(Θt+σ)+ß",
                 {"Immettere Θ :", "Immettere σ :", "Immettere α :", "Immettere ß :"}},
        KindCase{'n',
                 'N',
                 "αln(wt+f)+ß",
                 {"Immettere w :", "Immettere f :", "Immettere α :", "Immettere ß :"}},
        KindCase{'F',
                 'F',
                 "α/(wt+f)+ß",
                 {"Immettere w :", "Immettere f :", "Immettere α :", "Immettere ß :"}}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
      // GoogleTest needs a distinct name for each case, made of letters, digits or underscores;
      // the default serves 'F'.
      switch (info.param.kind) {
        case 'L':
          return std::string("Linear");
        case 'Q':
          return std::string("Quadratic");
        case 'S':
          return std::string("Sine");
        case 'C':
          return std::string("Cosine");
        case 'E':
          return std::string("Exponential");
        case 'N':
          return std::string("Logarithm");
        default:
          return std::string("Reciprocal");
      }
    });

TEST_F(MotionEntryTest, MenuShowsKeyLettersInWhite) {
  PushKey('L');
  TypeLine("1");
  TypeLine("2");
  LawKind kind;
  double a, b, c, d;
  EnterLaw(kind, a, b, c, d);
  EXPECT_EQ(ConsoleRow(1), "Funzioni disponibili :");
  EXPECT_EQ(ConsoleRow(2), "Lineare");
  EXPECT_EQ(ConsoleAttr(1, 2), 15);
  EXPECT_EQ(ConsoleAttr(2, 2), 7);
  EXPECT_EQ(ConsoleRow(8), "Logaritmica Naturale");
  // "Logaritmica" and its space take 12 columns, which puts the key letter N at 13; its neighbours
  // must keep the normal colour.
  EXPECT_EQ(ConsoleAttr(12, 8), 7);
  EXPECT_EQ(ConsoleAttr(13, 8), 15);  // the N inside the word
  EXPECT_EQ(ConsoleAttr(14, 8), 7);
  EXPECT_EQ(ConsoleRow(9), "");
}

TEST_F(MotionEntryTest, ANonKindLetterRingsAndIsBlankedOut) {
  PushKey('x');
  PushKey('l');
  TypeLine("1");
  TypeLine("2");
  LawKind kind = 'S';
  double a = 5, b = 5, c = 5, d = 5;
  EnterLaw(kind, a, b, c, d);
  EXPECT_EQ(kind, 'L');
  EXPECT_EQ(fake.beeps.size(), 1u);  // one bell
  EXPECT_EQ(ConsoleRow(10), "Immettere scelta :L");
  EXPECT_DOUBLE_EQ(c, 0.0);
  EXPECT_DOUBLE_EQ(d, 0.0);
}

TEST_F(MotionEntryTest, ANumberWithACommaIsRefusedAndRetypedInPlace) {
  // The prompt is written first so that the check on row 1 shows the retyped number replacing the
  // refused one right after it.
  Write("Immettere A :");
  TypeLine("3,5");
  TypeLine("3.5");
  double x = 0;
  ReadRealAt(x);
  EXPECT_DOUBLE_EQ(x, 3.5);
  EXPECT_EQ(fake.beeps.size(), 1u);
  EXPECT_EQ(ConsoleRow(1), "Immettere A :3.5");
  EXPECT_EQ(ConsoleRow(2), "");
}

TEST_F(MotionEntryTest, OnlyTheFirstNumberOfALineIsTakenTheRestIsSkipped) {
  TypeLine("1.25 99");
  TypeLine("2");
  double x = 0, y = 0;
  // If 99 stayed in the input, the second read would return it instead of 2.
  ReadRealAt(x);
  ReadRealAt(y);
  EXPECT_DOUBLE_EQ(x, 1.25);
  EXPECT_DOUBLE_EQ(y, 2.0);
}

}  // namespace
