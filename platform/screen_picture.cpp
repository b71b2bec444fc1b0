#include "platform/screen_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts.h"

namespace {

// The changed rectangles are found tile by tile: bands of this many rows, cut into tiles of
// this many columns. Small enough that a line across the screen is not a rectangle the size
// of the screen, large enough that a frame of the animation is a few dozen rectangles.
constexpr int kBandRows = 8;
constexpr int kTileColumns = 16;
// Dirty tiles in a row closer than this many clean tiles join one rectangle: copying a few
// more pixels costs less than one more rectangle.
constexpr int kJoinGap = 1;

std::array<uint32_t, 16> Palette(bool graphics) {
  std::array<uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = (graphics ? DisplayRgb(i) : PaletteRgb(i)) & 0xFFFFFFu;
  return rgb;
}

bool RowsDiffer(const ScreenPicture& a, const ScreenPicture& b, int x0, int x1, int y) {
  const std::size_t at = static_cast<std::size_t>(y) * a.width + x0;
  return std::memcmp(&a.indices[at], &b.indices[at], static_cast<std::size_t>(x1 - x0)) != 0;
}

bool ColumnDiffers(const ScreenPicture& a, const ScreenPicture& b, int x, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * a.width + x;
    if (a.indices[at] != b.indices[at]) return true;
  }
  return false;
}

