#include "ui/panels.h"

#include <algorithm>
#include <cassert>

#include "platform/console.h"
#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "ui/detail/settings.h"
#include "ui/help.h"

using namespace ui_detail;

namespace {

// The program's choice, read from its settings file at start-up.
bool freeMemoryLabelShown = false;

}  // namespace

DialogGeometry FileListGeometry(int x1, int y1, int x2, int y2) {
  return DialogGeometry{
      {x1, y1, x2, y2}, {x2 + 1, y1 + 10, x2 + 10, y2 + 10}, {x1 + 10, y2 + 1, x2, y2 + 10}};
}

namespace {

// Save the screen under (x1, y1)-(x2, y2), draw a double frame, fill the inside and leave
// the viewport on the inside (x1 + 2, y1 + 2)-(x2 - 2, y2 - 2).
HeapImage OpenBox(int x1, int y1, int x2, int y2, int frameColor, int fillColor) {
  const SavedFill fill;
  const SavedColour colour;
  SetFillStyle(SOLID_FILL, fillColor);
  FullScreenViewport();
  HeapImage under(x1, y1, x2, y2);

  SetColor(frameColor);
  Rectangle(x1, y1, x2, y2);
  Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);

  SetViewPort(x1 + 2, y1 + 2, x2 - 2, y2 - 2, true);
  ClearViewPort();
  Bar(0, 0, x2 - x1 - 2, y2 - y1 - 2);
  return under;
}

}  // namespace

HeapImage ShadowOn(int x1, int y1, int x2, int y2) {
  const SavedColour colour;
  const SavedViewPort viewport;
  const SavedFill fill;
  FullScreenViewport();

  // The block is built where nobody sees it, so the shadow appears in one step.
  SetActivePage(1);
  ClearDevice();
  SetFillStyle(SOLID_FILL, DARKGRAY);
  Bar(x1, y1, x2, y2);
  HeapImage shadow(x1, y1, x2, y2);
  ClearDevice();
  SetActivePage(0);  // the widgets draw on the shown page
  FullScreenViewport();
  shadow.PutBack(XOR_PUT);
  return shadow;
}

void ShadowOff(HeapImage& shadow) {
  if (!shadow.Held()) return;
  shadow.PutBack(XOR_PUT);
  shadow.Release();
}

DialogFrame::~DialogFrame() {
  assert(!under.Held() && "a dialog frame was dropped without CloseDialog");
}

DialogFrame OpenDialog(const DialogGeometry& geometry, int frameColor, int fillColor) {
  DialogFrame frame;
  frame.savedColor = GetColor();
  GetTextSettings(frame.savedText);
  GetViewSettings(frame.savedViewport);
  const ScreenRect& b = geometry.box;
  frame.under = OpenBox(b.x1, b.y1, b.x2, b.y2, frameColor, fillColor);
  const ScreenRect& r = geometry.rightShadow;
  frame.rightShadow = ShadowOn(r.x1, r.y1, r.x2, r.y2);
  const ScreenRect& d = geometry.bottomShadow;
  frame.bottomShadow = ShadowOn(d.x1, d.y1, d.x2, d.y2);
  ShowFreeMemory();
  return frame;
}

void CloseDialog(DialogFrame& frame) {
  FullScreenViewport();
  // The saved screen does not hold the shadows, so they go first.
  ShadowOff(frame.rightShadow);
  ShadowOff(frame.bottomShadow);
  if (frame.under.Held()) {
    frame.under.PutBack(COPY_PUT);
    frame.under.Release();
  }
  ShowFreeMemory();
  RestoreViewSettings(frame.savedViewport);
  SetColor(frame.savedColor);
  RestoreTextSettings(frame.savedText);
}

void CornerMark(int x, int y, int lineColor, int fillColor) {
  const SavedViewPort viewport;
  const SavedFill fill;
  const SavedColour colour;

  SetViewPort(x - 22, y, x, y + 20, true);
  SetFillStyle(SOLID_FILL, fillColor);
  Bar(0, 0, 22, 20);
  SetColor(lineColor);
  Rectangle(1, 1, 21, 19);
  Line(5, 5, 15, 10);
  Line(15, 10, 5, 15);
  Line(5, 15, 5, 5);
  SetFillStyle(SOLID_FILL, lineColor);
  FloodFill(7, 7, lineColor);
}

