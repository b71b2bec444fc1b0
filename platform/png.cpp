// PNG files: screenshots of the visual graphics page or the text console, and RGB pictures.
#include "platform/png.h"

#include <png.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// The picture encoded by libpng into bytes; false when libpng reports an error.
bool EncodeRows(std::string& out, int width, int height, const std::vector<uint32_t>& pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = &pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<png_byte>(source[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  // Encoded whole, then stored as every save is: a failed write leaves no cut picture.
  std::string bytes;
  return EncodeRows(bytes, width, height, pixels) && StoreFile(path, bytes) == 0;
}

bool SaveScreenPng(const std::string& path) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ScreenShotPixels(pixels, width, height);
  return WriteRgbPng(path, width, height, pixels);
}
