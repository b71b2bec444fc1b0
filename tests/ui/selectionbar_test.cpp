/*
 * Drives the two selection bars by queuing a whole key sequence first and then making one call,
 * which has to consume the sequence and return. The returned key is compared with the expected
 * one, and for the plain bar the screen is searched for the row left highlighted. The table-driven
 * tests also check for leftover keys and unreleased heap, since either would carry over into the
 * next case. An extended key is queued as two bytes, a 0 and then its scan code.
 */
#include "ui/selectionbar.h"

#include "platform/heap.h"
#include "support/fresh_program.h"
#include "ui/panels.h"

namespace {

using namespace kltest;

class SelectionBarTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    // The help menu's layout: 8x8 font, rows 11 pixels apart.
    SetViewPort(133, 83, 507, 177, true);
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  }
  // The row whose place the bar (red on black) covers now.
  int HighlightedRow(int rows) {
    const Page shot = Snapshot(0);
    int found = 0;
    for (int r = 1; r <= rows; ++r) {
      // Absolute pixels: viewport top 83 plus bar offset 23 puts row 1 at y 106 to 114 and row 2
      // at 117 to 125.
      const int top = 83 + 23 + 11 * (r - 1);
      const ScreenRect place{133 + 8, top, 133 + 8 + 358, top + 8};
      const int red = CountColour(shot, place, RED);
      // Both edges count, so a bar of width 358 spans 359 by 9 pixels.
      if (red == 359 * 9) {
        EXPECT_EQ(found, 0) << "two rows highlighted";
        found = r;
      } else {
        EXPECT_EQ(red, 0) << "row " << r << " partly highlighted";
      }
    }
    return found;
  }
};

std::vector<uint8_t> Keys(std::initializer_list<int> keys) {
  return std::vector<uint8_t>(keys.begin(), keys.end());
}

TEST_F(SelectionBarTest, KeysMoveTheBarAndEndTheChoice) {
  const int up = kScanUp, down = kScanDown;
  // The letters show both directions: 'p' goes to row 2, 'P' to row 3 and 'h' back to row 2.
  const struct {
    const char* name;
    std::vector<uint8_t> keys;
    char key;
    int row;
  } cases[] = {
      {"Enter without moving", Keys({13}), '1', 1},
      {"six downs stay on the last row",
       Keys({0, down, 0, down, 0, down, 0, down, 0, down, 0, down, 13}), '5', 5},
      {"up on the first row is ignored", Keys({0, up, 13}), '1', 1},
      {"down, down, up", Keys({0, down, 0, down, 0, up, 13}), '2', 2},
      {"letters move it too", Keys({'p', 'P', 'h', 13}), '2', 2},
      {"F1", Keys({0, down, 0, kScanF1}), ';', 2},
      {"Alt-X", Keys({0, down, 0, down, 0, kScanAltX}), '-', 3},
      {"typed ; and -", Keys({';'}), ';', 1},
      {"Esc", Keys({0, down, 27}), 27, 2},
      {"other keys are ignored", Keys({'x', 0, kScanLeft, ' ', 0, down, 13}), '2', 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetViewPort(0, 0, 639, 349, true);
    // The bar stays on the screen after a choice, so the previous case's red would be counted in
    // this one.
    ClearViewPort();
    SetViewPort(133, 83, 507, 177, true);
    // A distinctive style, read back after the call to show that the bar restored it.
    SetFillStyle(HATCH_FILL, GREEN);
    for (uint8_t k : c.keys) PushKey(k);
    char key = 0;
    SelectionBar(key, 8, 23, 358, 1, 5, 7, RED);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(HighlightedRow(5), c.row);
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    EXPECT_EQ(CountColour(PageData(1), {0, 0, 639, 349}, BLACK), 640 * 350);
    EXPECT_EQ(GetActivePage(), 0);
    FillSettingsType fill;
    GetFillSettings(fill);
    EXPECT_EQ(fill.pattern, HATCH_FILL);
    EXPECT_EQ(fill.color, GREEN);
  }
}

TEST_F(SelectionBarTest, HighlightIsAnXorThatMovingUndoes) {
  // Menu text under the bar changes to text XOR bar colour and comes back when it leaves.
  SetColor(WHITE);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  for (int r = 0; r < 3; ++r) OutTextXY(20, 32 + 11 * r, "- riga");
  const Page menu = Snapshot(0);
  Page onFirst{};
  // The explicit length 3 is needed because the leading zero byte would otherwise end the string.
  ShotThenType(onFirst, std::string("\0P\r", 3));
  char key = 0;
  SelectionBar(key, 8, 23, 358, 1, 3, 7, RED);
  EXPECT_EQ(key, '2');
  const ScreenRect row1{141, 106, 499, 114};
  // The lower bound proves that there was text under the bar; without it the next check would pass
  // on an empty row.
  EXPECT_GT(CountColour(onFirst, row1, WHITE ^ RED), 10);
  EXPECT_EQ(CountColour(onFirst, row1, WHITE), 0);
  EXPECT_EQ(FirstDifference(menu, Snapshot(0), row1), "") << "row 1 as it was";
}

TEST_F(SelectionBarTest, TourBarChoosesOnlyEnabledRows) {
  const int down = kScanDown;
  std::vector<uint8_t> tenDowns;
  // Nine downs, 18 bytes, take the bar from row 1 to row 10.
  for (int i = 0; i < 9; ++i) {
    tenDowns.push_back(0);
    tenDowns.push_back(down);
  }
  // Takes the keys by value, so the shared sequence stays unchanged for the next case.
  auto then = [](std::vector<uint8_t> keys, std::initializer_list<int> more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  TourRowFlags all{};
  all.fill(1);
  TourRowFlags noTen = all;
  noTen[9] = 0;
  TourRowFlags noFirst = all;
  noFirst[0] = 0;
  // A typed digit depends on the row under the bar, not on the row it names: with only row 1
  // disabled, '7' is ignored there, yet '3' is accepted from row 2.
  const struct {
    const char* name;
    TourRowFlags enabled;
    std::vector<uint8_t> keys;
    char key;
  } cases[] = {
      {"Enter on row 1", all, Keys({13}), '1'},
      {"Enter on row 10 gives 0", all, then(tenDowns, {13}), '0'},
      {"Enter on a disabled row 10 does nothing", noTen, then(tenDowns, {13, 0, kScanUp, 13}), '9'},
      {"a digit over an enabled row is returned as typed", all, Keys({'7'}), '7'},
      {"a digit over a disabled row is ignored", noFirst, Keys({'7', 0, down, '3'}), '3'},
      {"Esc always ends", noFirst, Keys({13, 27}), 27},
      {"F1 is not a way out", all, Keys({0, kScanF1, 0, down, 13}), '2'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetViewPort(101, 51, 539, 229, true);
    for (uint8_t k : c.keys) PushKey(k);
    char key = 0;
    TourSelectionBar(key, 5, 21, 428, 1, 10, 15, RED, c.enabled);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  }
}

}  // namespace
