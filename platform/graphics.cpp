// The drawing state and the drawing primitives of the graphics screen: pages, viewport,
// pixels, lines, rectangles, circles, bars with fill patterns, flood fill, filled
// ellipses and images, all on our own two-page framebuffer.
#include "platform/graphics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/graphics_state.h"

namespace gfx {

GraphicsContext& Context() {
  static GraphicsContext context;
  return context;
}

void ResetDrawingState(GraphicsContext& g) {
  g.activePage = 0;
  g.visualPage = 0;
  g.viewport = ViewPortType{};
  g.color = WHITE;
  g.bkColor = BLACK;
  g.fillPattern = SOLID_FILL;
  g.fillColor = WHITE;
  g.userPattern.fill(0xFF);
  g.writeMode = COPY_PUT;
  g.text = TextSettingsType{};
  g.cpX = 0;
  g.cpY = 0;
}

void NoteDrawn(const GraphicsContext& g) {
  if (g.activePage == g.visualPage) MarkScreenDirty();
}

namespace {

// The eight rows of each standard fill pattern, leftmost pixel in bit 7; a set bit
// takes the fill colour, a clear bit the background colour.
constexpr std::array<FillPatternType, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // thick horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // heavy cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // widely spaced dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // closely spaced dots
}};

// Image header: width and height as two little-endian 16-bit numbers; then the rows,
// two pixels a byte (high nibble first), each row starting on a new byte.
constexpr unsigned kImageHeaderBytes = 4;

int Clamp15(int color) {
  return color & 0x0F;
}

struct ClipRect {
  int x1, y1, x2, y2;
};

// The absolute rectangle that drawing may touch.
ClipRect DrawClip(const GraphicsContext& g) {
  if (!g.viewport.clip) return {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  return {std::max(0, g.viewport.x1), std::max(0, g.viewport.y1),
          std::min(kScreenWidth - 1, g.viewport.x2), std::min(kScreenHeight - 1, g.viewport.y2)};
}

uint8_t& At(GraphicsContext& g, int x, int y) {
  return g.pages[g.activePage][static_cast<size_t>(y) * kScreenWidth + x];
}

}  // namespace

PixelBox DrawingClip(const GraphicsContext& g) {
  const ClipRect c = DrawClip(g);
  return PixelBox{c.x1, c.y1, c.x2, c.y2};
}

const FillPatternType& FillPatternRows(int pattern, const FillPatternType& user) {
  return pattern == USER_FILL ? user : kFillPatterns[pattern];
}

