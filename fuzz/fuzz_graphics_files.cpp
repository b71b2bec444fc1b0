// The driver and stroke-font files of kinelabd and kineintro, on any bytes: the graphics
// start from a folder in which one of the five files is the fuzz input and the others are
// ours. A driver or a font is taken exactly when its decoder accepts it, a decoded file
// encodes and decodes to the same data, and the text of a fuzzed driver or font is measured
// and drawn at any size and justification without reading or writing outside what it owns.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/detail/resource_format.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace {

const char* const kDirectory = "grafica";

std::string BuiltInDriverBytes() {
  return std::string(reinterpret_cast<const char*>(BuiltInDriverImage()), gfx::kDriverFileSize);
}

std::string BuiltInFontBytes(int font) {
  const uint8_t* image = BuiltInFontImage(font);
  return std::string(reinterpret_cast<const char*>(image), gfx::FontImageSize(image));
}

std::string OurFile(int which) {
  return which == 0 ? BuiltInDriverBytes() : BuiltInFontBytes(which);
}

std::string PathOf(int which) {
  return std::string(kDirectory) + "/" + kGraphicsFileNames[which];
}

bool SameFont(const gfx::StrokeFontData& a, const gfx::StrokeFontData& b) {
  if (a.number != b.number || a.capHeight != b.capHeight || a.descent != b.descent ||
      a.scaleX != b.scaleX || a.scaleY != b.scaleY || a.glyphs.size() != b.glyphs.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
    const gfx::StrokeGlyph& x = a.glyphs[i];
    const gfx::StrokeGlyph& y = b.glyphs[i];
    if (x.left != y.left || x.right != y.right || x.points.size() != y.points.size()) return false;
    for (std::size_t k = 0; k < x.points.size(); ++k) {
      if (x.points[k].x != y.points[k].x || x.points[k].y != y.points[k].y) return false;
    }
  }
  return true;
}

// Every code page 437 character once, and a blank at each end.
std::string AllCharacters() {
  std::string text = " ";
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  return text + " ";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  std::filesystem::create_directory(kDirectory);
  for (int which = 0; which < 5; ++which) fuzz_support::WriteFile(PathOf(which), OurFile(which));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int which = input.ConsumeIntegralInRange<int>(0, 4);
  const int textSize = input.ConsumeIntegralInRange<int>(1, 10);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());

  // The decoders on their own: what they accept survives a round trip through the encoder.
  const auto driver = gfx::ParseDriver(image, bytes.size());
  if (driver) {
    const std::vector<uint8_t> again = gfx::SerializeDriver(*driver);
    FUZZ_CHECK(again.size() == gfx::kDriverFileSize, "an encoded driver has the wrong size");
    FUZZ_CHECK(std::memcmp(again.data(), image, again.size()) == 0,
               "a driver does not encode back to its own bytes");
  }
  const auto font = gfx::ParseFont(image, bytes.size());
  if (font) {
    FUZZ_CHECK(font->number >= 1 && font->number <= 4, "a font numbered outside 1-4");
    FUZZ_CHECK(font->glyphs.size() == 256, "a font without a glyph for every character");
    const std::vector<uint8_t> encoded = gfx::SerializeFont(*font);
    FUZZ_CHECK(gfx::FontImageSize(encoded.data()) == encoded.size(),
               "an encoded font announces another size");
    const auto again = gfx::ParseFont(encoded.data(), encoded.size());
    FUZZ_CHECK(again && SameFont(*font, *again), "a font does not decode to what was encoded");
  }

  // The same bytes as a file of the graphics folder, in place of ours until the run ends.
  fuzz_support::WriteFile(PathOf(which), bytes);
  ResetGraphicsForTests();
  int graphDriver = VGA;
  int mode = VGAMED;
  InitGraph(graphDriver, mode, kDirectory);
  const int started = GraphResult();
  if (which == 0) {
    FUZZ_CHECK((started == grOk) == driver.has_value(),
               "the graphics start with a driver the decoder refuses, or the other way");
  } else {
    FUZZ_CHECK(started == grOk, "our own driver does not start the graphics");
  }
  if (started == grOk) {
    // The fuzzed file's own text: the driver's 8x8 glyphs, or the fuzzed stroke font.
    const int f = which == 0 ? DEFAULT_FONT : which;
    SetTextStyle(f, HORIZ_DIR, textSize);
    const bool taken = GraphResult() == grOk;
    TextSettingsType settings;
    GetTextSettings(settings);
    if (which != 0) {
      // A font file is taken when it decodes as the font its name promises.
      FUZZ_CHECK(taken == (font.has_value() && font->number == f),
                 "font " + std::to_string(f) + " taken against its decoder");
    }
    FUZZ_CHECK(settings.font == (taken ? f : DEFAULT_FONT), "a refused font stays in use");
    const std::string text = AllCharacters();
    FUZZ_CHECK(TextWidth(text) >= 0 && TextHeight(text) >= 0, "a text of negative size");
    SetTextJustify(textSize % 3, BOTTOM_TEXT);
    OutTextXY(320, 175, text);
    CloseGraph();
  }
  fuzz_support::WriteFile(PathOf(which), OurFile(which));
  return 0;
}
