// The screen as the screenshots show it: the visual graphics page in the EGA palette, or the
// text console drawn with its 8x16 glyphs.
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/png.h"

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

}  // namespace

void ScreenShotPixels(std::vector<uint32_t>& rgb, int& width, int& height) {
  if (CurrentScreenMode() == ScreenMode::Graphics) {
    const Page& page = PageData(GetVisualPage());
    width = kScreenWidth;
    height = kScreenHeight;
    rgb.assign(static_cast<size_t>(width) * height, 0);
    for (size_t i = 0; i < page.size(); ++i) rgb[i] = DisplayRgb(page[i]);
    return;
  }
  width = kConsoleColumns * kGlyphWidth;
  height = kConsoleRows * kGlyphHeight;
  rgb.assign(static_cast<size_t>(width) * height, 0);
  const ConsoleCell* cells = ConsoleCells();
  for (int row = 0; row < kConsoleRows; ++row) {
    for (int col = 0; col < kConsoleColumns; ++col) {
      const ConsoleCell& cell = cells[row * kConsoleColumns + col];
      const uint8_t* glyph = ConsoleGlyph8x16(cell.ch);
      uint32_t fg = PaletteRgb(cell.attr & 0x0F);
      uint32_t bg = PaletteRgb((cell.attr >> 4) & 0x07);
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (int gx = 0; gx < kGlyphWidth; ++gx) {
          bool on = glyph != nullptr && (glyph[gy] & (0x80 >> gx)) != 0;
          size_t pixel =
              static_cast<size_t>(row * kGlyphHeight + gy) * width + col * kGlyphWidth + gx;
          rgb[pixel] = on ? fg : bg;
        }
      }
    }
  }
}