namespace {

// The fill colour of the current pattern at an absolute pixel. The pattern's gaps are
// background: pixel value 0, which the display shows in the colour of SetBkColor.
int PatternColour(const GraphicsContext& g, int x, int y) {
  const FillPatternType& rows = FillPatternRows(g.fillPattern, g.userPattern);
  const bool set = (rows[y & 7] >> (7 - (x & 7))) & 1;
  return set ? g.fillColor : kBackgroundPixel;
}

// Fill the absolute span x1..x2 of row y (already clipped) with the current pattern.
void FillSpan(GraphicsContext& g, int x1, int x2, int y) {
  FigureSpan(g, x1, x2, y);
  uint8_t* row = &At(g, 0, y);
  if (g.fillPattern == SOLID_FILL) {
    std::memset(row + x1, g.fillColor, static_cast<size_t>(x2 - x1 + 1));
    return;
  }
  for (int x = x1; x <= x2; ++x) row[x] = static_cast<uint8_t>(PatternColour(g, x, y));
}

// Fill the absolute rectangle with the current pattern, clipped.
void FillRectAbsolute(GraphicsContext& g, int x1, int y1, int x2, int y2) {
  const ClipRect c = DrawClip(g);
  x1 = std::max(x1, c.x1);
  y1 = std::max(y1, c.y1);
  x2 = std::min(x2, c.x2);
  y2 = std::min(y2, c.y2);
  FigureCall bar(g, FigureItem::kBox, g.fillColor, PixelBox{x1, y1, x2, y2});
  for (int y = y1; y <= y2; ++y) {
    if (x1 <= x2) FillSpan(g, x1, x2, y);
  }
}

// The outline points of an axis-aligned ellipse in the first quadrant (x, y >= 0),
// by the integer midpoint method; every row 0..ry holds at least one point, so the
// four mirrored quadrants form a closed outline.
std::vector<std::pair<int, int>> QuadrantPoints(int rx, int ry) {
  std::vector<std::pair<int, int>> points;
  const int64_t a2 = static_cast<int64_t>(rx) * rx;
  const int64_t b2 = static_cast<int64_t>(ry) * ry;
  int64_t x = 0;
  int64_t y = ry;
  // Region 1: slope above -1, step in x.
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x <= a2 * y) {
    points.emplace_back(static_cast<int>(x), static_cast<int>(y));
    if (d >= 0) {
      d += 8 * b2 * x + 12 * b2 - 8 * a2 * y + 8 * a2;
      --y;
    } else {
      d += 8 * b2 * x + 12 * b2;
    }
    ++x;
  }
  // Region 2: step in y.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    points.emplace_back(static_cast<int>(x), static_cast<int>(y));
    if (d <= 0) {
      d += 8 * b2 * x + 8 * b2 - 8 * a2 * y + 12 * a2;
      ++x;
    } else {
      d += -8 * a2 * y + 12 * a2;
    }
    --y;
  }
  return points;
}

// Plot an ellipse outline once per pixel (mirrored points that coincide are drawn once).
void OutlineEllipse(GraphicsContext& g, int cx, int cy, int rx, int ry, int color) {
  if (rx == 0 || ry == 0) {
    DrawLine(g, cx - rx, cy - ry, cx + rx, cy + ry, color, false);
    return;
  }
  cx += g.viewport.x1;
  cy += g.viewport.y1;
  FigureCall outline(g, FigureItem::kCells, color);
  for (const auto& [x, y] : QuadrantPoints(rx, ry)) {
    PlotAbsolute(g, cx + x, cy + y, color, false);
    if (x != 0) PlotAbsolute(g, cx - x, cy + y, color, false);
    if (y != 0) PlotAbsolute(g, cx + x, cy - y, color, false);
    if (x != 0 && y != 0) PlotAbsolute(g, cx - x, cy - y, color, false);
  }
}

}  // namespace

void PlotAbsolute(GraphicsContext& g, int x, int y, int color, bool xorMode) {
  const ClipRect c = DrawClip(g);
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
  uint8_t& p = At(g, x, y);
  p = static_cast<uint8_t>(xorMode ? (p ^ Clamp15(color)) : Clamp15(color));
  FigureCell(g, x, y);
}

