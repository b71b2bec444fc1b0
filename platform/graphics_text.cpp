// Text on the graphics screen: the 8x8 bitmap font and the four stroke fonts, with
// justification, text sizes and the current position.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/detail/graphics_state.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace gfx {
namespace {

// Magnification of a stroke font for each text size 1-10, relative to the font's own
// pixel scale at size 4. With the fonts' scales, size 3 gives the 23-pixel triplex text
// height that steps the main menu's rows 30 pixels apart, gothic size 5 (1.25) stands
// 26 pixels tall so that the two title words at y = 70 and 130 keep apart inside the
// 179-pixel main window, and gothic size 7 (1.75) keeps "Fine Sessione" inside its
// 439 pixels.
constexpr double kStrokeSizeScale[11] = {0, 0.5, 0.65, 0.82, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
constexpr int kBitmapCell = 8;

// Who is told about each text drawn (ReportDrawnTexts).
std::function<void(const DrawnText&)>& TextReport() {
  static std::function<void(const DrawnText&)> report;
  return report;
}

int ClampSize(int size) {
  return std::clamp(size, 1, 10);
}

// The stroke font of the current text settings, or nullptr for the bitmap font.
const StrokeFont* CurrentStrokeFont(GraphicsContext& g) {
  if (g.text.font == DEFAULT_FONT) return nullptr;
  const StrokeFont* font = EnsureStrokeFont(g, g.text.font);
  return (font != nullptr && font->loaded) ? font : nullptr;
}

struct StrokeMetrics {
  double sx;
  double sy;
};

StrokeMetrics Metrics(const StrokeFont& font, int size) {
  const double m = kStrokeSizeScale[ClampSize(size)];
  return {font.data.scaleX * m, font.data.scaleY * m};
}

// Width of a text in font units from the first ink to the last ink (blanks at either
// end count fully, as they widen a label).
double StrokeUnits(const StrokeFontData& data, const std::string& text, bool& hasInk) {
  double total = 0;
  hasInk = false;
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = data.glyphs[c];
    total += glyph.right - glyph.left;
    hasInk = hasInk || glyph.hasInk;
  }
  if (!text.empty()) {
    const StrokeGlyph& first = data.glyphs[static_cast<unsigned char>(text.front())];
    const StrokeGlyph& last = data.glyphs[static_cast<unsigned char>(text.back())];
    if (first.hasInk) total -= first.inkMinX - first.left;
    if (last.hasInk) total -= last.right - last.inkMaxX;
  }
  return total;
}

int StrokeWidth(const StrokeFont& font, int size, const std::string& text) {
  bool hasInk = false;
  const double units = StrokeUnits(font.data, text, hasInk);
  // Ink from column 0 to column round(units * sx) covers one column more than the
  // distance, so that the width counts the columns the text really covers.
  return static_cast<int>(std::lround(units * Metrics(font, size).sx)) + (hasInk ? 1 : 0);
}

// The height of the letter body, from the top of the capitals to the bottom of the
// descenders, so that a box sized to the text holds all of it.
int StrokeHeight(const StrokeFont& font, int size) {
  return static_cast<int>(
      std::lround((font.data.capHeight + font.data.descent) * Metrics(font, size).sy));
}

// Pixels from the top of the capitals down to the baseline.
int StrokeAscent(const StrokeFont& font, int size) {
  return static_cast<int>(std::lround(font.data.capHeight * Metrics(font, size).sy));
}

// Pixels from the baseline down to the lowest row of the descenders.
int StrokeDescent(const StrokeFont& font, int size) {
  return static_cast<int>(std::lround(font.data.descent * Metrics(font, size).sy));
}

// Every pixel the 8x8 font sets for the text with its first cell's top-left corner at
// absolute (left, top), the cells' pixels n x n: f(x, y) absolute, before any clipping.
template <typename Plot>
void ForEachBitmapPixel(int64_t left, int64_t top, int n, const std::string& text, Plot plot) {
  int64_t cellX = left;
  for (unsigned char c : text) {
    const uint8_t* rows = BitmapGlyph8x8(c);
    for (int r = 0; r < kBitmapCell; ++r) {
      for (int col = 0; col < kBitmapCell; ++col) {
        if (((rows[r] >> (7 - col)) & 1) == 0) continue;
        for (int dy = 0; dy < n; ++dy) {
          for (int dx = 0; dx < n; ++dx) plot(cellX + col * n + dx, top + r * n + dy);
        }
      }
    }
    cellX += kBitmapCell * n;
  }
}

void DrawBitmapText(GraphicsContext& g, int left, int top, const std::string& text) {
  const int n = ClampSize(g.text.charsize);
  const int64_t cellX = int64_t{left} + g.viewport.x1;
  const int64_t cellY = int64_t{top} + g.viewport.y1;
  ForEachBitmapPixel(cellX, cellY, n, text, [&g](int64_t ax, int64_t ay) {
    if (ax < 0 || ax >= kScreenWidth || ay < 0 || ay >= kScreenHeight) return;
    PlotAbsolute(g, static_cast<int>(ax), static_cast<int>(ay), g.color, false);
  });
  // The clip lies on the screen, as SetViewPort keeps the viewport there.
  FigureBitmapText(g, text, cellX, cellY, n, g.color, DrawingClip(g));
}

void DrawStrokeText(GraphicsContext& g, const StrokeFont& font, int left, int baseline,
                    const std::string& text) {
  const StrokeMetrics m = Metrics(font, g.text.charsize);
  const StrokeFontData& data = font.data;
  double pen = 0;
  if (!text.empty()) {
    const StrokeGlyph& first = data.glyphs[static_cast<unsigned char>(text.front())];
    if (first.hasInk) pen = -(first.inkMinX - first.left);
  }
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = data.glyphs[c];
    // A stroke of a single point is a dot; longer strokes are joined lines.
    const size_t count = glyph.points.size();
    bool penDown = false;
    int lastX = 0;
    int lastY = 0;
    for (size_t i = 0; i < count; ++i) {
      const StrokePoint& p = glyph.points[i];
      if (p.PenUp()) {
        penDown = false;
        continue;
      }
      const int x = left + static_cast<int>(std::lround((pen + p.x - glyph.left) * m.sx));
      const int y = baseline + static_cast<int>(std::lround(p.y * m.sy));
      const bool strokeEnds = i + 1 == count || glyph.points[i + 1].PenUp();
      if (penDown) {
        DrawLine(g, lastX, lastY, x, y, g.color, false);
      } else if (strokeEnds) {
        DrawLine(g, x, y, x, y, g.color, false);
      }
      lastX = x;
      lastY = y;
      penDown = true;
    }
    pen += glyph.right - glyph.left;
  }
}

