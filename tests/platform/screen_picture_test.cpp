// The picture the screen shows: the console as the window draws it (glyphs in their attribute
// colours, the underline cursor and blinking characters) and the rectangles that cover what
// changed between two pictures.
#include "platform/screen_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"

namespace {

class ConsoleImageTest : public ::testing::Test {
 protected:
  ConsoleImageTest() : cells_(kConsoleColumns * kConsoleRows) {}

  ConsoleCell& Cell(int column, int row) {  // 1-based, as GotoXY counts
    return cells_[(row - 1) * kConsoleColumns + (column - 1)];
  }
  // Pixel (x, y) of the 8x16 cell at (column, row).
  uint32_t At(int column, int row, int x, int y) const {
    return image_
        .palette[image_.indices[static_cast<std::size_t>((row - 1) * 16 + y) * kConsolePixelWidth +
                                (column - 1) * 8 + x]];
  }
  void Draw(int cursorX, int cursorY, bool blinkOn) {
    ConsolePicture(cells_.data(), cursorX, cursorY, blinkOn, image_);
    ASSERT_EQ(image_.width, 640);
    ASSERT_EQ(image_.height, 400);
    ASSERT_EQ(image_.indices.size(), static_cast<std::size_t>(640 * 400));
  }
  // Whether the cell shows exactly the glyph of ch, in fg on bg.
  bool ShowsGlyph(int column, int row, uint8_t ch, int fg, int bg, int rows = 16) const {
    const uint8_t* glyph = ConsoleGlyph8x16(ch);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool on = (glyph[y] & (0x80 >> x)) != 0;
        if (At(column, row, x, y) != (PaletteRgb(on ? fg : bg) & 0xFFFFFF)) return false;
      }
    }
    return true;
  }

  std::vector<ConsoleCell> cells_;
  ScreenPicture image_;
};

}  // namespace

TEST_F(ConsoleImageTest, DrawsEachGlyphInItsAttributeColours) {
  Cell(3, 2) = {'A', 0x1E};    // yellow on blue
  Cell(80, 25) = {'z', 0x4F};  // white on red, the last cell
  Cell(1, 1) = {0x82, 0x07};   // code page 437 e acute
  Draw(40, 12, false);
  EXPECT_TRUE(ShowsGlyph(3, 2, 'A', YELLOW, BLUE));
  EXPECT_TRUE(ShowsGlyph(80, 25, 'z', WHITE, RED));
  EXPECT_TRUE(ShowsGlyph(1, 1, 0x82, LIGHTGRAY, BLACK));
  EXPECT_TRUE(ShowsGlyph(4, 2, ' ', LIGHTGRAY, BLACK));
}

TEST_F(ConsoleImageTest, CursorIsAnUnderlineThatBlinks) {
  Cell(10, 5) = {'K', 0x0A};
  Draw(10, 5, true);
  EXPECT_TRUE(ShowsGlyph(10, 5, 'K', LIGHTGREEN, BLACK, 14)) << "the glyph above the line";
  for (int y : {14, 15}) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(At(10, 5, x, y), PaletteRgb(LIGHTGREEN) & 0xFFFFFF) << x << "," << y;
    }
  }
  EXPECT_TRUE(ShowsGlyph(11, 5, ' ', LIGHTGRAY, BLACK)) << "only the cursor's cell";
  Draw(10, 5, false);
  EXPECT_TRUE(ShowsGlyph(10, 5, 'K', LIGHTGREEN, BLACK));
}

TEST_F(ConsoleImageTest, BlinkingCharactersVanishInTheOffPhaseAndTheBlinkBitIsNoBackground) {
  Cell(5, 5) = {'B', 0x80 | 0x10 | WHITE};  // blinking white on blue
  Draw(1, 25, true);
  EXPECT_TRUE(ShowsGlyph(5, 5, 'B', WHITE, BLUE));
  Draw(1, 25, false);
  EXPECT_TRUE(ShowsGlyph(5, 5, ' ', WHITE, BLUE));
}

namespace {

// Two graphics pictures of the page size: `before` all black, `after` the same with changes.
struct Change {
  const char* name;
  std::vector<std::pair<int, int>> pixels;  // set to white in `after`
  std::size_t maxRects;                     // at most this many rectangles
  long maxArea;                             // covering at most this many pixels
};

void PrintTo(const Change& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::pair<int, int>> Segment(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> points;
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    points.emplace_back(x0 + (x1 - x0) * i / std::max(1, steps),
                        y0 + (y1 - y0) * i / std::max(1, steps));
  }
  return points;
}

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a,
                                      const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ChangedRectsTest : public ::testing::TestWithParam<Change> {};

}  // namespace