void DrawLine(GraphicsContext& g, int x1, int y1, int x2, int y2, int color, bool xorMode) {
  // Work in absolute 64-bit coordinates so that far-away endpoints cannot overflow.
  const int64_t ax = int64_t{x1} + g.viewport.x1;
  const int64_t ay = int64_t{y1} + g.viewport.y1;
  const int64_t bx = int64_t{x2} + g.viewport.x1;
  const int64_t by = int64_t{y2} + g.viewport.y1;
  const ClipRect c = DrawClip(g);
  if (std::max(ax, bx) < c.x1 || std::min(ax, bx) > c.x2 || std::max(ay, by) < c.y1 ||
      std::min(ay, by) > c.y2) {
    return;
  }
  // Pixel i along the major axis has minor offset floor((2 i dminor + n) / 2n): the
  // Bresenham choice written in closed form, so the steps outside the clip rectangle
  // can be skipped without changing which pixels are drawn. Both endpoints are drawn.
  const LineSteps steps(ax, ay, bx, by);
  const bool xMajor = steps.xMajor;
  const int64_t n = steps.n;
  const int64_t major0 = xMajor ? ax : ay;
  const int smajor = xMajor ? steps.sx : steps.sy;
  const int64_t lo = xMajor ? c.x1 : c.y1;
  const int64_t hi = xMajor ? c.x2 : c.y2;
  int64_t iFirst = 0;
  int64_t iLast = n;
  if (smajor > 0) {
    iFirst = std::max<int64_t>(iFirst, lo - major0);
    iLast = std::min<int64_t>(iLast, hi - major0);
  } else {
    iFirst = std::max<int64_t>(iFirst, major0 - hi);
    iLast = std::min<int64_t>(iLast, major0 - lo);
  }
  if (iFirst > iLast) return;
  const uint8_t c15 = static_cast<uint8_t>(color & 0x0F);
  Page& page = g.pages[g.activePage];
  bool any = false;
  // The first and the last step drawn and their pixels, for the page's figure.
  int64_t drawnFirst = -1, drawnLast = -1, x1p = 0, y1p = 0, x2p = 0, y2p = 0;
  steps.ForEach(iFirst, iLast, [&](int64_t i, int64_t px, int64_t py) {
    if (px >= c.x1 && px <= c.x2 && py >= c.y1 && py <= c.y2) {
      uint8_t& p = page[static_cast<size_t>(py) * kScreenWidth + static_cast<size_t>(px)];
      p = xorMode ? static_cast<uint8_t>(p ^ c15) : c15;
      if (drawnFirst < 0) {
        drawnFirst = i;
        x1p = px;
        y1p = py;
      }
      drawnLast = i;
      x2p = px;
      y2p = py;
      any = true;
    }
  });
  if (any) {
    // A line's pixels go one way in both directions: the first and the last span its box.
    const PixelBox drawn{static_cast<int>(std::min(x1p, x2p)), static_cast<int>(std::min(y1p, y2p)),
                         static_cast<int>(std::max(x1p, x2p)),
                         static_cast<int>(std::max(y1p, y2p))};
    FigureLine(g, ax, ay, bx, by, drawnFirst, drawnLast, xorMode, color, drawn);
    NoteDrawn(g);
  }
}

}  // namespace gfx

using gfx::Context;
using gfx::GraphicsContext;

// ---- pages and viewport ----------------------------------------------------

void SetActivePage(int page) {
  if (page >= 0 && page < kPageCount) Context().activePage = page;
}

void SetVisualPage(int page) {
  GraphicsContext& g = Context();
  if (page < 0 || page >= kPageCount) return;
  if (g.visualPage != page) {
    g.visualPage = page;
    MarkScreenDirty();
  }
}

int GetActivePage() {
  return Context().activePage;
}
int GetVisualPage() {
  return Context().visualPage;
}
int GetMaxX() {
  return kScreenWidth - 1;
}
int GetMaxY() {
  return kScreenHeight - 1;
}
int GetMaxColor() {
  return 15;
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  GraphicsContext& g = Context();
  // A viewport must lie on the screen with its corners in order, as the classic
  // library demanded; anything else is refused and reported.
  if (x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight || x1 > x2 || y1 > y2) {
    g.result = grError;
    return;
  }
  g.viewport = ViewPortType{x1, y1, x2, y2, clip};
  g.cpX = 0;
  g.cpY = 0;
}

void GetViewSettings(ViewPortType& viewport) {
  viewport = Context().viewport;
}

void ClearViewPort() {
  GraphicsContext& g = Context();
  const ViewPortType& v = g.viewport;
  for (int y = v.y1; y <= v.y2; ++y) {
    std::memset(&g.pages[g.activePage][static_cast<size_t>(y) * kScreenWidth + v.x1],
                kBackgroundPixel, static_cast<size_t>(v.x2 - v.x1 + 1));
  }
  gfx::FigureCleared(g, gfx::PixelBox{v.x1, v.y1, v.x2, v.y2});
  g.cpX = 0;
  g.cpY = 0;
  gfx::NoteDrawn(g);
}