// The offset from the reference point to the start of a run of `extent` pixels.
int JustifyOffset(int justify, int extent) {
  if (justify == CENTER_TEXT) return -(extent / 2);
  if (justify == RIGHT_TEXT) return -(extent - 1);
  return 0;
}

// The box a text drawn at (x, y) fills with the settings in force: the 8x8 cells, or for a
// stroke font the rows from the top of the capitals to the lowest of the descenders. TOP_TEXT
// puts its top at y, CENTER_TEXT the middle of the letter body, and BOTTOM_TEXT the cells'
// bottom row or the stroke font's baseline (its descenders hang below it).
TextBoxType PlaceText(GraphicsContext& g, int x, int y, const std::string& text) {
  const int width = TextWidth(text);
  const int height = TextHeight(text);
  const int left = x + JustifyOffset(g.text.horiz, width);
  if (const StrokeFont* font = CurrentStrokeFont(g)) {
    const int ascent = StrokeAscent(*font, g.text.charsize);
    const int baseline = g.text.vert == TOP_TEXT      ? y + ascent
                         : g.text.vert == CENTER_TEXT ? y - height / 2 + ascent
                                                      : y;
    return {left, baseline - ascent, left + width - 1,
            baseline + StrokeDescent(*font, g.text.charsize)};
  }
  const int top = g.text.vert == TOP_TEXT      ? y
                  : g.text.vert == CENTER_TEXT ? y - height / 2
                                               : y - (height - 1);
  return {left, top, left + width - 1, top + height - 1};
}

}  // namespace

