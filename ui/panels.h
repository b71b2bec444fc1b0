// Panels of the graphics screen: framed boxes that give back the screen they cover,
// drop shadows, labels, the free-memory label, the message strip and the message box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

// What an open box keeps in order to close itself.
struct BoxSave {
  int16_t left = 0;  // outer top-left corner of the saved rectangle
  int16_t top = 0;
  void* image = nullptr;       // screen under the box, taken from the heap budget
  unsigned imageSize = 0;      // byte size of image
  ViewPortType savedViewport;  // the caller's viewport when the box opened
};

// A solid dark-grey block put by XOR over the screen, and where it was put.
struct ShadowImage {
  void* image = nullptr;
  unsigned imageSize = 0;
  int16_t left = 0;
  int16_t top = 0;
};

// The saved screen under an overlay label.
struct LabelImage {
  void* image = nullptr;
  unsigned imageSize = 0;
  int16_t left = 0;
  int16_t top = 0;
};

// A rectangle of absolute screen coordinates.
struct ScreenRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The place of a dialog box and of its two shadow strips.
struct DialogGeometry {
  ScreenRect box;
  ScreenRect rightShadow;
  ScreenRect bottomShadow;
};

// The frame of the message box.
constexpr DialogGeometry kMessageBoxGeometry{
    {100, 200, 540, 280}, {541, 210, 551, 290}, {110, 281, 540, 290}};
// The frame shared by the number input boxes and the file-name dialogs.
constexpr DialogGeometry kInputBoxGeometry{
    {80, 120, 580, 210}, {581, 130, 591, 220}, {90, 211, 580, 220}};
// The frame of the directory question.
constexpr DialogGeometry kInputPathGeometry{
    {88, 134, 588, 224}, {589, 144, 598, 234}, {98, 225, 588, 234}};
// The frame of a file listing in the box (x1, y1)-(x2, y2).
DialogGeometry FileListGeometry(int x1, int y1, int x2, int y2);

// An open dialog: its box, its two shadows and the caller's colour and text settings.
struct DialogFrame {
  BoxSave box;
  ShadowImage right;
  ShadowImage bottom;
  int savedColor = WHITE;
  TextSettingsType savedText;
};

// Save the screen under (x1, y1)-(x2, y2), draw a double frame, fill the inside and leave
// the viewport on the inside (x1 + 2, y1 + 2)-(x2 - 2, y2 - 2).
BoxSave OpenBox(int x1, int y1, int x2, int y2, int frameColor, int fillColor);
// Remove both shadows, put the saved screen back, free it, show the free memory and give the
// caller's viewport back.
void CloseBox(BoxSave& box, ShadowImage& right, ShadowImage& bottom);
// Darken a rectangle of the visible page by XOR with dark grey.
ShadowImage ShadowOn(int x1, int y1, int x2, int y2);
// Undo a shadow by the same XOR at (x, y) and free its block.
void ShadowOff(int x, int y, ShadowImage& shadow);
// The small square with a right-pointing arrow head whose top-right corner is (x, y).
void CornerMark(int x, int y, int lineColor, int fillColor);
// A text centred at (x, y) on a bar sized to it, framed in red.
void TitleLabel(int x, int y, int font, int size, const std::string& text, int textColor,
                int fillColor);
// A label in the standard style (Small 4, yellow on blue) after saving the screen it covers.
LabelImage OverlayLabel(int x, int y, const std::string& text);
// Put the screen under an overlay label back and free the saved image.
void RemoveOverlayLabel(LabelImage& label);
// The free-memory label text for a free heap of that many bytes ("Mem:   124Kb").
std::string FreeMemoryText(long freeBytes);
// Whether the widgets show the free-memory label (off until the program switches it on).
void SetFreeMemoryLabel(bool shown);
// Redraw the free-memory label in the top-right corner when it is switched on.
void ShowFreeMemory();
// Wait up to n steps of 2 ms, returning at once when a key is waiting (not consumed).
void WaitOrKey(int16_t n);
// Clear the message strip and write one text centred in it.
void StatusLine(int font, const std::string& text, int color, int size);
// The warning box with one line of text; the key pressed, upper-cased.
char MessageBox(const std::string& text);

// Open a dialog box with its shadows and the free-memory label, remembering the caller's
// colour and text settings.
DialogFrame OpenDialog(const DialogGeometry& geometry, int frameColor, int fillColor);
// Close a dialog opened with OpenDialog and give the caller's settings back.
void CloseDialog(DialogFrame& frame);