void ClearDevice() {
  GraphicsContext& g = Context();
  g.pages[g.activePage].fill(kBackgroundPixel);
  gfx::FigureCleared(g, gfx::PixelBox{0, 0, kScreenWidth - 1, kScreenHeight - 1});
  g.viewport = ViewPortType{};
  g.cpX = 0;
  g.cpY = 0;
  gfx::NoteDrawn(g);
}

void RestoreFillSettings(const FillSettingsType& fill, const FillPatternType& pattern) {
  if (fill.pattern == USER_FILL) {
    SetFillPattern(pattern, fill.color);
  } else {
    SetFillStyle(fill.pattern, fill.color);
  }
}

void RestoreTextSettings(const TextSettingsType& text) {
  SetTextStyle(text.font, text.direction, text.charsize);
  SetTextJustify(text.horiz, text.vert);
}

void RestoreViewSettings(const ViewPortType& viewport) {
  SetViewPort(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
}

void ClearArea(int x1, int y1, int x2, int y2) {
  GraphicsContext& g = Context();
  const ViewPortType saved = g.viewport;
  const int savedX = g.cpX;
  const int savedY = g.cpY;
  x1 = std::max(0, x1);
  y1 = std::max(0, y1);
  x2 = std::min(kScreenWidth - 1, x2);
  y2 = std::min(kScreenHeight - 1, y2);
  if (x1 <= x2 && y1 <= y2) {
    g.viewport = ViewPortType{x1, y1, x2, y2, true};
    ClearViewPort();
  }
  g.viewport = saved;
  g.cpX = savedX;
  g.cpY = savedY;
}

void ClearTextBox(int x, int y, const std::string& text, int margin) {
  const TextBoxType box = TextBox(x, y, text);
  if (box.right < box.left) return;
  const ViewPortType& vp = Context().viewport;
  int x1 = vp.x1 + box.left - margin, y1 = vp.y1 + box.top - margin;
  int x2 = vp.x1 + box.right + margin, y2 = vp.y1 + box.bottom + margin;
  if (vp.clip) {
    x1 = std::max(x1, vp.x1);
    y1 = std::max(y1, vp.y1);
    x2 = std::min(x2, vp.x2);
    y2 = std::min(y2, vp.y2);
  }
  ClearArea(x1, y1, x2, y2);
}

// ---- colours, fills, write mode --------------------------------------------

void SetColor(int color) {
  Context().color = gfx::Clamp15(color);
}
int GetColor() {
  return Context().color;
}
void SetBkColor(int color) {
  // As on the EGA, the background colour recolours palette entry 0: everything drawn
  // as background changes colour at once, and changes back when it is restored.
  GraphicsContext& g = Context();
  const int bk = gfx::Clamp15(color);
  if (bk != g.bkColor) MarkScreenDirty();
  g.bkColor = bk;
}
int GetBkColor() {
  return Context().bkColor;
}

void SetFillStyle(int pattern, int color) {
  GraphicsContext& g = Context();
  // USER_FILL selects the user pattern last given to SetFillPattern, so that the
  // settings read with GetFillSettings can always be put back with SetFillStyle.
  if (pattern < EMPTY_FILL || pattern > USER_FILL) {
    g.result = grError;
    return;
  }
  g.fillPattern = pattern;
  g.fillColor = gfx::Clamp15(color);
}

void SetFillPattern(const FillPatternType& pattern, int color) {
  GraphicsContext& g = Context();
  g.userPattern = pattern;
  g.fillPattern = USER_FILL;
  g.fillColor = gfx::Clamp15(color);
}

void GetFillSettings(FillSettingsType& fill) {
  fill.pattern = Context().fillPattern;
  fill.color = Context().fillColor;
}

void GetFillPattern(FillPatternType& pattern) {
  pattern = Context().userPattern;
}

void SetWriteMode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) Context().writeMode = mode;
}