void ForEachBitmapTextPixel(const FigureItem& item, const std::function<void(int, int)>& plot) {
  const FigureData& d = *item.data;
  ForEachBitmapPixel(d.left, d.top, d.size, d.text, [&](int64_t x, int64_t y) {
    if (x < d.clip.x1 || x > d.clip.x2 || y < d.clip.y1 || y > d.clip.y2) return;
    plot(static_cast<int>(x), static_cast<int>(y));
  });
}

}  // namespace gfx

using gfx::Context;
using gfx::GraphicsContext;

void SetTextStyle(int font, int direction, int charsize) {
  GraphicsContext& g = Context();
  g.text.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
  g.text.charsize = gfx::ClampSize(charsize);
  if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
    g.result = grInvalidFont;
    g.text.font = DEFAULT_FONT;
    return;
  }
  if (font != DEFAULT_FONT && gfx::EnsureStrokeFont(g, font) == nullptr) {
    // As the classic library did, a font that cannot be loaded leaves the default font.
    g.result = grFontNotFound;
    g.text.font = DEFAULT_FONT;
    return;
  }
  g.text.font = font;
}

void SetTextJustify(int horiz, int vert) {
  GraphicsContext& g = Context();
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
    g.result = grError;
    return;
  }
  g.text.horiz = horiz;
  g.text.vert = vert;
}

void GetTextSettings(TextSettingsType& settings) {
  settings = Context().text;
}

int TextWidth(const std::string& text) {
  GraphicsContext& g = Context();
  if (const gfx::StrokeFont* font = gfx::CurrentStrokeFont(g)) {
    return gfx::StrokeWidth(*font, g.text.charsize, text);
  }
  return static_cast<int>(text.size()) * gfx::kBitmapCell * gfx::ClampSize(g.text.charsize);
}

int TextHeight(const std::string& /*text*/) {
  GraphicsContext& g = Context();
  if (const gfx::StrokeFont* font = gfx::CurrentStrokeFont(g)) {
    return gfx::StrokeHeight(*font, g.text.charsize);
  }
  return gfx::kBitmapCell * gfx::ClampSize(g.text.charsize);
}

TextBoxType TextBox(int x, int y, const std::string& text) {
  return gfx::PlaceText(Context(), x, y, text);
}

void OutTextXY(int x, int y, const std::string& text) {
  GraphicsContext& g = Context();
  const TextBoxType box = gfx::PlaceText(g, x, y, text);
  if (const gfx::StrokeFont* font = gfx::CurrentStrokeFont(g)) {
    const int baseline = box.top + gfx::StrokeAscent(*font, g.text.charsize);
    gfx::FigureCall strokes(g, gfx::FigureItem::kStrokes, g.color);
    gfx::DrawStrokeText(g, *font, box.left, baseline, text);
  } else {
    gfx::DrawBitmapText(g, box.left, box.top, text);
  }
  gfx::NoteDrawn(g);
  if (const auto& report = gfx::TextReport()) {
    const int dx = g.viewport.x1;
    const int dy = g.viewport.y1;
    report({{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy},
            g.viewport,
            g.activePage,
            g.color,
            text});
  }
}

void ReportDrawnTexts(std::function<void(const DrawnText&)> report) {
  gfx::TextReport() = std::move(report);
}

void OutText(const std::string& text) {
  GraphicsContext& g = Context();
  OutTextXY(g.cpX, g.cpY, text);
  if (g.text.horiz == LEFT_TEXT) g.cpX += TextWidth(text);
}