// Every pixel that differs lies in a rectangle, every rectangle lies in the picture and is
// tight (its edges hold a difference), and a few changes are a few small rectangles.
TEST_P(ChangedRectsTest, CoverEveryChangeTightlyWithFewRectangles) {
  const Change& c = GetParam();
  ScreenPicture before, after;
  Page page{};
  GraphicsPicture(page, before);
  for (const auto& [x, y] : c.pixels) page[static_cast<std::size_t>(y) * kScreenWidth + x] = WHITE;
  GraphicsPicture(page, after);

  const std::vector<PixelRect> rects = ChangedRects(before, after);
  std::vector<bool> covered(after.indices.size());
  long area = 0;
  for (const PixelRect& r : rects) {
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
                r.x + r.width <= kScreenWidth && r.y + r.height <= kScreenHeight)
        << r.x << "," << r.y << " " << r.width << "x" << r.height;
    area += static_cast<long>(r.width) * r.height;
    bool top = false, bottom = false, left = false, right = false;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
        covered[i] = true;
        if (before.indices[i] == after.indices[i]) continue;
        top = top || y == r.y;
        bottom = bottom || y == r.y + r.height - 1;
        left = left || x == r.x;
        right = right || x == r.x + r.width - 1;
      }
    }
    EXPECT_TRUE(top && bottom && left && right)
        << "not tight: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  for (std::size_t i = 0; i < covered.size(); ++i) {
    if (before.indices[i] != after.indices[i]) {
      ASSERT_TRUE(covered[i]) << "pixel " << i % kScreenWidth << "," << i / kScreenWidth;
    }
  }
  EXPECT_LE(rects.size(), c.maxRects);
  EXPECT_LE(area, c.maxArea);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ChangedRectsTest,
    ::testing::Values(Change{"Nothing", {}, 0, 0},
                      Change{"OnePixelInTheLastCorner", {{639, 349}}, 1, 1},
                      Change{"OnePixelInTheFirstCorner", {{0, 0}}, 1, 1},
                      Change{"TwoPixelsFarApart", {{10, 10}, {600, 300}}, 2, 2},
                      Change{"ALineAcross", Segment(0, 100, 639, 100), 1, 640},
                      Change{"ALineDown", Segment(300, 0, 300, 349), 1, 350},
                      // A rectangle every band or two of rows, a small part of the line's box.
                      Change{"ADiagonal", Segment(0, 0, 349, 349), 44, 350 * 350 / 16},
                      Change{"TwoFramesOfABody",
                             Join(Join(Segment(200, 150, 300, 150), Segment(300, 150, 300, 250)),
                                  Join(Segment(205, 152, 305, 152), Segment(305, 152, 305, 252))),
                             16, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedRects, AreTheWholePictureWhenTheSizeOrTheColoursChange) {
  ScreenPicture graphics, console, otherBackground;
  GraphicsPicture(Page{}, graphics);
  std::vector<ConsoleCell> cells(kConsoleColumns * kConsoleRows, ConsoleCell{' ', 0x07});
  ConsolePicture(cells.data(), 0, 0, true, console);
  otherBackground = graphics;
  otherBackground.palette[0] = 0x0000AA;  // the same indices, another background colour

  const auto whole = [](const ScreenPicture& p) {
    return std::vector<std::tuple<int, int, int, int>>{{0, 0, p.width, p.height}};
  };
  const auto tuples = [](const std::vector<PixelRect>& rects) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const PixelRect& r : rects) out.emplace_back(r.x, r.y, r.width, r.height);
    return out;
  };
  EXPECT_EQ(tuples(ChangedRects(graphics, console)), whole(console));
  EXPECT_EQ(tuples(ChangedRects(console, graphics)), whole(graphics));
  EXPECT_EQ(tuples(ChangedRects(graphics, otherBackground)), whole(graphics));
  EXPECT_EQ(tuples(ChangedRects(ScreenPicture{}, graphics)), whole(graphics));
  EXPECT_TRUE(ChangedRects(console, console).empty());
}