int GetWriteMode() {
  return Context().writeMode;
}

// ---- drawing ----------------------------------------------------------------

void PutPixel(int x, int y, int color) {
  GraphicsContext& g = Context();
  gfx::FigureCall pixel(g, gfx::FigureItem::kCells, color);
  gfx::PlotAbsolute(g, x + g.viewport.x1, y + g.viewport.y1, color, false);
  gfx::NoteDrawn(g);
}

int GetPixel(int x, int y) {
  GraphicsContext& g = Context();
  x += g.viewport.x1;
  y += g.viewport.y1;
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return gfx::At(g, x, y);
}

void Line(int x1, int y1, int x2, int y2) {
  GraphicsContext& g = Context();
  gfx::DrawLine(g, x1, y1, x2, y2, g.color, g.writeMode == XOR_PUT);
}

void MoveTo(int x, int y) {
  Context().cpX = x;
  Context().cpY = y;
}

void LineTo(int x, int y) {
  GraphicsContext& g = Context();
  gfx::DrawLine(g, g.cpX, g.cpY, x, y, g.color, g.writeMode == XOR_PUT);
  g.cpX = x;
  g.cpY = y;
}

int GetX() {
  return Context().cpX;
}
int GetY() {
  return Context().cpY;
}

void Rectangle(int x1, int y1, int x2, int y2) {
  GraphicsContext& g = Context();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const bool xorMode = g.writeMode == XOR_PUT;
  // An outline that the viewport does not cut is one rectangle in the page's figure.
  const gfx::ClipRect c = gfx::DrawClip(g);
  const gfx::PixelBox box{x1 + g.viewport.x1, y1 + g.viewport.y1, x2 + g.viewport.x1,
                          y2 + g.viewport.y1};
  const bool whole = !xorMode && box.x1 >= c.x1 && box.y1 >= c.y1 && box.x2 <= c.x2 &&
                     box.y2 <= c.y2 && x2 > x1 && y2 > y1;
  std::optional<gfx::FigureCall> outline;
  if (whole) outline.emplace(g, gfx::FigureItem::kRectangle, g.color, box);
  // Each pixel of the outline is drawn once, so that an XOR rectangle drawn twice
  // leaves no trace at its corners.
  gfx::DrawLine(g, x1, y1, x2, y1, g.color, xorMode);
  if (y2 != y1) gfx::DrawLine(g, x1, y2, x2, y2, g.color, xorMode);
  if (y2 - y1 >= 2) {
    gfx::DrawLine(g, x1, y1 + 1, x1, y2 - 1, g.color, xorMode);
    if (x2 != x1) gfx::DrawLine(g, x2, y1 + 1, x2, y2 - 1, g.color, xorMode);
  }
}

void Circle(int x, int y, int radius) {
  GraphicsContext& g = Context();
  if (radius < 0) return;
  const int ry = static_cast<int>(std::lround(radius * kScreenAspect));
  if (radius == 0 || ry == 0) {
    gfx::DrawLine(g, x - radius, y, x + radius, y, g.color, false);
    return;
  }
  gfx::OutlineEllipse(g, x, y, radius, ry, g.color);
  gfx::NoteDrawn(g);
}

void Bar(int x1, int y1, int x2, int y2) {
  GraphicsContext& g = Context();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int64_t ox = g.viewport.x1;
  const int64_t oy = g.viewport.y1;
  const auto clampAbs = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -1, kScreenWidth + 1));
  };
  gfx::FillRectAbsolute(g, clampAbs(x1 + ox), clampAbs(y1 + oy), clampAbs(x2 + ox),
                        clampAbs(y2 + oy));
  gfx::NoteDrawn(g);
}

