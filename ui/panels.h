// Panels of the graphics screen: framed boxes that give back the screen they cover,
// drop shadows, labels, the free-memory label, the message strip and the message box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/heap_image.h"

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
// The frame of the message box made taller by extra pixels at the bottom.
DialogGeometry TallerMessageBoxGeometry(int extra);
// The frame shared by the number input boxes and the file-name dialogs.
constexpr DialogGeometry kInputBoxGeometry{
    {80, 120, 580, 210}, {581, 130, 591, 220}, {90, 211, 580, 220}};
// The frame of the directory question.
constexpr DialogGeometry kInputPathGeometry{
    {88, 134, 588, 224}, {589, 144, 598, 234}, {98, 225, 588, 234}};
// The frame of a file listing in the box (x1, y1)-(x2, y2).
DialogGeometry FileListGeometry(int x1, int y1, int x2, int y2);

// An open dialog: the screen under its box and its two shadow blocks, and the caller's
// viewport, colour and text settings, all given back when the dialog closes.
struct DialogFrame {
  HeapImage under;
  HeapImage rightShadow;
  HeapImage bottomShadow;
  ViewPortType savedViewport;
  int savedColor = WHITE;
  TextSettingsType savedText;

  DialogFrame() = default;
  DialogFrame(DialogFrame&&) = default;
  DialogFrame& operator=(DialogFrame&&) = default;
  // A frame must be closed with CloseDialog before it goes: else the screen under it is lost.
  ~DialogFrame();
};

// Darken a rectangle of the visible page by XOR with dark grey; the block put is returned,
// to undo the shadow with.
[[nodiscard]] HeapImage ShadowOn(int x1, int y1, int x2, int y2);
// Undo a shadow by the same XOR where it was put and free its block (nothing when empty).
void ShadowOff(HeapImage& shadow);
// The small square with a right-pointing arrow head whose top-right corner is (x, y).
void CornerMark(int x, int y, int lineColor, int fillColor);
// A text centred at (x, y) on a bar sized to it, framed in red.
void TitleLabel(int x, int y, int font, int size, const std::string& text, int textColor,
                int fillColor);
// The background of the screen frame, in light magenta on black: top row first, leftmost
// pixel in the high bit.
constexpr FillPatternType kFramePattern = {0x00, 0x7F, 0x3C, 0x18, 0x25, 0x33, 0x04, 0x01};
constexpr int kFramePatternColor = LIGHTMAGENTA;
// Where window titles stand on the frame: centred at (320, 25).
constexpr int kWindowTitleX = 320;
constexpr int kWindowTitleY = 25;
// Half the width of the band of the frame that every window title fits in.
constexpr int kWindowTitleHalfWidth = 60;
// A window title in the standard label style. The band of the frame where titles stand is
// given its background first, so that nothing of a wider title before it is left.
void WindowTitle(const std::string& text);
// A label in the standard style (Small 4, yellow on blue); the screen it covers is returned.
[[nodiscard]] HeapImage OverlayLabel(int x, int y, const std::string& text);
// Put the screen under an overlay label back and free it (nothing when empty).
void RemoveOverlayLabel(HeapImage& label);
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
// How long a message that tells an outcome stays readable before the next screen clears it
// (HoldScreen: keys typed meanwhile wait for that screen).
constexpr unsigned kMessageHeldMs = 1500;
// Clear the message strip and write a message in the 8x8 font, broken at blanks over as many
// centred lines as it needs (up to the five the strip holds).
void StatusMessage(const std::string& text, int color);
// The text in lines of at most columns characters, broken at blanks; a word longer than a
// line is split across lines, never cut off. Past maxLines lines the last one ends in "...".
std::vector<std::string> WrapText(const std::string& text, std::size_t columns,
                                  std::size_t maxLines = SIZE_MAX);
// The warning box with its text, the key pressed, upper-cased (0 for an extended key, taken
// whole). A text wider than the box is broken at blanks over more lines, the box growing
// downwards when they need the room.
char MessageBox(const std::string& text);

// Open a dialog box with its shadows and the free-memory label, remembering the caller's
// colour and text settings.
DialogFrame OpenDialog(const DialogGeometry& geometry, int frameColor, int fillColor);
// Close a dialog opened with OpenDialog and give the caller's settings back.
void CloseDialog(DialogFrame& frame);
