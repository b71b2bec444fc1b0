// The picture the screen shows, as palette indices: the visual graphics page (640x350) or
// the text console (640x400, 80x25 cells of 8x16 glyphs). Every backend presents it, and
// compares it with the one it presented last so that it shows only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"

constexpr int kConsolePixelWidth = kConsoleColumns * 8;
constexpr int kConsolePixelHeight = kConsoleRows * 16;

struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;        // row-major, 0..15
  std::array<uint32_t, 16> palette{};  // the colour (0xRRGGBB) of each index
};

// A rectangle of pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// A graphics page as the display shows it (index 0 in the background colour the program chose).
void GraphicsPicture(const Page& page, ScreenPicture& out);
// The console cells (row-major, 80x25) in the text palette, with the underline cursor at the
// 1-based cell (cursorX, cursorY) (none when cursorX is 0) and blinking characters shown when
// blinkOn.
void ConsolePicture(const ConsoleCell* cells, int cursorX, int cursorY, bool blinkOn,
                    ScreenPicture& out);
// What the screen shows now in that mode; the console's cursor and blinking characters as in
// the given blink phase.
void CurrentPicture(ScreenMode mode, bool blinkOn, ScreenPicture& out);
// What a screenshot shows: the visual page in graphics mode, else the console without its
// cursor and with its blinking characters shown.
void ShotPicture(ScreenPicture& out);

// A short note over the picture's bottom-right corner, where the window tells its own state
// (a recording, a file saved): the text (code page 437) in the 8x8 font in colour, on a ground
// of index 0 two pixels wider all round. Nothing of it is ever part of the screen itself.
void StampCornerNote(ScreenPicture& picture, const std::string& text, uint8_t colour);
// The rectangles that cover every pixel in which two pictures differ: few and tight enough
// to copy only those, nothing when they are the same, the whole picture when their sizes or
// palettes differ.
std::vector<PixelRect> ChangedRects(const ScreenPicture& before, const ScreenPicture& after);