void FloodFill(int x, int y, int borderColor) {
  GraphicsContext& g = Context();
  const gfx::ClipRect c = gfx::DrawClip(g);
  const int64_t sxAbs = int64_t{x} + g.viewport.x1;
  const int64_t syAbs = int64_t{y} + g.viewport.y1;
  if (sxAbs < c.x1 || sxAbs > c.x2 || syAbs < c.y1 || syAbs > c.y2) return;
  borderColor = gfx::Clamp15(borderColor);
  const int width = c.x2 - c.x1 + 1;
  const int height = c.y2 - c.y1 + 1;
  gfx::FigureCall fill(g, gfx::FigureItem::kSpans, g.fillColor);
  // Filled pixels may take any colour of the pattern, so a map of visited pixels,
  // not the colours, tells what is done; spans wait on an explicit stack.
  std::vector<uint8_t> visited(static_cast<size_t>(width) * height, 0);
  const auto seen = [&](int ax, int ay) -> uint8_t& {
    return visited[static_cast<size_t>(ay - c.y1) * width + (ax - c.x1)];
  };
  const auto open = [&](int ax, int ay) {
    return !seen(ax, ay) && gfx::At(g, ax, ay) != borderColor;
  };
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(static_cast<int>(sxAbs), static_cast<int>(syAbs));
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    int left = px;
    while (left > c.x1 && open(left - 1, py)) --left;
    int right = px;
    while (right < c.x2 && open(right + 1, py)) ++right;
    for (int ax = left; ax <= right; ++ax) seen(ax, py) = 1;
    gfx::FillSpan(g, left, right, py);
    for (int ny : {py - 1, py + 1}) {
      if (ny < c.y1 || ny > c.y2) continue;
      bool inRun = false;
      for (int ax = left; ax <= right; ++ax) {
        const bool o = open(ax, ny);
        if (o && !inRun) stack.emplace_back(ax, ny);
        inRun = o;
      }
    }
  }
  gfx::NoteDrawn(g);
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  GraphicsContext& g = Context();
  xRadius = std::abs(xRadius);
  yRadius = std::abs(yRadius);
  if (xRadius > 0 && yRadius > 0) {
    // The widest outline point of each row bounds the interior of that row.
    std::vector<int> halfWidth(static_cast<size_t>(yRadius) + 1, 0);
    for (const auto& [px, py] : gfx::QuadrantPoints(xRadius, yRadius)) {
      halfWidth[py] = std::max(halfWidth[py], px);
    }
    const int64_t cx = int64_t{x} + g.viewport.x1;
    const int64_t cy = int64_t{y} + g.viewport.y1;
    const gfx::ClipRect c = gfx::DrawClip(g);
    gfx::FigureCall inside(g, gfx::FigureItem::kSpans, g.fillColor);
    for (int dy = -yRadius; dy <= yRadius; ++dy) {
      const int64_t ay = cy + dy;
      if (ay < c.y1 || ay > c.y2) continue;
      const int w = halfWidth[std::abs(dy)];
      const int64_t x1 = std::max<int64_t>(cx - w, c.x1);
      const int64_t x2 = std::min<int64_t>(cx + w, c.x2);
      if (x1 <= x2)
        gfx::FillSpan(g, static_cast<int>(x1), static_cast<int>(x2), static_cast<int>(ay));
    }
  }
  gfx::OutlineEllipse(g, x, y, xRadius, yRadius, g.color);
  gfx::NoteDrawn(g);
}

// ---- images ----------------------------------------------------------------

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const unsigned w = static_cast<unsigned>(std::abs(x2 - x1)) + 1;
  const unsigned h = static_cast<unsigned>(std::abs(y2 - y1)) + 1;
  return gfx::kImageHeaderBytes + h * ((w + 1) / 2);
}

