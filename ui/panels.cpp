#include "ui/panels.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/heap.h"
#include "ui/detail/settings.h"

using namespace ui_detail;

namespace {

// The program's choice, read from its settings file at start-up.
bool freeMemoryLabelShown = false;

}  // namespace

DialogGeometry FileListGeometry(int x1, int y1, int x2, int y2) {
  return DialogGeometry{
      {x1, y1, x2, y2}, {x2 + 1, y1 + 10, x2 + 10, y2 + 10}, {x1 + 10, y2 + 1, x2, y2 + 10}};
}

BoxSave OpenBox(int x1, int y1, int x2, int y2, int frameColor, int fillColor) {
  const SavedFill fill = SaveFill();
  const int color = GetColor();
  SetFillStyle(SOLID_FILL, fillColor);

  BoxSave box;
  GetViewSettings(box.savedViewport);
  FullScreenViewport();

  box.left = static_cast<int16_t>(x1);
  box.top = static_cast<int16_t>(y1);
  box.imageSize = ImageSize(x1, y1, x2, y2);
  box.image = GetMem(box.imageSize);
  GetImage(x1, y1, x2, y2, box.image);

  SetColor(frameColor);
  Rectangle(x1, y1, x2, y2);
  Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);

  SetViewPort(x1 + 2, y1 + 2, x2 - 2, y2 - 2, true);
  ClearViewPort();
  Bar(0, 0, x2 - x1 - 2, y2 - y1 - 2);

  SetColor(color);
  RestoreFill(fill);
  return box;
}

ShadowImage ShadowOn(int x1, int y1, int x2, int y2) {
  const int color = GetColor();
  const ViewPortType viewport = SaveViewport();
  const SavedFill fill = SaveFill();
  FullScreenViewport();

  // The block is built where nobody sees it, so the shadow appears in one step.
  SetActivePage(1);
  ClearDevice();
  SetFillStyle(SOLID_FILL, DARKGRAY);
  Bar(x1, y1, x2, y2);
  ShadowImage shadow;
  shadow.imageSize = ImageSize(x1, y1, x2, y2);
  shadow.image = GetMem(shadow.imageSize);
  GetImage(x1, y1, x2, y2, shadow.image);
  ClearDevice();
  SetActivePage(0);  // the widgets draw on the shown page
  FullScreenViewport();

  shadow.left = static_cast<int16_t>(x1);
  shadow.top = static_cast<int16_t>(y1);
  PutImage(x1, y1, shadow.image, XOR_PUT);

  RestoreFill(fill);
  RestoreViewSettings(viewport);
  SetColor(color);
  return shadow;
}

void ShadowOff(int x, int y, ShadowImage& shadow) {
  if (shadow.image == nullptr) return;
  PutImage(x, y, shadow.image, XOR_PUT);
  FreeMem(shadow.image, shadow.imageSize);
  shadow.image = nullptr;
  shadow.imageSize = 0;
}

void CloseBox(BoxSave& box, ShadowImage& right, ShadowImage& bottom) {
  FullScreenViewport();
  // The saved image does not hold the shadows, so they go first.
  ShadowOff(right.left, right.top, right);
  ShadowOff(bottom.left, bottom.top, bottom);
  if (box.image != nullptr) {
    PutImage(box.left, box.top, box.image, COPY_PUT);
    FreeMem(box.image, box.imageSize);
    box.image = nullptr;
    box.imageSize = 0;
  }
  ShowFreeMemory();
  RestoreViewSettings(box.savedViewport);
}

DialogFrame OpenDialog(const DialogGeometry& geometry, int frameColor, int fillColor) {
  DialogFrame frame;
  frame.savedColor = GetColor();
  frame.savedText = SaveText();
  const ScreenRect& b = geometry.box;
  frame.box = OpenBox(b.x1, b.y1, b.x2, b.y2, frameColor, fillColor);
  const ScreenRect& r = geometry.rightShadow;
  frame.right = ShadowOn(r.x1, r.y1, r.x2, r.y2);
  const ScreenRect& d = geometry.bottomShadow;
  frame.bottom = ShadowOn(d.x1, d.y1, d.x2, d.y2);
  ShowFreeMemory();
  return frame;
}

void CloseDialog(DialogFrame& frame) {
  CloseBox(frame.box, frame.right, frame.bottom);
  SetColor(frame.savedColor);
  RestoreTextSettings(frame.savedText);
}

void CornerMark(int x, int y, int lineColor, int fillColor) {
  const ViewPortType viewport = SaveViewport();
  const SavedFill fill = SaveFill();
  const int color = GetColor();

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

  RestoreViewSettings(viewport);
  RestoreFill(fill);
  SetColor(color);
}

void TitleLabel(int x, int y, int font, int size, const std::string& text, int textColor,
                int fillColor) {
  const int color = GetColor();
  const SavedFill fill = SaveFill();
  const ViewPortType viewport = SaveViewport();
  const TextSettingsType textSettings = SaveText();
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

  RestoreViewSettings(viewport);
  RestoreTextSettings(textSettings);
  RestoreFill(fill);
  SetColor(color);
}

LabelImage OverlayLabel(int x, int y, const std::string& text) {
  const TextSettingsType textSettings = SaveText();
  const ViewPortType viewport = SaveViewport();
  FullScreenViewport();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  const int w = TextWidth(text) + 4;
  const int h = TextHeight(text) + 2;
  LabelImage label;
  label.left = static_cast<int16_t>(x - w / 2 - 1);
  label.top = static_cast<int16_t>(y - h / 2 - 1);
  const int x2 = x + w / 2 + 1;
  const int y2 = y + h / 2 + 2;
  label.imageSize = ImageSize(label.left, label.top, x2, y2);
  label.image = GetMem(label.imageSize);
  GetImage(label.left, label.top, x2, y2, label.image);
  TitleLabel(x, y, SMALL_FONT, 4, text, YELLOW, BLUE);
  RestoreViewSettings(viewport);
  RestoreTextSettings(textSettings);
  return label;
}

void RemoveOverlayLabel(LabelImage& label) {
  if (label.image == nullptr) return;
  const ViewPortType viewport = SaveViewport();
  FullScreenViewport();
  PutImage(label.left, label.top, label.image, COPY_PUT);
  FreeMem(label.image, label.imageSize);
  label.image = nullptr;
  label.imageSize = 0;
  RestoreViewSettings(viewport);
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
  const ViewPortType viewport = SaveViewport();
  FullScreenViewport();
  TitleLabel(595, 15, SMALL_FONT, 4, FreeMemoryText(MemAvail()), YELLOW, BLUE);
  RestoreViewSettings(viewport);
}

void WaitOrKey(int16_t n) {
  for (int16_t i = 0; i < n && !KeyPressed(); ++i) Delay(2);
}

void StatusLine(int font, const std::string& text, int color, int size) {
  const TextSettingsType textSettings = SaveText();
  const ViewPortType viewport = SaveViewport();
  const int oldColor = GetColor();
  SetViewPort(81, 281, 559, 329, true);
  ClearViewPort();
  SetColor(color);
  SetTextStyle(font, HORIZ_DIR, size);
  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  OutTextXY(240, 20, text);
  SetColor(oldColor);
  RestoreTextSettings(textSettings);
  RestoreViewSettings(viewport);
}

char MessageBox(const std::string& text) {
  const SavedFill fill = SaveFill();
  DialogFrame frame = OpenDialog(kMessageBoxGeometry, WHITE, LIGHTRED);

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
  OutTextXY(220, 65, text);

  const char key = UpKey(ReadKey());

  CloseDialog(frame);
  RestoreFill(fill);
  return key;
}
