/*
 * Turns the palette indices of a rectangle into RGBA bytes, building each enlarged row once and
 * copying it for its repeats. out grows at its end, so the rectangles of several calls lie one
 * after the other.
 */
#include "platform/web/canvas_picture.h"

#include <array>
#include <cstring>

void AppendCanvasPixels(const ScreenPicture& picture, const PixelRect& rect, int prescaleX,
                        int prescaleY, std::vector<uint8_t>& out) {
  std::array<std::array<uint8_t, 4>, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = picture.palette[i];
    colours[i] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                  static_cast<uint8_t>(rgb), 0xFF};
  }
  // Bytes of one enlarged row: a width of 3 at prescaleX 2 gives 24.
  const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * prescaleX * 4;
  std::size_t at = out.size();
  out.resize(at + rowBytes * rect.height * prescaleY);
  // Nothing is clipped here, so rect must lie inside the picture.
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint8_t* source = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
    uint8_t* row = out.data() + at;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::array<uint8_t, 4>& colour = colours[source[x] & 15];
      for (int k = 0; k < prescaleX; ++k, row += 4) std::memcpy(row, colour.data(), 4);
    }
    // The other rows of the enlargement repeat the first.
    for (int k = 1; k < prescaleY; ++k) {
      std::memcpy(out.data() + at + rowBytes * k, out.data() + at, rowBytes);
    }
    at += rowBytes * prescaleY;
  }
}