void TitleLabel(int x, int y, int font, int size, const std::string& text, int textColor,
                int fillColor) {
  const SavedColour colour;
  const SavedFill fill;
  const SavedViewPort viewport;
  const SavedTextSettings textSettings;
  FullScreenViewport();

  SetTextStyle(font, HORIZ_DIR, size);
  SetFillStyle(SOLID_FILL, fillColor);
  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  const int w = TextWidth(text) + 4;
  const int h = TextHeight(text) + 2;
  Bar(x - w / 2, y - h / 2, x + w / 2, y + h / 2 + 1);
  SetColor(RED);
  Rectangle(x - w / 2 - 1, y - h / 2 - 1, x + w / 2 + 1, y + h / 2 + 2);
  SetColor(textColor);
  OutTextXY(x, y, text);
}

void WindowTitle(const std::string& text) {
  {
    const SavedFill fill;
    const SavedViewPort viewport;
    const SavedTextSettings textSettings;
    FullScreenViewport();
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    // The label's rectangle, red frame included, as TitleLabel draws it.
    const int halfHeight = (TextHeight(text) + 2) / 2;
    assert((TextWidth(text) + 4) / 2 + 1 <= kWindowTitleHalfWidth && "a title wider than the band");
    SetFillPattern(kFramePattern, kFramePatternColor);
    Bar(kWindowTitleX - kWindowTitleHalfWidth, kWindowTitleY - halfHeight - 1,
        kWindowTitleX + kWindowTitleHalfWidth, kWindowTitleY + halfHeight + 2);
  }
  TitleLabel(kWindowTitleX, kWindowTitleY, SMALL_FONT, 4, text, YELLOW, BLUE);
}

HeapImage OverlayLabel(int x, int y, const std::string& text) {
  const SavedTextSettings textSettings;
  const SavedViewPort viewport;
  FullScreenViewport();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  const int w = TextWidth(text) + 4;
  const int h = TextHeight(text) + 2;
  HeapImage under(x - w / 2 - 1, y - h / 2 - 1, x + w / 2 + 1, y + h / 2 + 2);
  TitleLabel(x, y, SMALL_FONT, 4, text, YELLOW, BLUE);
  return under;
}

void RemoveOverlayLabel(HeapImage& label) {
  if (!label.Held()) return;
  const SavedViewPort viewport;
  FullScreenViewport();
  label.PutBack(COPY_PUT);
  label.Release();
}

std::string FreeMemoryText(long freeBytes) {
  const int32_t kilobytes = static_cast<int32_t>(freeBytes / 1024);
  std::string digits = std::to_string(kilobytes);
  // Right-aligned in five characters, but never glued to the colon.
  const int blanks = std::max(1, 5 - static_cast<int>(digits.size()));
  return "Mem: " + std::string(blanks, ' ') + digits + "Kb";
}

void SetFreeMemoryLabel(bool shown) {
  freeMemoryLabelShown = shown;
}

void ShowFreeMemory() {
  if (!freeMemoryLabelShown) return;
  const SavedViewPort viewport;
  FullScreenViewport();
  TitleLabel(595, 15, SMALL_FONT, 4, FreeMemoryText(MemAvail()), YELLOW, BLUE);
}

void WaitOrKey(int16_t n) {
  for (int16_t i = 0; i < n && !KeyPressed(); ++i) Delay(2);
}

namespace {

// Clear the message strip and write into it in the colour, centred in the font, giving the
// caller's settings back afterwards.
template <typename WriteFn>
void WriteInStrip(int font, int size, int color, WriteFn write) {
  const SavedTextSettings textSettings;
  const SavedViewPort viewport;
  const SavedColour colour;
  SetViewPort(81, 281, 559, 329, true);
  ClearViewPort();
  SetColor(color);
  SetTextStyle(font, HORIZ_DIR, size);
  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  write();
}

}  // namespace

