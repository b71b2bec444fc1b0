// PNG files: screenshots of the visual graphics page or the text console, the pictures inside
// figures, and pictures read from the bytes of a PNG file.
#include "platform/png.h"

#include <png.h>

#include <string>
#include <vector>

#include "platform/backend.h"

namespace {

// libpng hands over the file in pieces, so each one is appended; the io pointer is the string
// registered with png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A null flush callback would make libpng fall back to its own, which treats the io pointer as a
// FILE.
void NoFlush(png_structp) {}

}  // namespace

bool EncodeIndexedPng(const ScreenPicture& picture, std::string& out) {
  // The row loop reads indices without further checks, so a 640x350 picture must bring at least
  // 224000 of them.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.indices.size() <
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Each entry is 0xRRGGBB and the casts keep the low byte of each shift: 0x0055AA becomes 0, 85,
  // 170.
  std::vector<png_color> palette(picture.palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = png_color{static_cast<png_byte>(picture.palette[i] >> 16),
                           static_cast<png_byte>(picture.palette[i] >> 8),
                           static_cast<png_byte>(picture.palette[i])};
  }
  // Two pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes.
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width + 1) / 2);
  // libpng reports errors by longjmp; nothing with a destructor is created below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Bytes go after whatever out already holds, and a failure midway leaves the part written so far
  // in it.
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* source = &picture.indices[static_cast<std::size_t>(y) * picture.width];
    for (int x = 0; x < picture.width; x += 2) {
      // The left pixel takes the high four bits: indices 3 and 10 pack to 0x3A. The last byte of
      // an odd row is padded with 0.
      const int right = x + 1 < picture.width ? source[x + 1] & 15 : 0;
      row[static_cast<std::size_t>(x / 2)] = static_cast<png_byte>((source[x] & 15) << 4 | right);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteIndexedPng(const std::string& path, const ScreenPicture& picture) {
  // Encoded whole, then kept as every picture is: a failed write leaves no cut picture.
  std::string bytes;
  // StorePicture runs only when encoding succeeded.
  return EncodeIndexedPng(picture, bytes) && CurrentBackend().StorePicture(path, bytes);
}

bool SaveScreenPng(const std::string& path) {
  ScreenPicture picture;
  ShotPicture(picture);
  return WriteIndexedPng(path, picture);
}

bool DecodePngRgba(const uint8_t* data, std::size_t size, std::vector<uint8_t>& rgba, int& width,
                   int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return false;
  // The format must be set before PNG_IMAGE_SIZE, which computes from it: a 10x4 picture needs 160
  // bytes as RGBA.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows without gaps. On failure here rgba has already been resized,
  // while width and height keep their old values.
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}
