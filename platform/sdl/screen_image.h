// The emulated screen as RGB pixels: the graphics page at 640x350 or the text console
// at 640x400 (80x25 cells of 8x16 glyphs).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"

constexpr int kConsolePixelWidth = kConsoleColumns * 8;
constexpr int kConsolePixelHeight = kConsoleRows * 16;

// The pixels (0xRRGGBB) of a graphics page in the EGA palette, kScreenWidth x kScreenHeight.
void GraphicsPageRgb(const Page& page, std::vector<uint32_t>& out);
// The pixels of the console cells (row-major, 80x25), with the cursor drawn at the 1-based
// cell (cursorX, cursorY) and blinking characters shown when blinkOn.
void ConsoleRgb(const ConsoleCell* cells, int cursorX, int cursorY, bool blinkOn,
                std::vector<uint32_t>& out);
