/*
 * Encodes 0xRRGGBB pixels through libpng as an 8-bit RGB image, one converted row at a time,
 * straight into the opened file; each failure comes back as false.
 */
#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<uint32_t>& pixels) {
  // Extra pixels are ignored, but too few would send the row loop past the end of the vector.
  // Widening before the product keeps it from overflowing int.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = &pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      // The casts keep the low eight bits, so 0x12A0FF is stored as 0x12, 0xA0, 0xFF and bits
      // above 23 are dropped.
      row[3 * x] = static_cast<png_byte>(source[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk only now, and the closing unique_ptr discards the
  // result of fclose, so the flush has to come first.
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}
