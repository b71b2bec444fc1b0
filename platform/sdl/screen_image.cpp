#include "platform/sdl/screen_image.h"

#include <array>

#include "platform/fonts.h"

namespace {

// The console's colours are the fixed text palette; the graphics screen shows pixel value 0
// in the background colour the program chose.
std::array<uint32_t, 16> Palette(bool graphics) {
  std::array<uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = (graphics ? DisplayRgb(i) : PaletteRgb(i)) & 0xFFFFFFu;
  return rgb;
}

}  // namespace

void GraphicsPageRgb(const Page& page, std::vector<uint32_t>& out) {
  const auto rgb = Palette(true);
  out.resize(page.size());
  for (std::size_t i = 0; i < page.size(); ++i) out[i] = rgb[page[i] & 15];
}

void ConsoleRgb(const ConsoleCell* cells, int cursorX, int cursorY, bool blinkOn,
                std::vector<uint32_t>& out) {
  const auto rgb = Palette(false);
  out.assign(static_cast<std::size_t>(kConsolePixelWidth) * kConsolePixelHeight, rgb[0]);
  for (int row = 0; row < kConsoleRows; ++row) {
    for (int column = 0; column < kConsoleColumns; ++column) {
      const ConsoleCell& cell = cells[row * kConsoleColumns + column];
      // Text attributes as on the PC: low nibble foreground, three bits of background,
      // and the top bit makes the character blink.
      const uint32_t fg = rgb[cell.attr & 15];
      const uint32_t bg = rgb[(cell.attr >> 4) & 7];
      const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
      const uint8_t* glyph = ConsoleGlyph8x16(cell.ch);
      const bool cursorHere = blinkOn && column + 1 == cursorX && row + 1 == cursorY;
      for (int gy = 0; gy < 16; ++gy) {
        uint8_t bits = (hidden || glyph == nullptr) ? 0 : glyph[gy];
        // The cursor is the underline of the PC text mode: the two bottom scan lines.
        if (cursorHere && gy >= 14) bits = 0xFF;
        uint32_t* line =
            &out[static_cast<std::size_t>(row * 16 + gy) * kConsolePixelWidth + column * 8];
        for (int gx = 0; gx < 8; ++gx) line[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
}
