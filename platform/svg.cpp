// The screen as an SVG figure, from what the drawing calls drew on the visual page.
#include "platform/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/figure.h"
#include "platform/detail/graphics_state.h"
#include "platform/png.h"
#include "platform/screen_picture.h"

namespace {

using gfx::FigureFill;
using gfx::FigureItem;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string Colour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (n > 2) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
    out += n > 2 ? kDigits[v & 63] : '=';
  }
  return out;
}

class SvgWriter {
 public:
  SvgWriter(int width, int height, const std::array<uint32_t, 16>& palette)
      : width_(width), height_(height), palette_(palette) {}

  // What the page's figure holds, over the background.
  std::string Figure(const gfx::Figure& figure) {
    body_ += "<rect width=\"" + std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
             "\" fill=\"" + Colour(palette_[0]) + "\"/>\n";
    // Every item, also one that later ones hide: removed in an editor, they show it again.
    for (const FigureItem& item : figure.items) Item(item);
    return Document();
  }

  // A picture that only exists as pixels (the text console).
  std::string Picture(const ScreenPicture& picture) {
    Image(0, 0, picture);
    return Document();
  }

 private:
  std::string Document() const {
    // Page pixels as units; shown 4:3, as the window shows the screen.
    const int shownHeight = width_ * 3 / 4;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
           std::to_string(width_) + "\" height=\"" + std::to_string(shownHeight) +
           "\" viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) +
           "\" preserveAspectRatio=\"none\">\n<title>kinelab</title>\n" +
           (defs_.empty() ? "" : "<defs>\n" + defs_ + "</defs>\n") + body_ + "</svg>\n";
  }

  std::string Paint(int index) const { return Colour(palette_[index & 15]); }

