/*
 * Scales an indexed picture through lookup tables worked out once per size. Configure turns each
 * axis into taps, which name the one or two source pixels behind a picture pixel, and into the
 * reverse ranges from source pixel to picture pixels. Affected reads the ranges to turn a changed
 * source rectangle into a picture rectangle, and Draw reads the taps to fill such a rectangle.
 * Configure must therefore run before Draw, and again whenever the source size or layout changes.
 */
#include "platform/shared/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The taps of one axis: a source of `source` pixels, enlarged `prescale` times by repeating
// pixels, then filtered linearly to `picture` pixels as a texture sampler does (sample
// points at pixel centres, edges clamped).
void AxisTaps(int source, int prescale, int picture, std::vector<SharpScaler::Tap>& taps,
              std::vector<int>& first, std::vector<int>& last) {
  taps.assign(static_cast<std::size_t>(std::max(0, picture)), {});
  // These start as an empty range, first past last, so a source pixel that no tap uses stays
  // recognisable.
  first.assign(static_cast<std::size_t>(source), picture);
  last.assign(static_cast<std::size_t>(source), -1);
  const int enlarged = source * prescale;
  for (int x = 0; x < picture; ++x) {
    // Source 2, prescale 2, picture 3: u is about 0.17, 1.5 and 2.83, giving pixel 0, an even
    // blend of 0 and 1 (weight 128), then pixel 1.
    const double u = (x + 0.5) * enlarged / picture - 0.5;
    const double floor = std::floor(u);
    const int i0 = static_cast<int>(floor);
    const int a = std::clamp(i0, 0, enlarged - 1) / prescale;
    const int b = std::clamp(i0 + 1, 0, enlarged - 1) / prescale;
    SharpScaler::Tap tap{a, a, 0};
    if (a != b) {
      // Weights that round to 0 or 256 become a single-pixel tap, so a nonzero weight always means
      // two different pixels.
      const long weight = std::lround((u - floor) * 256.0);
      if (weight >= 256) {
        tap = {b, b, 0};
      } else if (weight > 0) {
        tap = {a, b, static_cast<unsigned>(weight)};
      }
    }
    taps[static_cast<std::size_t>(x)] = tap;
    for (const int s : {tap.first, tap.second}) {
      first[static_cast<std::size_t>(s)] = std::min(first[static_cast<std::size_t>(s)], x);
      last[static_cast<std::size_t>(s)] = std::max(last[static_cast<std::size_t>(s)], x);
    }
  }
}

// a and b blended, weight/256 of b, channel by channel.
uint32_t Mix(uint32_t a, uint32_t b, unsigned weight) {
  // Red and blue share one multiplication: blue's product is at most 0xFF00, so it cannot carry
  // into red, and red's still fits 32 bits.
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
  return redBlue | green;
}

}  // namespace

void SharpScaler::Configure(int sourceWidth, int sourceHeight, const ScreenLayout& layout) {
  AxisTaps(sourceWidth, layout.prescaleX, layout.width, columns_, firstColumn_, lastColumn_);
  AxisTaps(sourceHeight, layout.prescaleY, layout.height, rows_, firstRow_, lastRow_);
}

PixelRect SharpScaler::Affected(const PixelRect& source) const {
  if (source.width <= 0 || source.height <= 0 || columns_.empty() || rows_.empty()) return {};
  // Clamping lets the rectangle stick out of the source.
  const auto at = [](const std::vector<int>& v, int i) {
    return v[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(v.size()) - 1))];
  };
  const int x0 = at(firstColumn_, source.x), x1 = at(lastColumn_, source.x + source.width - 1);
  const int y0 = at(firstRow_, source.y), y1 = at(lastRow_, source.y + source.height - 1);
  if (x1 < x0 || y1 < y0) return {};
  return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The area must lie inside the picture, as nothing is clipped here; pitch counts pixels, not
// bytes.
void SharpScaler::Draw(const ScreenPicture& source, const PixelRect& area, uint32_t* out,
                       int pitch) const {
  const auto& palette = source.palette;
  const Tap* columns = columns_.data() + area.x;
  for (int y = area.y; y < area.y + area.height; ++y) {
    uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch + area.x;
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    // Rows that repeat a source row unblended repeat the picture row above too.
    if (y > area.y && row.weight == 0 && rows_[static_cast<std::size_t>(y - 1)] == row) {
      // The line above was written by this same call, since y is past the area's first row.
      std::memcpy(line, line - pitch, static_cast<std::size_t>(area.width) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* top = &source.indices[static_cast<std::size_t>(row.first) * source.width];
    const uint8_t* bottom = &source.indices[static_cast<std::size_t>(row.second) * source.width];
    for (int x = 0; x < area.width; ++x) {
      const Tap& column = columns[x];
      uint32_t colour = palette[top[column.first] & 15];
      if (column.weight != 0) colour = Mix(colour, palette[top[column.second] & 15], column.weight);
      if (row.weight != 0) {
        uint32_t below = palette[bottom[column.first] & 15];
        if (column.weight != 0) {
          below = Mix(below, palette[bottom[column.second] & 15], column.weight);
        }
        // Both source rows are blended across first, then down.
        colour = Mix(colour, below, row.weight);
      }
      line[x] = colour;
    }
  }
}
