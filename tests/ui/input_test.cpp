#include "ui/input.h"

#include <cmath>
#include <variant>

#include "platform/heap.h"
#include "support/fresh_program.h"
#include "support/screen.h"
#include "ui/panels.h"

namespace {

using namespace kltest;

class InputTest : public FreshProgram {};

// Selects which input function a case calls, and with it the beep and the closing text to use.
enum class Box { Real, Integer, Point };

struct TypedCase {
  Box box;
  std::string typed;
  // When false, value is not looked at; the result must be the valid text typed afterwards.
  bool accepted;
  Vec3 value;  // x only for reals and integers
};

// The integer box refuses with a different tone from the real and point boxes, so the beep also
// shows which box did the refusing.
ToneHeard RefusedBeep(Box box) {
  return box == Box::Integer ? ToneHeard{800, 40} : ToneHeard{400, 40};
}

// Each text is typed and ended with Enter; a refused one must beep once and leave the box
// open, so the test then types a valid text that closes it.
TEST_F(InputTest, TypedTextsAreAcceptedOrRefusedWithTheBoxBeep) {
  // Reals and integers may have blanks before them but not after; a point may have none before.
  // Integers accept $ for hexadecimal, $1F being 31, and are held to the 16-bit limits instead of
  // wrapping: 65539 gives 32767, not 3. In the last case the 2 is the 23rd character and the 3 the
  // 25th, so the third number is missing.
  const TypedCase cases[] = {
      {Box::Real, "3.5", true, {3.5}},
      {Box::Real, "-2", true, {-2}},
      {Box::Real, ".5", true, {0.5}},
      {Box::Real, "1e3", true, {1000}},
      {Box::Real, "  7", true, {7}},
      {Box::Real, "3,5", false, {}},
      {Box::Real, "", false, {}},
      {Box::Real, "7 ", false, {}},
      {Box::Integer, "-15", true, {-15}},
      {Box::Integer, "$1F", true, {31}},
      {Box::Integer, "70000", true, {32767}},
      {Box::Integer, "65539", true, {32767}},
      {Box::Integer, "-70000", true, {-32768}},
      {Box::Integer, "12x", false, {}},
      {Box::Integer, "1.5", false, {}},
      {Box::Integer, "", false, {}},
      {Box::Point, "1 2 3", true, {1, 2, 3}},
      {Box::Point, "1  2   3", true, {1, 2, 3}},
      {Box::Point, "1 2 3 4", true, {1, 2, 3}},
      {Box::Point, "-1.5 2e1 .25", true, {-1.5, 20, 0.25}},
      {Box::Point, " 1 2 3", false, {}},
      {Box::Point, "1 2", false, {}},
      {Box::Point, "1 2 x", false, {}},
      {Box::Point, "", false, {}},
      // The third number starts after the 23rd character, which takes no part.
      {Box::Point, "1" + std::string(21, ' ') + "2 3", false, {}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    fake.beeps.clear();
    // Covers the screen with a pattern, so that pixels the box fails to restore show up in the
    // comparison with before.
    Scribble();
    SetColor(LIGHTMAGENTA);
    SetViewPort(101, 51, 539, 229, true);
    SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    // Taken after the unusual colour, viewport and text style are set, since these are what the
    // box must hand back.
    const DrawingSettings settings = CurrentDrawingSettings();
    const Page before = Snapshot(0);
    Type(c.typed + "\r");
    // A refused box stays open, so without this second text it would wait for keys that never
    // come.
    if (!c.accepted) Type(c.box == Box::Point ? "9 8 7\r" : "9\r");

    // The real and integer boxes fill x alone. y and z are still compared, so they rely on a new
    // Vec3 holding zeros.
    Vec3 got;
    switch (c.box) {
      case Box::Real:
        InputReal("Distanza dallo schermo <20>:", got.x, WHITE, CYAN);
        break;
      case Box::Integer: {
        // The box writes a 16-bit value, which is where the limits 32767 and -32768 in the table
        // come from.
        int16_t value = 0;
        InputInteger("Rapporto di scala <3>:", value, LIGHTRED, WHITE);
        got.x = value;
        break;
      }
      case Box::Point:
        InputPoint3D("Origine:", got, WHITE, BLUE);
        break;
    }
    const Vec3 want = c.accepted ? c.value : (c.box == Box::Point ? Vec3{9, 8, 7} : Vec3{9});
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.z, want.z);
    if (c.accepted) {
      EXPECT_TRUE(fake.beeps.empty());
    } else {
      // Exactly one beep: the second text must be taken without another.
      EXPECT_EQ(fake.beeps, std::vector<ToneHeard>{RefusedBeep(c.box)});
    }
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    EXPECT_EQ(CurrentDrawingSettings(), settings);
  }
}

TEST_F(InputTest, InputBoxShowsTitlePromptAndAnEmptyFieldForEveryAttempt) {
  // The shots are taken at the key wait, before the keys are typed, so first shows the untouched
  // field and second the field after the refusal. The field is measured from column 332, clear of
  // the cursor, over 201 columns and 14 rows.
  Page first{}, second{};
  ShotThenType(first, "3,5\r");
  ShotThenType(second, "2\r");
  double value = 0;
  InputReal("Quota dell'osservatore <40>:", value, GREEN, WHITE);
  EXPECT_EQ(value, 2.0);
  // Frame and fill of the box, the black entry field, the title in the frame colour.
  EXPECT_EQ(PixelAt(first, 80, 120), GREEN);
  EXPECT_EQ(PixelAt(first, 100, 150), WHITE);
  // The field is black but for the blinking cursor at its start.
  EXPECT_EQ(CountColour(first, {332, 182, 532, 195}, BLACK), 201 * 14);
  // Looser checks that title and prompt have left green pixels in their areas; the comparisons
  // further down settle the exact text.
  EXPECT_GT(CountColour(first, {200, 125, 460, 155}, GREEN), 50);
  EXPECT_GT(CountColour(first, {90, 185, 310, 197}, GREEN), 30);
  // The refused text is not shown again.
  EXPECT_EQ(CountColour(second, {332, 182, 532, 195}, BLACK), 201 * 14);
  // Title and prompt at their places in the box, which starts inside at (82, 122).
  EXPECT_EQ(RegionShowsText(first, {84, 124, 550, 170}, 82 + 225, 122 + 15, "Input Numero Reale",
                            {TRIPLEX_FONT, 4, CENTER_TEXT, CENTER_TEXT, GREEN, WHITE}),
            "");
  EXPECT_EQ(
      RegionShowsText(first, {84, 180, 318, 200}, 82 + 10, 122 + 69, "Quota dell'osservatore <40>:",
                      {DEFAULT_FONT, 1, LEFT_TEXT, CENTER_TEXT, GREEN, WHITE}),
      "");
}

// The editor is driven directly in a black viewport, as the boxes do.
class LineEditTest : public FreshProgram {
 protected:
  // Gives the text typed into a field at (241, 69) of the viewport, which is (323, 191) on the
  // screen. The keys must finish the entry, with Enter or by overfilling the field, or LineEdit
  // would go on waiting.
  std::string Edit(const std::vector<uint8_t>& keys) {
    for (uint8_t k : keys) PushKey(k);
    SetViewPort(82, 122, 578, 208, true);
    std::string text;
    LineEdit(241, 69, text, WHITE);
    return text;
  }
};

// Goes through std::string, so a plain literal ends at its first NUL. Cases with a 0 byte list
// their bytes instead.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST_F(LineEditTest, KeysGiveTextAndBeeps) {
  const std::string full(25, 'a');
  const struct {
    const char* name;
    std::vector<uint8_t> keys;
    std::string text;
    std::vector<ToneHeard> beeps;
    int keysLeft;
  } cases[] = {
      {"plain text", Bytes("cubo\r"), "cubo", {}, 0},
      {"Enter at once", Bytes("\r"), "", {}, 0},
      {"Backspace removes the last", Bytes("cubx\bo\r"), "cubo", {}, 0},
      {"Backspace on an empty field is silent", Bytes("\b\bab\r"), "ab", {}, 0},
      {"Esc beeps and is ignored",
       Bytes("a\x1b"
             "b\r"),
       "ab",
       {{500, 100}},
       0},
      {"Tab beeps", Bytes("\tz\r"), "z", {{500, 100}}, 0},
      // An extended key is one key: its scan code is never typed as a letter of its own.
      {"up arrow: one beep, nothing typed", {'a', 0, 72, '\r'}, "a", {{500, 100}}, 0},
      {"F1 and Del: a beep each", {0, 59, 'b', 0, 83, '\r'}, "b", {{500, 100}, {500, 100}}, 0},
      {"code page 437 letters are typed", {0x85, 0x8A, '\r'}, "\x85\x8A", {}, 0},
      {"25 characters and a letter end the entry", Bytes(full + "bc"), full, {}, 1},
      {"25 characters, Backspace and a letter",
       Bytes(full + "\bz\r"),
       std::string(24, 'a') + "z",
       {},
       0},
      {"a control key on a full field ends it too", Bytes(full + "\x1b"), full, {}, 0},
      // Taken whole, so that its scan code cannot answer whatever asks next (Del's is an "S").
      {"an extended key on a full field ends it whole",
       Bytes(full + std::string{'\0', 'S'}),
       full,
       {},
       0},
      {"Backspace after an extended key on a full field",
       Bytes(full + std::string{'\0', 'H'} + "\b"),
       full,
       {},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.beeps.clear();
    EXPECT_EQ(Edit(c.keys), c.text);
    EXPECT_EQ(fake.beeps, c.beeps);
    EXPECT_EQ(KeysWaiting(), c.keysLeft);
    while (KeysWaiting() > 0) ReadKey();
  }
}

TEST_F(LineEditTest, BackspaceErasesTheCharacterOnScreen) {
  SetColor(GREEN);
  EXPECT_EQ(Edit(Bytes("AB\b\r")), "A");
  const Page shot = Snapshot(0);
  // Text starts at screen (323, 191), 8 pixels a character.
  EXPECT_GT(CountColour(shot, {323, 183, 330, 195}, WHITE), 5);
  // The B stood one character further on, at 323 + 8 = 331, and its whole cell must be free of
  // ink.
  EXPECT_EQ(CountColour(shot, {331, 183, 338, 195}, WHITE), 0);
  EXPECT_EQ(GetColor(), GREEN);
}

TEST_F(LineEditTest, CursorBlinksUntilAKeyWaitsAndLeavesNoUnderscore) {
  SetViewPort(82, 122, 578, 208, true);
  SetColor(GREEN);
  // The key arrives when the simulated clock reaches 250 ms, so the cursor has time to blink
  // before BlinkCursor may return.
  fake.KeyAt(250, 'k');
  BlinkCursor(241, 69);
  EXPECT_GE(ClockMs(), 250u) << "it waited for the key";
  EXPECT_EQ(KeysWaiting(), 1) << "the key is left for the editor";
  // Whatever the phase of the blink when the key came, the underscore must be erased.
  EXPECT_EQ(CountColour(Snapshot(0), {320, 180, 340, 200}, WHITE), 0);
  EXPECT_EQ(GetColor(), GREEN);
}

TEST(NextToken, SplitsOnBlanksAndSkipsThemAfterward) {
  PointCells cells;
  // Cells after the text stay marked as empty, which is how the last token finds its end.
  cells.fill(kEmptyCell);
  const std::string text = "12  -3 x";
  std::copy(text.begin(), text.end(), cells.begin());
  // Positions count from 1. In "12  -3 x" the first token covers 1 and 2 and the blanks 3 and 4
  // are skipped, leaving 5; "-3" then leaves 8. Past the end the token is empty and the position
  // stays at 9.
  int position = 1;
  std::string token;
  NextToken(cells, token, position);
  EXPECT_EQ(token, "12");
  EXPECT_EQ(position, 5);
  NextToken(cells, token, position);
  EXPECT_EQ(token, "-3");
  EXPECT_EQ(position, 8);
  NextToken(cells, token, position);
  EXPECT_EQ(token, "x");
  NextToken(cells, token, position);
  EXPECT_EQ(token, "");
  EXPECT_EQ(position, 9);
}

}  // namespace