// Shrink a rectangle to the pixels in it that differ.
PixelRect Tighten(const ScreenPicture& a, const ScreenPicture& b, PixelRect r) {
  int top = r.y, bottom = r.y + r.height;
  while (top < bottom && !RowsDiffer(a, b, r.x, r.x + r.width, top)) ++top;
  while (bottom > top && !RowsDiffer(a, b, r.x, r.x + r.width, bottom - 1)) --bottom;
  int left = r.x, right = r.x + r.width;
  while (left < right && !ColumnDiffers(a, b, left, top, bottom)) ++left;
  while (right > left && !ColumnDiffers(a, b, right - 1, top, bottom)) --right;
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace

void GraphicsPicture(const Page& page, ScreenPicture& out) {
  out.width = kScreenWidth;
  out.height = kScreenHeight;
  out.palette = Palette(true);
  out.indices.resize(page.size());
  // Through plain pointers, so that the loop is not held back by the vector's own fields
  // possibly changing with each byte stored.
  const uint8_t* from = page.data();
  uint8_t* to = out.indices.data();
  for (std::size_t i = 0; i < page.size(); ++i) to[i] = from[i] & 15;
}

void ConsolePicture(const ConsoleCell* cells, int cursorX, int cursorY, bool blinkOn,
                    ScreenPicture& out) {
  out.width = kConsolePixelWidth;
  out.height = kConsolePixelHeight;
  out.palette = Palette(false);
  out.indices.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int row = 0; row < kConsoleRows; ++row) {
    for (int column = 0; column < kConsoleColumns; ++column) {
      const ConsoleCell& cell = cells[row * kConsoleColumns + column];
      // Text attributes as on the PC: low nibble foreground, three bits of background,
      // and the top bit makes the character blink.
      const uint8_t fg = cell.attr & 15;
      const uint8_t bg = (cell.attr >> 4) & 7;
      const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
      const uint8_t* glyph = ConsoleGlyph8x16(cell.ch);
      const bool cursorHere = blinkOn && column + 1 == cursorX && row + 1 == cursorY;
      for (int gy = 0; gy < 16; ++gy) {
        uint8_t bits = (hidden || glyph == nullptr) ? 0 : glyph[gy];
        // The cursor is the underline of the PC text mode: the two bottom scan lines.
        if (cursorHere && gy >= 14) bits = 0xFF;
        uint8_t* line =
            &out.indices[static_cast<std::size_t>(row * 16 + gy) * out.width + column * 8];
        for (int gx = 0; gx < 8; ++gx) line[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
}

void CurrentPicture(ScreenMode mode, bool blinkOn, ScreenPicture& out) {
  if (mode == ScreenMode::Graphics) {
    GraphicsPicture(PageData(GetVisualPage()), out);
  } else {
    ConsolePicture(ConsoleCells(), ConsoleCursorX(), ConsoleCursorY(), blinkOn, out);
  }
}

void ShotPicture(ScreenPicture& out) {
  if (CurrentScreenMode() == ScreenMode::Graphics) {
    GraphicsPicture(PageData(GetVisualPage()), out);
  } else {
    ConsolePicture(ConsoleCells(), 0, 0, true, out);
  }
}

void StampCornerNote(ScreenPicture& picture, const std::string& text, uint8_t colour) {
  constexpr int kMargin = 2, kGround = 2, kCell = 8;
  const int width = static_cast<int>(text.size()) * kCell;
  const int left = picture.width - kMargin - kGround - width;
  const int top = picture.height - kMargin - kGround - kCell;
  for (int y = top - kGround; y < top + kCell + kGround; ++y) {
    for (int x = left - kGround; x < left + width + kGround; ++x) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      const int row = y - top, column = x - left;
      bool ink = false;
      if (row >= 0 && row < kCell && column >= 0 && column < width) {
        const uint8_t* glyph = BitmapGlyph8x8(static_cast<uint8_t>(text[column / kCell]));
        ink = (glyph[row] >> (7 - column % kCell)) & 1;
      }
      picture.indices[static_cast<std::size_t>(y) * picture.width + x] = ink ? colour : 0;
    }
  }
}

std::vector<PixelRect> ChangedRects(const ScreenPicture& before, const ScreenPicture& after) {
  const PixelRect whole{0, 0, after.width, after.height};
  if (before.width != after.width || before.height != after.height ||
      before.palette != after.palette || before.indices.size() != after.indices.size()) {
    return {whole};
  }
  const int tiles = (after.width + kTileColumns - 1) / kTileColumns;
  std::vector<PixelRect> done, open, grown;
  std::vector<bool> dirty(static_cast<std::size_t>(tiles));
  for (int y0 = 0; y0 < after.height; y0 += kBandRows) {
    const int y1 = std::min(after.height, y0 + kBandRows);
    // Only the rows that differ at all are looked at tile by tile.
    std::fill(dirty.begin(), dirty.end(), false);
    for (int y = y0; y < y1; ++y) {
      if (!RowsDiffer(before, after, 0, after.width, y)) continue;
      for (int t = 0; t < tiles; ++t) {
        if (dirty[static_cast<std::size_t>(t)]) continue;
        const int x0 = t * kTileColumns, x1 = std::min(after.width, x0 + kTileColumns);
        dirty[static_cast<std::size_t>(t)] = RowsDiffer(before, after, x0, x1, y);
      }
    }
    // Runs of dirty tiles; a run below a rectangle of the band above with the same columns
    // makes it taller.
    grown.clear();
    auto addRun = [&](int first, int last) {
      PixelRect run{first * kTileColumns, y0,
                    std::min(after.width, (last + 1) * kTileColumns) - first * kTileColumns,
                    y1 - y0};
      auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& r) {
        return r.x == run.x && r.width == run.width;
      });
      if (above != open.end()) {
        run.y = above->y;
        run.height = y1 - above->y;
        open.erase(above);
      }
      grown.push_back(run);
    };
    int first = -1, last = -1;
    for (int t = 0; t < tiles; ++t) {
      if (!dirty[static_cast<std::size_t>(t)]) continue;
      if (first >= 0 && t - last - 1 > kJoinGap) {
        addRun(first, last);
        first = -1;
      }
      if (first < 0) first = t;
      last = t;
    }
    if (first >= 0) addRun(first, last);
    done.insert(done.end(), open.begin(), open.end());
    open.swap(grown);
  }
  done.insert(done.end(), open.begin(), open.end());
  for (PixelRect& r : done) r = Tighten(before, after, r);
  return done;
}
