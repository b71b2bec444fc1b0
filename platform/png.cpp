// Screenshots: the visual graphics page or the text console as a PNG file.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) {
    png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<size_t>(row) * width * 3));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

void PutRgb(std::vector<uint8_t>& rgb, size_t pixel, uint32_t color) {
  rgb[pixel * 3 + 0] = static_cast<uint8_t>(color >> 16);
  rgb[pixel * 3 + 1] = static_cast<uint8_t>(color >> 8);
  rgb[pixel * 3 + 2] = static_cast<uint8_t>(color);
}

}  // namespace

bool SaveScreenPng(const std::string& path) {
  if (CurrentScreenMode() == ScreenMode::Graphics) {
    const Page& page = PageData(GetVisualPage());
    std::vector<uint8_t> rgb(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3);
    for (size_t i = 0; i < page.size(); ++i) PutRgb(rgb, i, DisplayRgb(page[i]));
    return WriteRgbPng(path, kScreenWidth, kScreenHeight, rgb);
  }
  const int width = kConsoleColumns * kGlyphWidth;
  const int height = kConsoleRows * kGlyphHeight;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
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
          PutRgb(rgb, pixel, on ? fg : bg);
        }
      }
    }
  }
  return WriteRgbPng(path, width, height, rgb);
}
