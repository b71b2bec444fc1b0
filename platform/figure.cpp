// The figure of each page: the drawing calls that made what it shows, kept as they are drawn.
#include "platform/detail/figure.h"

#include <algorithm>
#include <limits>

#include "platform/detail/graphics_state.h"

namespace gfx {

namespace {

// A page that holds more than this is pruned to what still shows, and kept as its pixels
// if even that is more than half of it: a screen drawn over and over without ever being
// cleared would otherwise hold its whole history.
constexpr std::size_t kMaxItems = 16384;
// 8 << 20 is 8,388,608 bytes. This bounds only what hangs off the items through their data
// pointers; the items themselves are bounded by kMaxItems.
constexpr std::size_t kMaxDataBytes = std::size_t{8} << 20;

// Counts elements in use, not vector capacity, and 0 for an item without data. A text of two
// strokes holds 12 numbers, so 96 bytes on top of sizeof(FigureData).
std::size_t DataBytes(const FigureItem& item) {
  if (!item.data) return 0;
  const FigureData& d = *item.data;
  return sizeof(FigureData) + d.strokes.size() * sizeof(int64_t) + d.runs.size() * sizeof(int16_t) +
         d.pixels.size() + d.text.size();
}

Figure& ActiveFigure(GraphicsContext& g) {
  return g.figures[g.activePage];
}

// Box corners are inclusive, hence the - 1 on both sides.
PixelBox WholePage() {
  return PixelBox{0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

// Copies the box out of the active page row by row, so the drawing must already be on the page
// when this is called. The box must lie within the screen, since the rows are indexed without a
// check. A box from (10, 5) to (12, 6) gives 3 x 2 = 6 bytes.
FigureItem PixelsItem(const GraphicsContext& g, const PixelBox& box) {
  FigureItem item;
  item.kind = FigureItem::kPixels;
  item.box = box;
  std::vector<uint8_t>& pixels = item.Data().pixels;
  const Page& page = g.pages[g.activePage];
  pixels.reserve(static_cast<std::size_t>(box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1));
  for (int y = box.y1; y <= box.y2; ++y) {
    const uint8_t* row = &page[static_cast<std::size_t>(y) * kScreenWidth];
    pixels.insert(pixels.end(), row + box.x1, row + box.x2 + 1);
  }
  return item;
}

// Drop what lies wholly inside box: something drawn over all of it hides it.
void Cover(Figure& figure, const PixelBox& box) {
  auto hidden = std::remove_if(figure.items.begin(), figure.items.end(),
                               [&](const FigureItem& item) { return item.box.Inside(box); });
  for (auto it = hidden; it != figure.items.end(); ++it) figure.dataBytes -= DataBytes(*it);
  figure.items.erase(hidden, figure.items.end());
}

// The item limit comes from the caller: Keep allows kMaxItems, Prune only half of that. The byte
// limit is the same for both.
bool TooMuch(const Figure& figure, std::size_t items) {
  return figure.items.size() > items || figure.dataBytes > kMaxDataBytes;
}

// Keep only what still shows; if that is still too much, the page's pixels.
void Prune(GraphicsContext& g, Figure& figure) {
  // The pointers lead into figure.items, so that vector must stay untouched until they have been
  // turned into indexes below.
  const std::vector<const FigureItem*> showing = ShowingItems(figure);
  std::vector<bool> keep(figure.items.size(), false);
  for (const FigureItem* item : showing) {
    keep[static_cast<std::size_t>(item - figure.items.data())] = true;
  }
  std::vector<FigureItem> kept;
  figure.dataBytes = 0;
  for (std::size_t i = 0; i < figure.items.size(); ++i) {
    if (!keep[i]) continue;
    // Counted before the move, which takes the data out of the item.
    figure.dataBytes += DataBytes(figure.items[i]);
    kept.push_back(std::move(figure.items[i]));
  }
  figure.items.swap(kept);
  // Asking for half leaves room to grow: a page pruned to 8192 items takes 8192 more before the
  // next prune, instead of pruning again on every call. The pixels are read from the active page,
  // so figure must be that page's.
  if (TooMuch(figure, kMaxItems / 2)) {
    figure.items.clear();
    figure.items.push_back(PixelsItem(g, WholePage()));
    figure.dataBytes = DataBytes(figure.items.back());
  }
}

// Finished items enter the active page's figure here, in drawing order. Only a box or a pixel copy
// paints every pixel of its box and so may hide older items; the other kinds can leave gaps
// through which those still show.
void Keep(GraphicsContext& g, FigureItem item) {
  Figure& figure = ActiveFigure(g);
  const bool covers = item.kind == FigureItem::kBox || item.kind == FigureItem::kPixels;
  // Must come before the push, or the new item would count as lying inside its own box and be
  // dropped.
  if (covers) Cover(figure, item.box);
  figure.dataBytes += DataBytes(item);
  figure.items.push_back(std::move(item));
  if (TooMuch(figure, kMaxItems)) Prune(g, figure);
}

bool FitsIn32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Every pixel an item may have drawn: plot(x, y), absolute.
template <typename Plot>
void ForEachPixel(const FigureItem& item, Plot plot) {
  // Six numbers make a line: both end points, then the first and last step drawn. The steps are
  // always worked out from the full end points, so a clipped line is replayed on the same pixels
  // as the whole one.
  const auto line = [&](const int64_t* numbers) {
    const LineSteps steps(numbers[0], numbers[1], numbers[2], numbers[3]);
    steps.ForEach(numbers[4], numbers[5], [&](int64_t, int64_t x, int64_t y) {
      plot(static_cast<int>(x), static_cast<int>(y));
    });
  };
  // Runs are triples of x, y and length: (10, 5, 3) plots x 10, 11 and 12 in row 5.
  const auto runs = [&](const std::vector<int16_t>& r) {
    for (std::size_t i = 0; i + 3 <= r.size(); i += 3) {
      for (int x = r[i]; x < r[i] + r[i + 2]; ++x) plot(x, r[i + 1]);
    }
  };
  const PixelBox& b = item.box;
  switch (item.kind) {
    case FigureItem::kLine: {
      int64_t numbers[6];
      item.LineNumbers(numbers);
      line(numbers);
      break;
    }
    case FigureItem::kStrokes:
      for (std::size_t i = 0; i + 6 <= item.data->strokes.size(); i += 6) {
        line(&item.data->strokes[i]);
      }
      break;
    case FigureItem::kCells:
    case FigureItem::kSpans:
      runs(item.data->runs);
      break;
    case FigureItem::kBitmapText:
      ForEachBitmapTextPixel(item, plot);
      break;
    case FigureItem::kBox:
    case FigureItem::kPixels:
      for (int y = b.y1; y <= b.y2; ++y) {
        for (int x = b.x1; x <= b.x2; ++x) plot(x, y);
      }
      break;
    case FigureItem::kRectangle:
      for (int x = b.x1; x <= b.x2; ++x) {
        plot(x, b.y1);
        plot(x, b.y2);
      }
      // The corners belong to the two rows above, so the sides start and end one row further in.
      for (int y = b.y1 + 1; y < b.y2; ++y) {
        plot(b.x1, y);
        plot(b.x2, y);
      }
      break;
  }
}

}  // namespace

// An empty box becomes the point itself, so that its old corners never widen the result. Adding
// (5, 5) and then (2, 9) gives the box from (2, 5) to (5, 9).
void PixelBox::Add(int x, int y) {
  if (Empty()) {
    *this = PixelBox{x, y, x, y};
    return;
  }
  x1 = std::min(x1, x);
  y1 = std::min(y1, y);
  x2 = std::max(x2, x);
  y2 = std::max(y2, y);
}

// The longer axis leads, x when both are equal. From (0, 0) to (6, -4) xMajor is true, n is 6, m
// is 4 and sy is -1; a single point has n = 0.
LineSteps::LineSteps(int64_t fromX, int64_t fromY, int64_t toX, int64_t toY)
    : ax(fromX), ay(fromY), sx(toX >= fromX ? 1 : -1), sy(toY >= fromY ? 1 : -1) {
  const int64_t dx = std::llabs(toX - fromX), dy = std::llabs(toY - fromY);
  xMajor = dx >= dy;
  n = xMajor ? dx : dy;
  m = xMajor ? dy : dx;
}

// The 64-bit numbers win when exactly six are stored; otherwise the compact fields hold the line.
// FigureLine fills one form or the other.
void FigureItem::LineNumbers(int64_t out[6]) const {
  if (data && data->strokes.size() == 6) {
    std::copy(data->strokes.begin(), data->strokes.end(), out);
    return;
  }
  out[0] = line[0];
  out[1] = line[1];
  out[2] = line[2];
  out[3] = line[3];
  out[4] = first;
  out[5] = last;
}

// Allocated on first use, so that a compact line carries no data at all.
FigureData& FigureItem::Data() {
  if (!data) data = std::make_unique<FigureData>();
  return *data;
}

void ClearFigures(GraphicsContext& g) {
  for (Figure& figure : g.figures) figure = Figure{};
}

// Clearing part of the page is kept as a solid box of the background pixel, which in turn drops
// the items it hides.
void FigureCleared(GraphicsContext& g, const PixelBox& box) {
  if (box.Empty()) return;
  Figure& figure = ActiveFigure(g);
  if (WholePage().Inside(box)) {
    // The figure starts from the background again.
    figure.items.clear();
    figure.dataBytes = 0;
    return;
  }
  FigureItem item;
  item.kind = FigureItem::kBox;
  item.box = box;
  item.Data().fill = FigureFill{SOLID_FILL, kBackgroundPixel, {}};
  Keep(g, std::move(item));
}

void FigureLine(GraphicsContext& g, int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t first,
                int64_t last, bool xorMode, int colour, const PixelBox& drawn) {
  Figure& figure = ActiveFigure(g);
  // XOR lines skip this gathering even while an item is open, as their pixels have to be copied
  // instead.
  if (figure.isOpen && !xorMode) {
    // An outline drawn as a whole swallows its sides; a text gathers its strokes.
    if (figure.open.kind == FigureItem::kRectangle) return;
    if (figure.open.kind == FigureItem::kStrokes) {
      figure.strokes.insert(figure.strokes.end(), {ax, ay, bx, by, first, last});
      figure.open.box.Add(drawn.x1, drawn.y1);
      figure.open.box.Add(drawn.x2, drawn.y2);
      return;
    }
  }
  if (xorMode) {
    // What XOR drawing leaves depends on what was there: only its pixels tell.
    FigurePixels(g, drawn);
    return;
  }
  FigureItem item;
  item.kind = FigureItem::kLine;
  item.colour = static_cast<uint8_t>(colour & 15);
  item.box = drawn;
  // Nearly all lines fit the compact fields; one with far-off end points keeps its six numbers in
  // 64 bits, since cutting them would change its slope.
  if (FitsIn32(ax) && FitsIn32(ay) && FitsIn32(bx) && FitsIn32(by) && first >= 0 &&
      last <= std::numeric_limits<uint32_t>::max()) {
    item.line[0] = static_cast<int32_t>(ax);
    item.line[1] = static_cast<int32_t>(ay);
    item.line[2] = static_cast<int32_t>(bx);
    item.line[3] = static_cast<int32_t>(by);
    item.first = static_cast<uint32_t>(first);
    item.last = static_cast<uint32_t>(last);
  } else {
    item.Data().strokes = {ax, ay, bx, by, first, last};
  }
  Keep(g, std::move(item));
}

// Counts only while a cell item is open. Runs grow to the right only: after the run (10, 5, 3) the
// pixel (13, 5) makes its length 4, while (9, 5) starts a new run.
void FigureCell(GraphicsContext& g, int x, int y) {
  Figure& figure = ActiveFigure(g);
  if (!figure.isOpen || figure.open.kind != FigureItem::kCells) return;
  std::vector<int16_t>& runs = figure.open.Data().runs;
  const std::size_t n = runs.size();
  // A pixel right of the last run's end, in its row, makes it longer.
  if (n >= 3 && runs[n - 2] == y && runs[n - 3] + runs[n - 1] == x) {
    ++runs[n - 1];
  } else {
    runs.insert(runs.end(), {static_cast<int16_t>(x), static_cast<int16_t>(y), 1});
  }
  figure.open.box.Add(x, y);
}

void FigureSpan(GraphicsContext& g, int x1, int x2, int y) {
  Figure& figure = ActiveFigure(g);
  if (!figure.isOpen || figure.open.kind != FigureItem::kSpans || x2 < x1) return;
  // Data() creates the data if needed and is evaluated before the arguments (C++17), so open.data
  // is set by the time end() is asked for.
  figure.open.Data().runs.insert(
      figure.open.data->runs.end(),
      {static_cast<int16_t>(x1), static_cast<int16_t>(y), static_cast<int16_t>(x2 - x1 + 1)});
  figure.open.box.Add(x1, y);
  figure.open.box.Add(x2, y);
}

void FigurePixels(GraphicsContext& g, const PixelBox& box) {
  // Cut to the screen first, because PixelsItem indexes the page directly: x from -4 to 3 becomes
  // 0 to 3.
  PixelBox on{std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, kScreenWidth - 1),
              std::min(box.y2, kScreenHeight - 1)};
  if (on.Empty()) return;
  Keep(g, PixelsItem(g, on));
}

void FigureBitmapText(GraphicsContext& g, const std::string& text, int64_t left, int64_t top,
                      int size, int colour, const PixelBox& clip) {
  // Each character cell is 8 x size pixels wide and high: five characters of size 2 from left 100
  // end at 100 + 80 - 1 = 179.
  const int64_t right = left + int64_t{8} * size * static_cast<int64_t>(text.size()) - 1;
  const int64_t bottom = top + int64_t{8} * size - 1;
  FigureItem item;
  item.kind = FigureItem::kBitmapText;
  item.colour = static_cast<uint8_t>(colour & 15);
  item.box = PixelBox{static_cast<int>(std::max<int64_t>(left, clip.x1)),
                      static_cast<int>(std::max<int64_t>(top, clip.y1)),
                      static_cast<int>(std::min<int64_t>(right, clip.x2)),
                      static_cast<int>(std::min<int64_t>(bottom, clip.y2))};
  if (item.box.Empty() || text.empty()) return;
  FigureData& data = item.Data();
  data.text = text;
  // The unclipped origin is kept beside the clip, so that a text cut at its left edge still
  // replays with its glyphs in place.
  data.left = left;
  data.top = top;
  data.size = size;
  data.clip = clip;
  Keep(g, std::move(item));
}

// Replays the items in drawing order and notes the last one to touch each pixel; an item shows if
// it still owns at least one. The result keeps the drawing order and points into figure.items, so
// it is good only until that vector changes.
std::vector<const FigureItem*> ShowingItems(const Figure& figure) {
  // Which item drew each pixel last; 0 for none.
  std::vector<uint32_t> owner(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  for (std::size_t i = 0; i < figure.items.size(); ++i) {
    // Ids are the index plus one, leaving 0 for untouched pixels; that is why shows has one entry
    // more than there are items.
    const uint32_t id = static_cast<uint32_t>(i + 1);
    ForEachPixel(figure.items[i], [&](int x, int y) {
      if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
      owner[static_cast<std::size_t>(y) * kScreenWidth + x] = id;
    });
  }
  std::vector<bool> shows(figure.items.size() + 1, false);
  for (uint32_t id : owner) shows[id] = true;
  std::vector<const FigureItem*> showing;
  for (std::size_t i = 0; i < figure.items.size(); ++i) {
    if (shows[i + 1]) showing.push_back(&figure.items[i]);
  }
  return showing;
}

// Gives the exact, unrounded positions at the first and last step drawn. For (0, 0) to (10, 4)
// with first step 4, n is 10, so the line starts at (4, 1.6) and moves by sx = 1 and sy = 0.4 a
// step.
IdealLine IdealLineOf(const int64_t numbers[6]) {
  const LineSteps steps(numbers[0], numbers[1], numbers[2], numbers[3]);
  const auto along = [&](int64_t from, int64_t to, int64_t i) {
    // A single point has no steps, and dividing by n would fail.
    return steps.n > 0 ? static_cast<double>(from) +
                             static_cast<double>((to - from) * i) / static_cast<double>(steps.n)
                       : static_cast<double>(from);
  };
  IdealLine line;
  line.x1 = along(numbers[0], numbers[2], numbers[4]);
  line.y1 = along(numbers[1], numbers[3], numbers[4]);
  line.x2 = along(numbers[0], numbers[2], numbers[5]);
  line.y2 = along(numbers[1], numbers[3], numbers[5]);
  if (steps.n > 0) {
    line.sx = static_cast<double>(numbers[2] - numbers[0]) / static_cast<double>(steps.n);
    line.sy = static_cast<double>(numbers[3] - numbers[1]) / static_cast<double>(steps.n);
  }
  line.steps = steps.n;
  return line;
}

// Opens an item that the drawing calls below add to until the destructor keeps it. A call made
// within another one is nested and does nothing, so the outermost call alone decides what is
// recorded.
FigureCall::FigureCall(GraphicsContext& g, FigureItem::Kind kind, int colour, const PixelBox& box)
    : g_(g), page_(g.activePage), nested_(ActiveFigure(g).isOpen) {
  if (nested_) return;
  Figure& figure = ActiveFigure(g);
  figure.open = FigureItem{};
  figure.open.kind = kind;
  figure.open.colour = static_cast<uint8_t>(colour & 15);
  figure.open.box = box;
  if (kind == FigureItem::kSpans || kind == FigureItem::kBox) {
    FigureFill& fill = figure.open.Data().fill;
    // The fill settings are copied now, so that later changes to them do not alter this item.
    fill.pattern = g.fillPattern;
    fill.colour = g.fillColor;
    if (g.fillPattern == USER_FILL) fill.user = g.userPattern;
  }
  figure.isOpen = true;
}

FigureCall::~FigureCall() {
  if (nested_) return;
  Figure& figure = g_.figures[page_];
  figure.isOpen = false;
  FigureItem item = std::move(figure.open);
  figure.open = FigureItem{};
  if (item.kind == FigureItem::kStrokes) {
    // Copying and then clearing leaves figure.strokes its capacity for the next text. It is
    // emptied even when nothing was drawn, so no stroke carries over into a later item.
    item.Data().strokes.assign(figure.strokes.begin(), figure.strokes.end());
    figure.strokes.clear();
  }
  if (item.box.Empty()) return;
  const int active = g_.activePage;
  // Keep and the pruning under it work on the active page, so the page the call began on is made
  // active for the moment, in case it was switched meanwhile.
  g_.activePage = page_;
  Keep(g_, std::move(item));
  g_.activePage = active;
}

}  // namespace gfx