  // The paint of a fill: its colour, or a pattern tile laid from the page's corner, as the
  // screen lays its patterns.
  std::string FillPaint(const FigureFill& fill) {
    static const FillPatternType kSolid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (fill.pattern == SOLID_FILL) return Paint(fill.colour);
    if (fill.pattern == EMPTY_FILL) return Paint(kBackgroundPixel);
    const FillPatternType& rows = gfx::FillPatternRows(fill.pattern, fill.user);
    if (rows == kSolid) return Paint(fill.colour);
    const auto key = std::make_tuple(rows, fill.colour);
    auto found = patterns_.find(key);
    if (found == patterns_.end()) {
      const std::string id = "fill" + std::to_string(patterns_.size());
      found = patterns_.emplace(key, id).first;
      std::string cells;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if ((rows[y] >> (7 - x)) & 1) {
            cells += "M" + std::to_string(x) + " " + std::to_string(y) + "h1v1h-1z";
          }
        }
      }
      defs_ += "<pattern id=\"" + id +
               "\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">"
               "<rect width=\"8\" height=\"8\" fill=\"" +
               Paint(kBackgroundPixel) + "\"/>";
      if (!cells.empty())
        defs_ += "<path d=\"" + cells + "\" fill=\"" + Paint(fill.colour) + "\"/>";
      defs_ += "</pattern>\n";
    }
    return "url(#" + found->second + ")";
  }

  void Item(const FigureItem& item) {
    switch (item.kind) {
      case FigureItem::kLine: {
        int64_t numbers[6];
        item.LineNumbers(numbers);
        Line(gfx::IdealLineOf(numbers), Paint(item.colour));
        break;
      }
      case FigureItem::kStrokes:
        Strokes(item);
        break;
      case FigureItem::kCells:
        Runs(item.data->runs, Paint(item.colour));
        break;
      case FigureItem::kBitmapText: {
        std::vector<int16_t> runs;
        gfx::ForEachBitmapTextPixel(item, [&runs](int x, int y) {
          runs.insert(runs.end(), {static_cast<int16_t>(x), static_cast<int16_t>(y), 1});
        });
        Runs(runs, Paint(item.colour));
        break;
      }
      case FigureItem::kSpans:
        Runs(item.data->runs, FillPaint(item.data->fill));
        break;
      case FigureItem::kBox:
        body_ += "<rect x=\"" + std::to_string(item.box.x1) + "\" y=\"" +
                 std::to_string(item.box.y1) + "\" width=\"" +
                 std::to_string(item.box.x2 - item.box.x1 + 1) + "\" height=\"" +
                 std::to_string(item.box.y2 - item.box.y1 + 1) + "\" fill=\"" +
                 FillPaint(item.data->fill) + "\"/>\n";
        break;
      case FigureItem::kRectangle:
        // The outline runs through the middle of its pixels.
        body_ += "<rect x=\"" + Number(item.box.x1 + 0.5) + "\" y=\"" + Number(item.box.y1 + 0.5) +
                 "\" width=\"" + std::to_string(item.box.x2 - item.box.x1) + "\" height=\"" +
                 std::to_string(item.box.y2 - item.box.y1) + "\" fill=\"none\" stroke=\"" +
                 Paint(item.colour) + "\" stroke-width=\"1\"/>\n";
        break;
      case FigureItem::kPixels: {
        ScreenPicture picture;
        picture.width = item.box.x2 - item.box.x1 + 1;
        picture.height = item.box.y2 - item.box.y1 + 1;
        picture.palette = palette_;
        picture.indices = item.data->pixels;
        Image(item.box.x1, item.box.y1, picture);
        break;
      }
    }
  }

  // The two ends of a line's stroke: half a step beyond the first and the last pixel drawn,
  // through the middle of the pixels. Where the ideal line falls exactly between two pixels
  // DrawLine took the one further across, so the stroke lies a little that way: by a quarter
  // of a step's share of a pixel across, less than half the distance from the edge at which
  // the middle of any other pixel can lie, so that it changes no other choice.
  static void StrokeEnds(const gfx::IdealLine& l, double ends[4]) {
    const bool xMajor = std::fabs(l.sx) >= std::fabs(l.sy);
    const double tie = 0.25 / static_cast<double>(std::max<int64_t>(l.steps, 1));
    const double across = xMajor ? l.sy : l.sx;
    const double shift = across > 0 ? tie : across < 0 ? -tie : 0;
    const double shiftX = xMajor ? 0 : shift, shiftY = xMajor ? shift : 0;
    ends[0] = l.x1 - 0.5 * l.sx + 0.5 + shiftX;
    ends[1] = l.y1 - 0.5 * l.sy + 0.5 + shiftY;
    ends[2] = l.x2 + 0.5 * l.sx + 0.5 + shiftX;
    ends[3] = l.y2 + 0.5 * l.sy + 0.5 + shiftY;
  }

  static bool IsDot(const gfx::IdealLine& l) { return l.sx == 0 && l.sy == 0; }

  void Line(const gfx::IdealLine& l, const std::string& paint) {
    if (IsDot(l)) {
      body_ += "<rect x=\"" + Number(l.x1) + "\" y=\"" + Number(l.y1) +
               "\" width=\"1\" height=\"1\" fill=\"" + paint + "\"/>\n";
      return;
    }
    double e[4];
    StrokeEnds(l, e);
    // A step is one pixel along the main axis: a stroke this wide is one pixel across
    // that axis, as the line's pixels are.
    const double width = 1.0 / std::hypot(l.sx, l.sy);
    body_ += "<line x1=\"" + Number(e[0]) + "\" y1=\"" + Number(e[1]) + "\" x2=\"" + Number(e[2]) +
             "\" y2=\"" + Number(e[3]) + "\" stroke=\"" + paint + "\" stroke-width=\"" +
             Number(width) + "\"/>\n";
  }

  // A text's strokes as one group in its colour: each stroke the band one pixel across its
  // main axis that holds its pixels, a shape of its own (rasterisers that draw without
  // smoothing fill the space between the bands of one shape of many).
  void Strokes(const FigureItem& item) {
    std::string bands;
    for (std::size_t i = 0; i + 6 <= item.data->strokes.size(); i += 6) {
      const gfx::IdealLine l = gfx::IdealLineOf(&item.data->strokes[i]);
      if (IsDot(l)) {
        bands += "<path d=\"M" + Number(l.x1) + " " + Number(l.y1) + "h1v1h-1z\"/>";
        continue;
      }
      double e[4];
      StrokeEnds(l, e);
      const bool xMajor = std::fabs(l.sx) >= std::fabs(l.sy);
      const double hx = xMajor ? 0 : 0.5, hy = xMajor ? 0.5 : 0;
      bands += "<path d=\"M" + Number(e[0] - hx) + " " + Number(e[1] - hy) + "L" +
               Number(e[2] - hx) + " " + Number(e[3] - hy) + "L" + Number(e[2] + hx) + " " +
               Number(e[3] + hy) + "L" + Number(e[0] + hx) + " " + Number(e[1] + hy) + "z\"/>";
    }
    if (!bands.empty()) body_ += "<g fill=\"" + Paint(item.colour) + "\">" + bands + "</g>\n";
  }

  // Runs of pixels (x, y, length) as one shape of rectangles: runs of the same columns in
  // rows one under the other make one.
  void Runs(const std::vector<int16_t>& runs, const std::string& paint) {
    struct Run {
      int x, y, length;
    };
    std::vector<Run> sorted;
    for (std::size_t i = 0; i + 3 <= runs.size(); i += 3)
      sorted.push_back({runs[i], runs[i + 1], runs[i + 2]});
    if (sorted.empty()) return;
    std::sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) {
      return std::tie(a.x, a.length, a.y) < std::tie(b.x, b.length, b.y);
    });
    std::string d;
    for (std::size_t i = 0; i < sorted.size();) {
      std::size_t j = i + 1;
      while (j < sorted.size() && sorted[j].x == sorted[i].x &&
             sorted[j].length == sorted[i].length && sorted[j].y == sorted[j - 1].y + 1) {
        ++j;
      }
      const int rows = static_cast<int>(j - i);
      d += "M" + std::to_string(sorted[i].x) + " " + std::to_string(sorted[i].y) + "h" +
           std::to_string(sorted[i].length) + "v" + std::to_string(rows) + "h-" +
           std::to_string(sorted[i].length) + "z";
      i = j;
    }
    body_ += "<path d=\"" + d + "\" fill=\"" + paint + "\"/>\n";
  }

  void Image(int x, int y, const ScreenPicture& picture) {
    std::string png;
    if (!EncodeIndexedPng(picture, png)) return;
    body_ += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(picture.width) + "\" height=\"" + std::to_string(picture.height) +
             "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
             "style=\"image-rendering:pixelated\" xlink:href=\"data:image/png;base64," +
             Base64(png) + "\"/>\n";
  }

  int width_, height_;
  std::array<uint32_t, 16> palette_;
  std::string defs_, body_;
  std::map<std::tuple<FillPatternType, int>, std::string> patterns_;
};

}  // namespace

std::string ScreenSvg() {
  ScreenPicture shown;
  ShotPicture(shown);
  SvgWriter writer(shown.width, shown.height, shown.palette);
  if (CurrentScreenMode() != ScreenMode::Graphics) return writer.Picture(shown);
  const gfx::GraphicsContext& g = gfx::Context();
  return writer.Figure(g.figures[g.visualPage]);
}

bool SaveScreenSvg(const std::string& path) {
  return CurrentBackend().StorePicture(path, ScreenSvg());
}
