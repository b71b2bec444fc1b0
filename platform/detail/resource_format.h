// Our own file formats for the graphics driver (egavga.bgi: palette, 8x8 font, 8x16
// console glyphs) and the stroke fonts (*.chr), written by the build-time generator and
// read back by the platform. Header-only so that the generator needs no library.
//
// All numbers are little-endian.
//
// Driver file:
//   "KLDRV" 0x1A, uint16 version
//   16 x (r, g, b)               the palette
//   256 x 8 bytes                the 8x8 glyphs of code page 437, bit 7 leftmost
//   256 x 16 bytes               the 8x16 console glyphs
//
// Stroke-font file:
//   "KLCHR" 0x1A, uint16 version
//   uint8 font number (1-4), uint8 reserved
//   int16 cap height, int16 descent    font units above / below the baseline
//   uint16 scale x, uint16 scale y     pixels per font unit at size 4, times 1000
//   uint16 glyph count (256, one per code page 437 code)
//   glyph count x (uint32 first point, uint16 point count, int8 left, int8 right)
//   uint32 point count, then points as (int8 x, int8 y); y grows downwards from the
//   baseline, and (-128, -128) lifts the pen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace gfx {

constexpr char kDriverMagic[6] = {'K', 'L', 'D', 'R', 'V', 0x1A};
constexpr char kFontMagic[6] = {'K', 'L', 'C', 'H', 'R', 0x1A};
constexpr uint16_t kResourceVersion = 1;
constexpr int kGlyphCount = 256;
constexpr size_t kDriverFileSize = 8 + 16 * 3 + kGlyphCount * 8 + kGlyphCount * 16;
constexpr int8_t kPenUp = -128;

// The standard 16-colour EGA palette as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct DriverData {
  std::array<uint32_t, 16> palette{};
  std::array<uint8_t, kGlyphCount * 8> font8x8{};
  std::array<uint8_t, kGlyphCount * 16> font8x16{};
};

struct StrokePoint {
  int8_t x = 0;
  int8_t y = 0;
  bool PenUp() const { return x == kPenUp && y == kPenUp; }
};

struct StrokeGlyph {
  int8_t left = 0;   // origin of the glyph cell
  int8_t right = 0;  // end of the cell: the advance is right - left
  std::vector<StrokePoint> points;
  // Ink bounds in font units (only meaningful when hasInk).
  bool hasInk = false;
  int inkMinX = 0;
  int inkMaxX = 0;
};

struct StrokeFontData {
  int number = 0;
  int capHeight = 0;
  int descent = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  std::vector<StrokeGlyph> glyphs;
};

