#include "ui/selectionbar.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap_image.h"
#include "platform/saved_settings.h"
#include "ui/detail/settings.h"
#include "ui/help.h"

using namespace ui_detail;

namespace {

// A solid block in the bar colour, put by XOR over the highlighted row.
class Highlight {
 public:
  // The caller's fill comes back when the highlight goes.
  Highlight(int x, int y, int width, int spacing, int color) : x_(x), y_(y) {
    SetFillStyle(SOLID_FILL, color);
    const int th = TextHeight("H");
    pitch_ = spacing / 2 + th;

    // Built on the scratch page, so only the finished highlight is ever seen.
    const SavedViewPort viewport;
    SetActivePage(1);
    ClearDevice();
    FullScreenViewport();
    ::Bar(0, 0, width, th);
    image_ = HeapImage(0, 0, width, th);
    ClearDevice();
    SetActivePage(0);  // the widgets draw on the shown page
  }
  Highlight(const Highlight&) = delete;
  Highlight& operator=(const Highlight&) = delete;

  // Highlight row r, or remove its highlight when it is on.
  void Toggle(int row) const { image_.PutAt(x_, y_ + pitch_ * (row - 1), XOR_PUT); }

  // Move the highlight from row to the row above or below after an 'H' or 'P'.
  void Move(char key, int& row, int firstRow, int lastRow) const {
    if (key == 'H' && firstRow < row) {
      Toggle(row);
      --row;
      Toggle(row);
    } else if (key == 'P' && row < lastRow) {
      Toggle(row);
      ++row;
      Toggle(row);
    }
  }

 private:
  int x_, y_;
  int pitch_ = 0;
  // Made before the body runs and put back after the image is given back.
  SavedFill fill_;
  HeapImage image_;
};

bool IsDigit(char key) {
  return key >= '0' && key <= '9';
}

}  // namespace

void SelectionBar(char& key, int x, int y, int width, int firstRow, int lastRow, int spacing,
                  int color) {
  const Highlight bar(x, y, width, spacing, color);
  int row = 1;
  bar.Toggle(row);
  do {
    // Of the extended keys the arrows move the bar and F1 and Alt-X end the choice; the
    // others mean nothing here.
    key = ReadOneKey({kScanUp, kScanDown, kScanF1, kScanAltX});
    bar.Move(key, row, firstRow, lastRow);
  } while (key != kKeyEnter && key != kKeyEsc && key != kScanAltX && key != kScanF1);
  if (key == kKeyEnter) key = static_cast<char>('0' + row);
}

void TourSelectionBar(char& key, int x, int y, int width, int firstRow, int lastRow, int spacing,
                      int color, const TourRowFlags& enabled) {
  const Highlight bar(x, y, width, spacing, color);
  int row = 1;
  bar.Toggle(row);
  while (true) {
    key = ReadOneKey({kScanUp, kScanDown});
    bar.Move(key, row, firstRow, lastRow);
    if (key == kKeyEsc) break;
    const bool available = row >= 1 && row <= 10 && enabled[row - 1] != 0;
    if ((IsDigit(key) || key == kKeyEnter) && available) break;
  }
  if (!IsDigit(key) && key != kKeyEsc) key = row < 10 ? static_cast<char>('0' + row) : '0';
}
