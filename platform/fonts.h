// The glyph data behind the text of the screen and the console.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

// The file names of the graphics resources in a driver directory: the driver (palette, 8x8
// font, console glyphs), then the stroke fonts 1 (triplex) to 4 (gothic). The build reads the
// names from here too (fonts/fonts.cmake), so they stay plain literals in this order.
inline constexpr std::array<const char*, 5> kGraphicsFileNames = {
    "egavga.bgi", "trip.chr", "litt.chr", "sans.chr", "goth.chr"};
// The driver's file name.
inline constexpr const char* kDriverFileName = kGraphicsFileNames[0];
// The file name of stroke font 1-4.
constexpr const char* FontFileName(int font) {
  assert(font >= 1 && font <= 4 && "FontFileName of a font that has no file");
  return kGraphicsFileNames[font];
}

// The 16 rows of the 8x16 console glyph of a code page 437 character (bit 7 leftmost).
const uint8_t* ConsoleGlyph8x16(uint8_t code);
// The 8 rows of the 8x8 glyph of a code page 437 character (bit 7 leftmost).
const uint8_t* BitmapGlyph8x8(uint8_t code);

// The file image of our driver file egavga.bgi (palette and 8x8 font), built into kinelab.
const uint8_t* BuiltInDriverImage();
// The file image of a stroke-font file built into kinelab: font 1 trip.chr, 2 litt.chr,
// 3 sans.chr, 4 goth.chr; nullptr for any other number.
const uint8_t* BuiltInFontImage(int font);
