// Looking at what a person would see: pages and shots as palette indices, rectangles of
// them counted and compared, texts drawn alone for comparison, the console's cells, and the
// drawing settings a routine must put back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics.h"

namespace kltest {

// An absolute rectangle of the screen, corners included. Any rectangle type of the program
// with the same four fields converts to it.
struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  constexpr Rect() = default;
  constexpr Rect(int left, int top, int right, int bottom)
      : x1(left), y1(top), x2(right), y2(bottom) {}
  template <typename R>
  requires requires(const R& r) { r.x1 + r.y1 + r.x2 + r.y2; }
  constexpr Rect(const R& r) : x1(r.x1), y1(r.y1), x2(r.x2), y2(r.y2) {}
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& r);

// The whole graphics screen.
inline constexpr Rect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// The value of a shot's pixel whose colour is none of the palette's.
inline constexpr uint8_t kNotInPalette = 255;

// A picture of palette indices of any size: a shot read back from a PNG file.
struct Picture {
  int width = 0, height = 0;  // 0 x 0 when the file could not be read
  std::vector<uint8_t> pixels;
  int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Picture&) const = default;
};

// A look at a page or a picture, without a copy.
class PixelView {
 public:
  PixelView(const Page& page) : pixels_(page.data()), width_(kScreenWidth) {}
  PixelView(const Picture& picture) : pixels_(picture.pixels.data()), width_(picture.width) {}
  int At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

 private:
  const uint8_t* pixels_;
  int width_;
};

// A copy of the active page, or of page 0 or 1, as it is now.
Page Snapshot();
Page Snapshot(int page);
// One pixel of a page or a picture.
inline int PixelAt(PixelView picture, int x, int y) {
  return picture.At(x, y);
}
// Fill the active page, through the whole screen, with all 16 colours in a pattern where
// each pixel differs from its neighbours, so that any change or shift shows.
void Scribble();

// Pixels of a colour in the rectangle, and those that differ from the background.
int CountColour(PixelView picture, const Rect& r, int colour);
int CountInk(PixelView picture, const Rect& r, int background = BLACK);
// The bounding box of the screen's pixels that differ from the background; nullopt when none.
std::optional<Rect> InkBox(PixelView page, int background = BLACK);
// The middle between the leftmost and the rightmost pixel of a colour in the rectangle; -1
// when there is none.
int MiddleOfColour(PixelView picture, const Rect& r, int colour);
// The first pixel of the rectangle where two pictures differ, as "(x, y): a != b"; empty when
// they agree there.
std::string FirstDifference(PixelView a, PixelView b, const Rect& r = kWholeScreen);
// The first pixel of the screen outside the rectangle where two pages differ, as text; empty
// when none does.
std::string FirstChangeOutside(PixelView before, PixelView after, const Rect& inside);

// A PNG file read back: every pixel as 0xRRGGBB, row by row.
struct RgbPicture {
  int width = 0, height = 0;  // 0 x 0 when the file could not be read
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
RgbPicture ReadRgbPicture(const std::filesystem::path& path);
// A PNG shot of the screen as palette indices (kNotInPalette for any other colour).
Picture ReadShot(const std::filesystem::path& path);

// How a text is drawn: font, size, justification, colour and the plain background under it.
struct TextLook {
  int font = DEFAULT_FONT;
  int size = 1;
  int horiz = CENTER_TEXT;
  int vert = CENTER_TEXT;
  int colour = WHITE;
  int background = BLACK;
};
// The 8x8 font centred above its point in a colour: the look of the dialogs' questions.
constexpr TextLook CentredBottom(int colour = WHITE) {
  return {DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, colour, BLACK};
}
// The screen as it looks with only the text at absolute (x, y) on it, drawn in the look inside
// the viewport (clipped to it, over its background). Drawn on page 1, which is put back, with
// every drawing setting kept.
Page TextAlone(const TextLook& look, int x, int y, const std::string& text,
               const Rect& viewport = kWholeScreen);
// Whether the rectangle r of a shot shows exactly the text at absolute (x, y) in the look,
// clipped to r: the first differing pixel, empty when it does.
std::string RegionShowsText(PixelView shot, const Rect& r, int x, int y, const std::string& text,
                            const TextLook& look);

// The drawing settings a routine may change and must put back: colours, fill, text style and
// viewport, read through the getters so that a test can compare before and after.
struct DrawingSettings {
  int color = 0, bkColor = 0;
  FillSettingsType fill;
  FillPatternType pattern{};
  TextSettingsType text;
  ViewPortType viewport;

  auto Tied() const {
    return std::tie(color, bkColor, fill.pattern, fill.color, pattern, text.font, text.direction,
                    text.charsize, text.horiz, text.vert, viewport.x1, viewport.y1, viewport.x2,
                    viewport.y2, viewport.clip);
  }
  bool operator==(const DrawingSettings& other) const { return Tied() == other.Tied(); }
};
DrawingSettings CurrentDrawingSettings();
// Put every setting of the snapshot back.
void RestoreDrawingSettings(const DrawingSettings& settings);
std::ostream& operator<<(std::ostream& out, const DrawingSettings& s);

// The text of a console row (1-based), trailing blanks removed, as code page 437 bytes.
std::string ConsoleRow(int row);
// The colour attribute of one console cell (1-based column and row).
int ConsoleAttr(int column, int row);
// Every console row as UTF-8, each followed by a line end.
std::string ConsoleText();

// Queue bytes as typed keys; typed UTF-8 text followed by Enter.
void Type(const std::string& bytes);
void TypeLine(const std::string& utf8);

}  // namespace kltest
