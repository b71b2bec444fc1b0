// What the drawing calls drew on each page, kept beside its pixels so that the picture can
// be written as a figure whose lines, bars and texts stay shapes (platform/svg.h). What a
// later clear, bar or image covers wholly is dropped as it is covered, and when a page holds
// too much, what no longer shows at all, so that a page holds about what it shows. Not part
// of the public interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace gfx {

// A rectangle of absolute page pixels, corners included; empty when x2 < x1.
struct PixelBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1 || y2 < y1; }
  bool Inside(const PixelBox& other) const {
    return x1 >= other.x1 && y1 >= other.y1 && x2 <= other.x2 && y2 <= other.y2;
  }
  void Add(int x, int y);
};

// The pixels of a line as DrawLine chooses them: from a to b (absolute), n steps along the
// main axis, and step i is m * i / n across it, rounded with halves away from a.
struct LineSteps {
  LineSteps(int64_t ax, int64_t ay, int64_t bx, int64_t by);
  // Each step from first to last in turn: step(i, x, y) with its pixel.
  template <typename Step>
  void ForEach(int64_t first, int64_t last, Step step) const {
    // The offset across as quotient and remainder of (2 i m + n) / 2n, carried from step
    // to step (2m <= 2n, so it grows by at most one a step).
    const int64_t twoN = 2 * n;
    int64_t q = 0, r = n;
    if (n > 0) {
      const int64_t numerator = 2 * first * m + n;
      q = numerator / twoN;
      r = numerator % twoN;
    }
    for (int64_t i = first; i <= last; ++i) {
      step(i, xMajor ? ax + sx * i : ax + sx * q, xMajor ? ay + sy * q : ay + sy * i);
      r += 2 * m;
      if (r >= twoN) {
        r -= twoN;
        ++q;
      }
    }
  }
  int64_t ax, ay, n, m;
  int sx, sy;
  bool xMajor;
};

// A fill as a bar or a flood fill gives it: the pattern and its colour.
struct FigureFill {
  int pattern = SOLID_FILL;
  int colour = WHITE;
  FillPatternType user{};  // the rows of USER_FILL
  bool operator==(const FigureFill&) const = default;
};

// What an item holds besides a line: its fill, its strokes, runs, pixels or text.
struct FigureData {
  FigureFill fill;               // kBox, kSpans
  std::vector<int64_t> strokes;  // kLine far away, kStrokes: ax ay bx by first last each
  std::vector<int16_t> runs;     // kCells, kSpans: runs of a row, x y length each
  std::vector<uint8_t> pixels;   // kPixels: the box's page pixels, row by row
  // kBitmapText: the text (code page 437), the absolute top-left corner of its first cell,
  // the size of its cells' pixels and the pixels it could draw on.
  std::string text;
  int64_t left = 0, top = 0;
  int size = 1;
  PixelBox clip;
};

// One drawing call as the figure keeps it, in absolute page pixels.
struct FigureItem {
  enum Kind : uint8_t {
    kLine,        // a straight line
    kStrokes,     // a stroke-font text: its strokes
    kCells,       // single pixels (ellipse outlines, PutPixel): runs
    kBitmapText,  // a text in the 8x8 font
    kBox,         // the whole of box filled with the fill (a bar, a clear)
    kSpans,       // runs filled with the fill (a flood fill, an ellipse's inside)
    kRectangle,   // the outline of box, in colour
    kPixels,      // what only exists as pixels (an image put back, XOR drawing)
  };
  Kind kind = kLine;
  uint8_t colour = 0;  // page pixel value of the line, outline, cells or text
  PixelBox box;        // every pixel the call may have changed
  // kLine: the line as DrawLine was given it (absolute ax ay bx by) and the first and last of
  // its steps that were drawn, when they fit; else in data->strokes.
  int32_t line[4] = {0, 0, 0, 0};
  uint32_t first = 0, last = 0;
  std::unique_ptr<FigureData> data;

  // The six numbers of the line (ax ay bx by first last) of a kLine item.
  void LineNumbers(int64_t out[6]) const;
  FigureData& Data();
};

// The items of one page in the order they were drawn.
struct Figure {
  std::vector<FigureItem> items;
  // The item being made by a call that draws through several primitives (a text, a bar, a
  // flood fill): what those primitives draw goes into it instead of items of their own.
  FigureItem open;
  bool isOpen = false;
  // The strokes of the text being drawn, gathered here and given to its item at its end in
  // one piece.
  std::vector<int64_t> strokes;
  // Bytes held beside the items, for the bound on a page's figure.
  std::size_t dataBytes = 0;
};

struct GraphicsContext;

// Forget what every page's figure holds (a fresh screen).
void ClearFigures(GraphicsContext& g);
// The active page was cleared within box (absolute): what lay wholly inside it is gone.
void FigureCleared(GraphicsContext& g, const PixelBox& box);
// A line drawn on the active page as DrawLine draws it: (ax, ay)-(bx, by) absolute, of
// which the steps first to last along its main axis are the ones drawn (the others fell
// outside the clip), their pixels spanning drawn; xorMode: combined by XOR.
void FigureLine(GraphicsContext& g, int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t first,
                int64_t last, bool xorMode, int colour, const PixelBox& drawn);
// One pixel plotted on the active page by the call open (cells), at absolute (x, y).
void FigureCell(GraphicsContext& g, int x, int y);
// A run of a row filled on the active page by the call open (spans).
void FigureSpan(GraphicsContext& g, int x1, int x2, int y);
// Keep box's pixels of the active page as they are now, as pixels.
void FigurePixels(GraphicsContext& g, const PixelBox& box);
// A text drawn on the active page in the 8x8 font, in size (the cells' pixels are size x size),
// its first cell's top-left corner at absolute (left, top), in colour, within clip.
void FigureBitmapText(GraphicsContext& g, const std::string& text, int64_t left, int64_t top,
                      int size, int colour, const PixelBox& clip);
// Every pixel a kBitmapText item drew: plot(x, y), absolute.
void ForEachBitmapTextPixel(const FigureItem& item, const std::function<void(int, int)>& plot);
// The items of the page that still show at least one pixel of their own: what later items
// covered wholly is left out.
std::vector<const FigureItem*> ShowingItems(const Figure& figure);

// A drawing call that draws through several primitives: while it lives, they add to one
// item of the active page, which is kept when it ends if it drew anything.
class FigureCall {
 public:
  // kind: what the call makes, in colour (lines and cells) or the fill in force (a box or
  // spans); box: the pixels it covers when the call says so itself (a box, an outline).
  FigureCall(GraphicsContext& g, FigureItem::Kind kind, int colour, const PixelBox& box = {});
  ~FigureCall();
  FigureCall(const FigureCall&) = delete;
  FigureCall& operator=(const FigureCall&) = delete;

 private:
  GraphicsContext& g_;
  int page_;
  bool nested_;
};

// A line as DrawLine chose its pixels: where the first and the last step drawn fall on the
// ideal line (in pixels), one step along it (1 along the main axis; 0 for a single pixel),
// and the number of steps of the whole line.
struct IdealLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
  int64_t steps = 0;
};
// The ideal line of a line kept as six numbers (ax ay bx by first last).
IdealLine IdealLineOf(const int64_t numbers[6]);

}  // namespace gfx