void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
  GraphicsContext& g = Context();
  if (bitmap == nullptr) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  if (w > 0xFFFF || h > 0xFFFF) return;
  auto* out = static_cast<uint8_t*>(bitmap);
  out[0] = static_cast<uint8_t>(w & 0xFF);
  out[1] = static_cast<uint8_t>(w >> 8);
  out[2] = static_cast<uint8_t>(h & 0xFF);
  out[3] = static_cast<uint8_t>(h >> 8);
  const size_t rowBytes = (static_cast<size_t>(w) + 1) / 2;
  uint8_t* row = out + gfx::kImageHeaderBytes;
  for (int r = 0; r < h; ++r, row += rowBytes) {
    std::memset(row, 0, rowBytes);
    const int ay = y1 + r + g.viewport.y1;
    for (int col = 0; col < w; ++col) {
      const int ax = x1 + col + g.viewport.x1;
      // Outside the screen there is nothing to take: those pixels read as black.
      const int p =
          (ax < 0 || ax >= kScreenWidth || ay < 0 || ay >= kScreenHeight) ? 0 : gfx::At(g, ax, ay);
      row[col / 2] |= static_cast<uint8_t>((col & 1) ? p : (p << 4));
    }
  }
}

void PutImage(int x, int y, const void* bitmap, int mode) {
  GraphicsContext& g = Context();
  if (bitmap == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(bitmap);
  const int w = in[0] | (in[1] << 8);
  const int h = in[2] | (in[3] << 8);
  const size_t rowBytes = (static_cast<size_t>(w) + 1) / 2;
  const gfx::ClipRect c = gfx::DrawClip(g);
  const uint8_t* row = in + gfx::kImageHeaderBytes;
  // Only the pixels tell what the image left on the page (for the page's figure).
  const gfx::PixelBox put{
      static_cast<int>(std::max<int64_t>(c.x1, int64_t{x} + g.viewport.x1)),
      static_cast<int>(std::max<int64_t>(c.y1, int64_t{y} + g.viewport.y1)),
      static_cast<int>(std::min<int64_t>(c.x2, int64_t{x} + g.viewport.x1 + w - 1)),
      static_cast<int>(std::min<int64_t>(c.y2, int64_t{y} + g.viewport.y1 + h - 1))};
  for (int r = 0; r < h; ++r, row += rowBytes) {
    const int64_t ay = int64_t{y} + r + g.viewport.y1;
    if (ay < c.y1 || ay > c.y2) continue;
    for (int col = 0; col < w; ++col) {
      const int64_t ax = int64_t{x} + col + g.viewport.x1;
      if (ax < c.x1 || ax > c.x2) continue;
      const uint8_t src = (col & 1) ? (row[col / 2] & 0x0F) : (row[col / 2] >> 4);
      uint8_t& dst = gfx::At(g, static_cast<int>(ax), static_cast<int>(ay));
      switch (mode) {
        case XOR_PUT:
          dst = static_cast<uint8_t>(dst ^ src);
          break;
        case OR_PUT:
          dst = static_cast<uint8_t>(dst | src);
          break;
        case AND_PUT:
          dst = static_cast<uint8_t>(dst & src);
          break;
        case NOT_PUT:
          dst = static_cast<uint8_t>(~src & 0x0F);
          break;
        default:
          dst = src;
          break;
      }
    }
  }
  gfx::FigurePixels(g, put);
  gfx::NoteDrawn(g);
}

// ---- direct access ------------------------------------------------------------

const Page& PageData(int page) {
  assert(page >= 0 && page < kPageCount && "PageData of a page the screen does not have");
  return Context().pages[(page >= 0 && page < kPageCount) ? page : 0];
}

uint32_t PaletteRgb(int index) {
  return gfx::kEgaPalette[index & 0x0F];
}

uint32_t DisplayRgb(int index) {
  const int entry = index & 0x0F;
  return gfx::kEgaPalette[entry == kBackgroundPixel ? Context().bkColor : entry];
}