void StatusLine(int font, const std::string& text, int color, int size) {
  WriteInStrip(font, size, color, [&text] { OutTextXY(240, 20, text); });
}

std::vector<std::string> WrapText(const std::string& text, std::size_t columns,
                                  std::size_t maxLines) {
  std::vector<std::string> lines;
  if (columns == 0) return lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    // A word too long for any line fills lines of its own.
    while (word.size() > columns) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, columns));
      word.erase(0, columns);
    }
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= columns) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  if (lines.size() > maxLines && maxLines > 0) {
    lines.resize(maxLines);
    std::string& last = lines.back();
    last = last.substr(0, columns > 3 ? columns - 3 : 0) + "...";
  }
  return lines;
}

namespace {

// Columns of the 8x8 font that fit across the message strip and across the message box.
constexpr std::size_t kStripColumns = 59;
constexpr std::size_t kMessageBoxColumns = 54;
constexpr std::size_t kStripLines = 5;
// Baseline step between the lines of a message; one pixel less when the strip is full.
constexpr int kMessageLineStep = 10;

}  // namespace

void StatusMessage(const std::string& text, int color) {
  const std::vector<std::string> lines = WrapText(text, kStripColumns, kStripLines);
  // Centred where the one-line strip text stands, five lines a pixel closer to fit.
  const int count = static_cast<int>(lines.size());
  const bool full = lines.size() == kStripLines;
  const int step = full ? kMessageLineStep - 1 : kMessageLineStep;
  const int middle = full ? 24 : 20;
  WriteInStrip(DEFAULT_FONT, 1, color, [&] {
    for (int i = 0; i < count; ++i) {
      OutTextXY(240, middle + (2 * i - (count - 1)) * step / 2, lines[static_cast<std::size_t>(i)]);
    }
  });
}

DialogGeometry TallerMessageBoxGeometry(int extra) {
  DialogGeometry g = kMessageBoxGeometry;
  g.box.y2 += extra;
  g.rightShadow.y2 += extra;
  g.bottomShadow.y1 += extra;
  g.bottomShadow.y2 += extra;
  return g;
}

char MessageBox(const std::string& text) {
  const SavedFill fill;
  // A text that fits stays one line at its place; a longer one gets the lines it needs below
  // the sign (eight lines reach the bottom of the screen).
  constexpr std::size_t kMostLines = 8;
  std::vector<std::string> lines{text};
  if (text.size() > kMessageBoxColumns) lines = WrapText(text, kMessageBoxColumns, kMostLines);
  // From three lines on, the first stands a few pixels clear of the sign and the box grows
  // to hold the last.
  constexpr int kFirstOfMany = 56;
  const int count = static_cast<int>(lines.size());
  const int extra = count >= 3 ? kFirstOfMany + kMessageLineStep * (count - 1) + 4 - 76 : 0;
  DialogFrame frame = OpenDialog(TallerMessageBoxGeometry(extra), WHITE, LIGHTRED);

  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  // Each ellipse is outlined in its own colour, so the sign looks the same whatever
  // colour the caller had set.
  SetFillStyle(SOLID_FILL, BLUE);
  SetColor(BLUE);
  FillEllipse(50, 23, 34, 25);
  SetFillStyle(SOLID_FILL, WHITE);
  SetColor(WHITE);
  FillEllipse(50, 23, 29, 21);
  SetFillStyle(SOLID_FILL, BLUE);
  SetColor(BLUE);
  FillEllipse(50, 18, 6, 12);
  FillEllipse(50, 38, 4, 3);

  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  SetColor(WHITE);
  OutTextXY(220, 18, "Errore di I/O");
  CornerMark(539, 201, BLUE, WHITE);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetColor(WHITE);
  if (lines.size() == 1) {
    OutTextXY(220, 65, lines.front());
  } else {
    const int first = count == 2 ? 60 : kFirstOfMany;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      OutTextXY(220, first + kMessageLineStep * static_cast<int>(i), lines[i]);
    }
  }

  const char key = ReadOneKey();

  CloseDialog(frame);
  return key;
}