namespace detail {
inline uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace detail

// Whether the image starts with the driver magic and our version.
inline bool HasDriverHeader(const uint8_t* image) {
  return image != nullptr && std::memcmp(image, kDriverMagic, 6) == 0 &&
         detail::Get16(image + 6) == kResourceVersion;
}
inline bool HasFontHeader(const uint8_t* image) {
  return image != nullptr && std::memcmp(image, kFontMagic, 6) == 0 &&
         detail::Get16(image + 6) == kResourceVersion;
}

// Decode a driver image of at least kDriverFileSize bytes; nullopt when it is not one.
inline std::optional<DriverData> ParseDriver(const uint8_t* image, size_t size) {
  if (size < kDriverFileSize || !HasDriverHeader(image)) return std::nullopt;
  DriverData d;
  const uint8_t* p = image + 8;
  for (int i = 0; i < 16; ++i, p += 3) {
    d.palette[i] = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
  std::memcpy(d.font8x8.data(), p, d.font8x8.size());
  p += d.font8x8.size();
  std::memcpy(d.font8x16.data(), p, d.font8x16.size());
  return d;
}

inline std::vector<uint8_t> SerializeDriver(const DriverData& d) {
  std::vector<uint8_t> out(kDriverMagic, kDriverMagic + 6);
  detail::Put16(out, kResourceVersion);
  for (uint32_t rgb : d.palette) {
    out.push_back(static_cast<uint8_t>(rgb >> 16));
    out.push_back(static_cast<uint8_t>(rgb >> 8));
    out.push_back(static_cast<uint8_t>(rgb));
  }
  out.insert(out.end(), d.font8x8.begin(), d.font8x8.end());
  out.insert(out.end(), d.font8x16.begin(), d.font8x16.end());
  return out;
}

// Bytes of a font image before its glyph table.
constexpr size_t kFontHeaderSize = 8 + 2 + 4 + 4 + 2;

// The total size that the header and tables of a font image announce, or 0 when the
// first bytes are not a font header. Lets a caller holding only a pointer (a registered
// image) know how far it may read.
inline size_t FontImageSize(const uint8_t* image) {
  if (!HasFontHeader(image)) return 0;
  const size_t glyphs = detail::Get16(image + 18);
  const size_t tableEnd = kFontHeaderSize + glyphs * 8;
  const size_t points = detail::Get32(image + tableEnd);
  return tableEnd + 4 + points * 2;
}

// Decode a font image of size bytes; nullopt when anything is out of place.
inline std::optional<StrokeFontData> ParseFont(const uint8_t* image, size_t size) {
  if (size < kFontHeaderSize + 4 || !HasFontHeader(image)) return std::nullopt;
  StrokeFontData f;
  f.number = image[8];
  f.capHeight = static_cast<int16_t>(detail::Get16(image + 10));
  f.descent = static_cast<int16_t>(detail::Get16(image + 12));
  f.scaleX = detail::Get16(image + 14) / 1000.0;
  f.scaleY = detail::Get16(image + 16) / 1000.0;
  const size_t glyphs = detail::Get16(image + 18);
  const size_t tableEnd = kFontHeaderSize + glyphs * 8;
  if (f.number < 1 || f.number > 4 || glyphs != kGlyphCount || f.scaleX <= 0 || f.scaleY <= 0 ||
      f.capHeight < 0 || f.descent < 0 || size < tableEnd + 4) {
    return std::nullopt;
  }
  const size_t pointCount = detail::Get32(image + tableEnd);
  if (size < tableEnd + 4 + pointCount * 2) return std::nullopt;
  const uint8_t* points = image + tableEnd + 4;
  f.glyphs.resize(glyphs);
  for (size_t i = 0; i < glyphs; ++i) {
    const uint8_t* e = image + kFontHeaderSize + i * 8;
    const size_t first = detail::Get32(e);
    const size_t count = detail::Get16(e + 4);
    if (first > pointCount || count > pointCount - first) return std::nullopt;
    StrokeGlyph& g = f.glyphs[i];
    g.left = static_cast<int8_t>(e[6]);
    g.right = static_cast<int8_t>(e[7]);
    for (size_t k = 0; k < count; ++k) {
      StrokePoint pt{static_cast<int8_t>(points[(first + k) * 2]),
                     static_cast<int8_t>(points[(first + k) * 2 + 1])};
      g.points.push_back(pt);
      if (pt.PenUp()) continue;
      if (!g.hasInk) {
        g.inkMinX = g.inkMaxX = pt.x;
        g.hasInk = true;
      } else {
        g.inkMinX = pt.x < g.inkMinX ? pt.x : g.inkMinX;
        g.inkMaxX = pt.x > g.inkMaxX ? pt.x : g.inkMaxX;
      }
    }
  }
  return f;
}

inline std::vector<uint8_t> SerializeFont(const StrokeFontData& f) {
  std::vector<uint8_t> out(kFontMagic, kFontMagic + 6);
  detail::Put16(out, kResourceVersion);
  out.push_back(static_cast<uint8_t>(f.number));
  out.push_back(0);
  detail::Put16(out, static_cast<uint16_t>(f.capHeight));
  detail::Put16(out, static_cast<uint16_t>(f.descent));
  detail::Put16(out, static_cast<uint16_t>(f.scaleX * 1000.0 + 0.5));
  detail::Put16(out, static_cast<uint16_t>(f.scaleY * 1000.0 + 0.5));
  detail::Put16(out, static_cast<uint16_t>(f.glyphs.size()));
  uint32_t first = 0;
  for (const StrokeGlyph& g : f.glyphs) {
    detail::Put32(out, first);
    detail::Put16(out, static_cast<uint16_t>(g.points.size()));
    out.push_back(static_cast<uint8_t>(g.left));
    out.push_back(static_cast<uint8_t>(g.right));
    first += static_cast<uint32_t>(g.points.size());
  }
  detail::Put32(out, first);
  for (const StrokeGlyph& g : f.glyphs) {
    for (const StrokePoint& p : g.points) {
      out.push_back(static_cast<uint8_t>(p.x));
      out.push_back(static_cast<uint8_t>(p.y));
    }
  }
  return out;
}

}  // namespace gfx
