// Lines, rectangles, circles, bars and patterns, flood fills, ellipses, clipping,
// pages and the drawing settings.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

using DrawingTest = FreshProgram;

// Drives the drawing calls on a 640 by 350 screen and checks the pixels they leave. A typical test
// sets colours, fill, viewport or write mode, draws, takes a page with Snapshot(), and checks it
// by single pixels, colour counts, the ink's bounding box or a comparison with an earlier page.
// The settings are global state that lasts from one call to the next, so each draw depends on what
// was set before it, and loops over cases must reset what the last case changed. Later tests check
// the settings themselves: reading them back, restoring them by hand, by helper or by scoped
// guard, and refusing bad values.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

// Every line is drawn from endpoint to endpoint, one pixel per step of its longer
// axis, each step moving at most one pixel on either axis.
TEST_F(DrawingTest, LinesCoverBothEndpointsWithOneConnectedPixelPerStep) {
  const LineCase cases[] = {
      {"horizontal", 10, 20, 300, 20}, {"vertical", 50, 5, 50, 340},
      {"diagonal", 0, 0, 349, 349},    {"shallow", 600, 10, 20, 40},
      {"steep", 300, 340, 310, 2},     {"single point", 77, 77, 77, 77},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDevice();
    SetColor(WHITE);
    Line(c.x1, c.y1, c.x2, c.y2);
    const Page page = Snapshot();
    EXPECT_EQ(PixelAt(page, c.x1, c.y1), WHITE);
    EXPECT_EQ(PixelAt(page, c.x2, c.y2), WHITE);
    // The longer axis sets the pixel count: the shallow case spans 580 columns and 30 rows, so 581
    // pixels; the single point has 0 steps and 1 pixel. An exact count rules out both gaps and
    // doubled pixels.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(CountColour(page, kWholeScreen, WHITE), steps + 1);
    // Connected: every drawn pixel but the endpoints has a drawn neighbour on each side.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // Endpoints are left out because a line's end has only one neighbour. For the single point
        // this skips its only pixel, so that case rests on the count alone.
        if (PixelAt(page, x, y) != WHITE || (x == c.x1 && y == c.y1) || (x == c.x2 && y == c.y2)) {
          continue;
        }
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && x + dx >= 0 && y + dy >= 0 && x + dx < kScreenWidth &&
                y + dy < kScreenHeight)
              neighbours += PixelAt(page, x + dx, y + dy) == WHITE;
        EXPECT_GE(neighbours, 2) << "at " << x << ", " << y;
      }
    }
  }
}

// Each pixel of a line is the one nearest the exact line on its minor axis, and a
// clipped line draws exactly the part of the whole line that lies in the viewport.
TEST_F(DrawingTest, LinePixelsFollowTheExactLineAndClippingOnlyRemovesPixels) {
  // The fixed seed makes a failing line come back on the next run. The ranges reach well past the
  // screen on every side, so lines that start, end or lie wholly outside it are tried as well.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(-300, 900);
  std::uniform_int_distribution<int> y(-200, 550);
  const Rect view{120, 80, 420, 260};
  for (int n = 0; n < 200; ++n) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " - " + std::to_string(x2) + "," +
                 std::to_string(y2));
    ClearDevice();
    // Clipping is off for the reference drawing, so it holds whatever part of the line the screen
    // can show. The line is drawn in the starting colour, which the checks below take to be WHITE.
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, false);
    Line(x1, y1, x2, y2);
    const Page whole = Snapshot();
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int py = 0; py < kScreenHeight; ++py) {
      for (int px = 0; px < kScreenWidth; ++px) {
        if (PixelAt(whole, px, py) != WHITE) continue;
        // t is how far along the longer axis the pixel lies, and gives the exact position on the
        // other axis. For a line from (0,0) to (10,4), column 5 gives t = 0.5 and an exact y of 2.
        // Dividing by the longer span keeps t well defined for lines with no extent on the other
        // axis.
        const double t = xMajor ? double(px - x1) / (x2 - x1) : double(py - y1) / (y2 - y1);
        const double exact = xMajor ? y1 + t * (y2 - y1) : x1 + t * (x2 - x1);
        // Half a pixel is the most that rounding to the nearest pixel can be off. An exact tie may
        // go either way, and the tiny extra term absorbs floating-point error.
        ASSERT_LE(std::abs((xMajor ? py : px) - exact), 0.5 + 1e-9) << px << ", " << py;
      }
    }
    ClearDevice();
    SetViewPort(view.x1, view.y1, view.x2, view.y2, true);
    // Coordinates count from the viewport's corner, so its origin is subtracted to land on the
    // same screen line: x1 = 200 becomes 80 with the left edge at 120.
    Line(x1 - view.x1, y1 - view.y1, x2 - view.x1, y2 - view.y1);
    const Page clipped = Snapshot();
    // Comparing pixel by pixel with the unclipped drawing catches a clipper that moves the
    // endpoints to the viewport's edge and then steps along a slightly different slope.
    for (int py = 0; py < kScreenHeight; ++py)
      for (int px = 0; px < kScreenWidth; ++px)
        ASSERT_EQ(PixelAt(clipped, px, py), view.Contains(px, py) ? PixelAt(whole, px, py) : BLACK)
            << px << ", " << py;
  }
}

TEST_F(DrawingTest, XorLinesAndRectanglesDrawnTwiceLeaveNoTrace) {
  Scribble();
  const Page before = Snapshot();
  SetWriteMode(XOR_PUT);
  SetColor(LIGHTRED);
  // XOR with the same colour twice gives the old pixel back. Pixels where shapes cross are hit
  // several times in one pass, but the second pass repeats each hit, so the total is even
  // everywhere.
  for (int pass = 0; pass < 2; ++pass) {
    Line(3, 7, 630, 340);
    Line(600, 5, 10, 300);
    Rectangle(40, 40, 200, 100);
    Rectangle(300, 200, 300, 260);  // degenerate: one column
    // LineTo starts from the current position and moves it. Without this reset the second pass
    // would start from (500, 300), draw a different line and leave a trace.
    MoveTo(10, 10);
    LineTo(500, 20);
    LineTo(500, 300);
  }
  // The excluded rectangle holds only the point (-1, -1), which is off the screen, so the whole
  // page is compared. The same rectangle serves this purpose in later tests.
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");
  SetWriteMode(COPY_PUT);
  Line(3, 7, 630, 340);
  EXPECT_EQ(PixelAt(Snapshot(), 3, 7), LIGHTRED);
}

TEST_F(DrawingTest, LinesWithFarAwayEndpointsDrawTheirVisiblePart) {
  SetColor(YELLOW);
  // The span of 60000 on each axis does not fit a signed 16-bit number, and the -40000 further
  // down does not fit even as a coordinate, so line arithmetic needs wider integers.
  Line(-30000, -30000, 30000, 30000);
  const Page page = Snapshot();
  EXPECT_EQ(CountColour(page, kWholeScreen, YELLOW),
            kScreenHeight);  // the diagonal x == y of the screen
  for (int i = 0; i < kScreenHeight; ++i) EXPECT_EQ(PixelAt(page, i, i), YELLOW);
  ClearDevice();
  Line(-40000, 100, 40000, 100);
  EXPECT_EQ(CountColour(Snapshot(), {0, 100, kScreenWidth - 1, 100}, YELLOW), kScreenWidth);
}

TEST_F(DrawingTest, RectangleOutlinesItsCornersOnly) {
  SetColor(LIGHTGREEN);
  Rectangle(100, 50, 540, 230);
  const Page page = Snapshot();
  // Top and bottom take 540 - 100 + 1 = 441 pixels each. The sides take 230 - 50 - 1 = 179 each,
  // because their corners are already counted in the horizontal edges.
  EXPECT_EQ(CountColour(page, kWholeScreen, LIGHTGREEN), 2 * 441 + 2 * 179);
  EXPECT_EQ(PixelAt(page, 100, 50), LIGHTGREEN);
  EXPECT_EQ(PixelAt(page, 540, 230), LIGHTGREEN);
  EXPECT_EQ(PixelAt(page, 101, 51), BLACK);
}

TEST_F(DrawingTest, CircleIsRoundOnTheFourByThreeDisplay) {
  SetColor(WHITE);
  const int radii[] = {1, 5, 40, 100, 170};
  for (int r : radii) {
    SCOPED_TRACE(r);
    ClearDevice();
    Circle(320, 175, r);
    const auto ink = InkBox(Snapshot());
    ASSERT_TRUE(ink);
    // The radius is measured in columns; rows are scaled by the aspect ratio because pixels are
    // not square. The ink box must therefore be wider than it is high, in pixels, for the circle
    // to look round.
    const int ry = static_cast<int>(std::lround(r * kScreenAspect));
    EXPECT_EQ(ink->x1, 320 - r);
    EXPECT_EQ(ink->x2, 320 + r);
    EXPECT_EQ(ink->y1, 175 - ry);
    EXPECT_EQ(ink->y2, 175 + ry);
  }
  // The outline is closed: a fill from the centre stays inside it.
  ClearDevice();
  Circle(320, 175, 60);
  SetFillStyle(SOLID_FILL, BLUE);
  FloodFill(320, 175, WHITE);
  EXPECT_EQ(PixelAt(Snapshot(), 0, 0), BLACK);
  EXPECT_EQ(PixelAt(Snapshot(), 320, 175), BLUE);
  // The bounding box of this circle is 2 * 60 + 1 = 121 wide and 89 high, for a vertical radius of
  // 44. The fill must stay below that area, since the box also holds the outline and the corners
  // outside it.
  EXPECT_LT(CountColour(Snapshot(), kWholeScreen, BLUE), 121 * 89);
}

TEST_F(DrawingTest, FillPatternsAreExactAndTheirClearBitsTakeTheBackground) {
  struct PatternCase {
    int pattern;
    FillPatternType rows;
  };
  const PatternCase cases[] = {
      {SOLID_FILL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {INTERLEAVE_FILL, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
      {CLOSE_DOT_FILL, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
      {EMPTY_FILL, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  SetBkColor(BLUE);
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    SetFillStyle(c.pattern, LIGHTMAGENTA);
    Bar(16, 8, 39, 31);
    const Page page = Snapshot();
    for (int y = 8; y <= 31; ++y) {
      for (int x = 16; x <= 39; ++x) {
        // The row is picked by y modulo 8 and the top bit is the leftmost pixel. For
        // INTERLEAVE_FILL at y = 8 the row is 0xCC, so x = 16 and 17 are set and 18 and 19 are
        // gaps.
        const bool set = (c.rows[y % 8] >> (7 - x % 8)) & 1;
        // The gaps are background pixels, whatever colour the background shows.
        ASSERT_EQ(PixelAt(page, x, y), set ? int{LIGHTMAGENTA} : int{kBackgroundPixel})
            << x << ", " << y;
      }
    }
  }
  // The user pattern of the screen frame's background.
  const FillPatternType frame = {0x00, 0x7F, 0x3C, 0x18, 0x25, 0x33, 0x04, 0x01};
  SetBkColor(BLACK);
  SetFillPattern(frame, LIGHTMAGENTA);
  // This bar starts off the 8-pixel grid, which shows that patterns are anchored to the screen and
  // not to the bar's corner. Pixel (4, 4) uses row 4, 0x25, bit 3, which is clear; (5, 4) uses bit
  // 2, which is set.
  Bar(4, 4, 635, 345);
  const Page page = Snapshot();
  for (int y = 4; y <= 345; ++y)
    for (int x = 4; x <= 635; ++x)
      ASSERT_EQ(PixelAt(page, x, y), ((frame[y % 8] >> (7 - x % 8)) & 1) ? LIGHTMAGENTA : BLACK);
  EXPECT_EQ(PixelAt(page, 3, 3), BLACK);
}

TEST_F(DrawingTest, EveryStandardPatternUsesOnlyTheFillAndBackgroundColours) {
  SetBkColor(RED);
  for (int pattern = EMPTY_FILL; pattern < USER_FILL; ++pattern) {
    SCOPED_TRACE(pattern);
    ClearDevice();
    SetFillStyle(pattern, YELLOW);
    Bar(0, 0, 63, 63);
    const Page page = Snapshot();
    const int fill = CountColour(page, {0, 0, 63, 63}, YELLOW);
    // The two counts must add up to all 4096 pixels, so a third colour anywhere fails. A gap
    // stored as RED, the colour the background shows, would be such a third colour.
    EXPECT_EQ(fill + CountColour(page, {0, 0, 63, 63}, kBackgroundPixel), 64 * 64);
    if (pattern == EMPTY_FILL) {
      EXPECT_EQ(fill, 0);
    }
    if (pattern == SOLID_FILL) {
      EXPECT_EQ(fill, 64 * 64);
    }
    if (pattern != EMPTY_FILL && pattern != SOLID_FILL) {
      EXPECT_GT(fill, 0);
      EXPECT_LT(fill, 64 * 64);
    }
  }
}

TEST_F(DrawingTest, BarTakesItsCornersInEitherOrder) {
  SetFillStyle(SOLID_FILL, GREEN);
  Bar(50, 40, 10, 20);
  // The size is 50 - 10 + 1 = 41 by 40 - 20 + 1 = 21. Equal counts over the whole screen and over
  // the sorted rectangle show that nothing was drawn elsewhere.
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, GREEN), 41 * 21);
  EXPECT_EQ(CountColour(Snapshot(), {10, 20, 50, 40}, GREEN), 41 * 21);
}

TEST_F(DrawingTest, FloodFillStopsAtTheBorderColourOnly) {
  SetColor(YELLOW);
  Rectangle(100, 100, 200, 160);
  SetColor(LIGHTRED);
  Line(120, 110, 180, 150);       // another colour inside is filled over
  Rectangle(300, 100, 320, 120);  // a closed shape elsewhere, not of the border colour
  SetFillStyle(SOLID_FILL, BLUE);
  FloodFill(150, 120, YELLOW);
  const Page page = Snapshot();
  // The interior runs from 101 to 199 and from 101 to 159, so 99 by 59 pixels, all blue. This
  // includes the red line, which is not the border colour and so does not hold up the fill.
  EXPECT_EQ(CountColour(page, {101, 101, 199, 159}, BLUE), 99 * 59);
  EXPECT_EQ(CountColour(page, kWholeScreen, YELLOW), 2 * 101 + 2 * 59);
  EXPECT_EQ(CountColour(page, {0, 0, 99, 349}, BLUE), 0);
  EXPECT_EQ(PixelAt(page, 310, 110), BLACK);
  // A seed on the border colour fills nothing.
  SetFillStyle(SOLID_FILL, GREEN);
  FloodFill(100, 100, YELLOW);
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, GREEN), 0);
}

TEST_F(DrawingTest, FloodFillCoversAWholePageEvenThroughAMaze) {
  // Open page: every pixel.
  SetFillStyle(SOLID_FILL, CYAN);
  FloodFill(320, 175, WHITE);
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, CYAN), kScreenWidth * kScreenHeight);

  // A comb of walls, open at alternate ends, makes one long winding region.
  ClearDevice();
  SetColor(WHITE);
  // Walls stand on even columns and leave one free pixel in turn: the wall at x = 2 is open at the
  // bottom row, the one at x = 4 at the top row. The fill has to go down and up every corridor to
  // reach the right edge, which strains whatever it uses to remember pending work.
  for (int x = 2; x < kScreenWidth; x += 2) {
    if ((x / 2) % 2) {
      Line(x, 0, x, kScreenHeight - 2);
    } else {
      Line(x, 1, x, kScreenHeight - 1);
    }
  }
  const int walls = CountColour(Snapshot(), kWholeScreen, WHITE);
  // The gaps of this pattern stay black, just as they were before the fill. A fill that recognised
  // finished pixels by their colour alone would take them for new ones and could go round for
  // ever.
  SetFillStyle(INTERLEAVE_FILL, MAGENTA);  // a pattern: filled pixels are of two colours
  SetBkColor(BLACK);
  FloodFill(0, 0, WHITE);
  const Page page = Snapshot();
  EXPECT_EQ(CountColour(page, kWholeScreen, WHITE), walls);
  // This sum only shows that no third colour appeared, since unfilled pixels are black too. That
  // the fill got to the end is shown by the checks on the last corridor below.
  EXPECT_EQ(CountColour(page, kWholeScreen, MAGENTA) + CountColour(page, kWholeScreen, BLACK),
            kScreenWidth * kScreenHeight - walls);
  // The corner is (639, 349): 349 % 8 = 5 selects an odd row, 0x33, and 639 % 8 = 7 selects its
  // lowest bit, which is set. The expected colour is thus MAGENTA, which only the fill can have
  // put there.
  EXPECT_EQ(PixelAt(page, kScreenWidth - 1, kScreenHeight - 1),
            ((0x33 >> (7 - (kScreenWidth - 1) % 8)) & 1) ? MAGENTA : BLACK);
  EXPECT_GT(CountColour(page, {600, 0, 639, 349}, MAGENTA), 0);
}

TEST_F(DrawingTest, FloodFillWithTheBorderColourItselfEnds) {
  SetColor(WHITE);
  Rectangle(10, 10, 50, 50);
  SetFillStyle(SOLID_FILL, WHITE);
  // Here each filled pixel turns into a border pixel at once, so the fill must still cover the
  // whole inside and then stop. The 41 by 41 square counts outline and interior together.
  FloodFill(30, 30, WHITE);
  EXPECT_EQ(CountColour(Snapshot(), {10, 10, 50, 50}, WHITE), 41 * 41);
  EXPECT_EQ(PixelAt(Snapshot(), 60, 60), BLACK);
}

TEST_F(DrawingTest, FillEllipseHasAnOutlineInTheColourAndAnInteriorInTheFill) {
  SetColor(WHITE);
  SetFillStyle(SOLID_FILL, BLUE);
  FillEllipse(150, 100, 34, 25);
  const Page page = Snapshot();
  EXPECT_EQ(PixelAt(page, 150, 100), BLUE);
  EXPECT_EQ(PixelAt(page, 150 + 34, 100), WHITE);
  EXPECT_EQ(PixelAt(page, 150 - 34, 100), WHITE);
  EXPECT_EQ(PixelAt(page, 150, 100 - 25), WHITE);
  EXPECT_EQ(PixelAt(page, 150, 100 + 25), WHITE);
  EXPECT_EQ(PixelAt(page, 150 + 35, 100), BLACK);
  EXPECT_EQ(PixelAt(page, 150, 100 + 26), BLACK);
  const auto ink = InkBox(page);
  ASSERT_TRUE(ink);
  // Both radii are used as given, with no aspect correction as for circles: 150 - 34 = 116 and 100
  // - 25 = 75.
  EXPECT_EQ(ink->x1, 116);
  EXPECT_EQ(ink->x2, 184);
  EXPECT_EQ(ink->y1, 75);
  EXPECT_EQ(ink->y2, 125);
  // Every row of the interior is bounded by the outline on both sides.
  for (int y = 76; y <= 124; ++y) {
    // The walk goes right from the centre column while it sees the fill. A hole in the outline
    // would end it on a black pixel instead of a white one. Rows 75 and 125 are left out because
    // the outline itself covers their centre.
    int x = 150;
    while (PixelAt(page, x, y) == BLUE) ++x;
    EXPECT_EQ(PixelAt(page, x, y), WHITE) << y;
  }
  // Degenerate radii draw a line rather than nothing.
  ClearDevice();
  FillEllipse(50, 50, 10, 0);
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, WHITE), 21);
}

// Drawing of every kind with a clipping viewport leaves everything outside it alone.
TEST_F(DrawingTest, NothingIsDrawnOutsideAClippingViewport) {
  const Rect view{150, 100, 260, 180};
  std::vector<uint8_t> image(ImageSize(0, 0, 299, 199));
  const std::vector<std::pair<const char*, std::function<void()>>> drawings = {
      {"lines",
       [] {
         Line(-50, -50, 400, 300);
         Line(55, -20, 55, 500);
         Line(-10, 40, 300, 40);
       }},
      {"rectangle", [] { Rectangle(-5, -5, 60, 40); }},
      {"circle", [] { Circle(50, 40, 60); }},
      {"pixels",
       [] {
         for (int i = -20; i < 200; ++i) PutPixel(i, i / 2, YELLOW);
       }},
      {"bar", [] { Bar(-100, -100, 1000, 1000); }},
      {"fill ellipse", [] { FillEllipse(100, 80, 90, 60); }},
      {"flood fill", [] { FloodFill(10, 10, WHITE); }},
      {"bitmap text",
       [] {
         SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 3);
         OutTextXY(-30, 30, "Testo tagliato");
       }},
      {"stroke text",
       [] {
         SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 6);
         OutTextXY(-20, 60, "Gire vola");
       }},
      {"image",
       [&image, view] {
         // GetImage counts from the viewport too, so the full screen is set to take the source and
         // the small viewport is put back before drawing. The buffer was sized for 300 by 200
         // pixels, the same extent as this area.
         SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
         GetImage(300, 0, 599, 199, image.data());
         SetViewPort(view.x1, view.y1, view.x2, view.y2, true);
         // Relative to (150, 100) the image covers (90, 60) to (389, 259), so it sticks out of the
         // viewport on all four sides.
         PutImage(-60, -40, image.data(), COPY_PUT);
         PutImage(-60, -40, image.data(), NOT_PUT);
       }},
  };
  for (const auto& [name, draw] : drawings) {
    SCOPED_TRACE(name);
    // The previous case left the small clipping viewport set. The full screen must be back before
    // the page is filled again.
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
    Scribble();
    const Page before = Snapshot();
    SetColor(WHITE);
    SetFillStyle(SOLID_FILL, LIGHTGREEN);
    SetViewPort(view.x1, view.y1, view.x2, view.y2, true);
    draw();
    const Page after = Snapshot();
    EXPECT_EQ(FirstChangeOutside(before, after, view), "");
    // Without this check a drawing that did nothing at all would pass the test above it.
    EXPECT_NE(FirstChangeOutside(before, after, {-1, -1, -1, -1}), "") << "nothing drawn";
  }
}

TEST_F(DrawingTest, CoordinatesAreViewportRelativeAndUnclippedWithoutTheFlag) {
  SetViewPort(100, 50, 200, 100, false);
  PutPixel(0, 0, RED);
  // Adding the viewport's corner gives (400, 250) on the screen. GetPixel below reads with the
  // same relative coordinates, while a snapshot is indexed by absolute ones.
  PutPixel(300, 200, GREEN);  // outside the viewport, drawn as it does not clip
  Line(-100, 10, -90, 10);
  EXPECT_EQ(PixelAt(Snapshot(), 100, 50), RED);
  EXPECT_EQ(PixelAt(Snapshot(), 400, 250), GREEN);
  EXPECT_EQ(GetPixel(300, 200), GREEN);
  EXPECT_EQ(CountColour(Snapshot(), {0, 60, 10, 60}, WHITE), 11);
  // Off the screen nothing is drawn and nothing is read.
  PutPixel(-200, -100, YELLOW);
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, YELLOW), 0);
  EXPECT_EQ(GetPixel(-200, -100), 0);
}

TEST_F(DrawingTest, ClearingFillsTheViewportOrTheAreaWithTheBackground) {
  Scribble();
  SetBkColor(BLUE);
  SetViewPort(81, 281, 559, 329, true);
  // The pen is moved away from the origin so that the zeros read below prove that ClearViewPort
  // resets it.
  MoveTo(40, 20);
  ClearViewPort();
  Page page = Snapshot();
  EXPECT_EQ(CountColour(page, {81, 281, 559, 329}, kBackgroundPixel), 479 * 49);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  const Page afterViewport = page;

  // ClearArea works in absolute coordinates and keeps the viewport.
  ClearArea(10, 10, 20, 30);
  page = Snapshot();
  EXPECT_EQ(CountColour(page, {10, 10, 20, 30}, kBackgroundPixel), 11 * 21);
  EXPECT_EQ(FirstChangeOutside(afterViewport, page, {10, 10, 20, 30}), "");
  ViewPortType v;
  GetViewSettings(v);
  EXPECT_EQ(v.x1, 81);
  EXPECT_EQ(v.y2, 329);

  // ClearDevice clears the whole active page and gives back the full-screen viewport.
  ClearDevice();
  EXPECT_EQ(CountColour(Snapshot(), kWholeScreen, kBackgroundPixel), kScreenWidth * kScreenHeight);
  GetViewSettings(v);
  EXPECT_EQ(v.x1, 0);
  EXPECT_EQ(v.y1, 0);
  EXPECT_EQ(v.x2, kScreenWidth - 1);
  EXPECT_EQ(v.y2, kScreenHeight - 1);
}

TEST_F(DrawingTest, DrawingOnTheHiddenPageShowsNothingUntilItIsMadeVisual) {
  SetActivePage(1);
  SetVisualPage(0);
  // Reading the dirty flag also clears it. This call throws away what the setup left, so the next
  // read reports on the bar alone.
  TakeScreenDirty();
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 100, 100);
  EXPECT_FALSE(TakeScreenDirty());
  EXPECT_EQ(CountColour(PageData(0), kWholeScreen, RED), 0);
  EXPECT_EQ(CountColour(PageData(1), kWholeScreen, RED), 101 * 101);
  SetVisualPage(1);
  EXPECT_TRUE(TakeScreenDirty());
  EXPECT_EQ(GetVisualPage(), 1);
  SetActivePage(1);
  Line(0, 200, 10, 200);
  EXPECT_TRUE(TakeScreenDirty());
}

TEST_F(DrawingTest, SettingsReadBackPutBackUnchanged) {
  // Unusual settings, saved the way the widgets save them...
  SetColor(LIGHTMAGENTA);
  SetBkColor(BLUE);
  const FillPatternType user = {1, 2, 3, 4, 5, 6, 7, 8};
  SetFillPattern(user, CYAN);
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(RIGHT_TEXT, CENTER_TEXT);
  SetViewPort(101, 51, 539, 229, false);
  const int color = GetColor();
  const int bk = GetBkColor();
  FillSettingsType fill;
  GetFillSettings(fill);
  FillPatternType pattern;
  GetFillPattern(pattern);
  TextSettingsType text;
  GetTextSettings(text);
  ViewPortType view;
  GetViewSettings(view);

  // ...changed by a widget...
  SetColor(WHITE);
  SetBkColor(BLACK);
  SetFillStyle(INTERLEAVE_FILL, MAGENTA);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  SetViewPort(0, 0, 639, 349, true);

  // ...and put back with the values read.
  SetColor(color);
  SetBkColor(bk);
  // A user fill needs its eight rows as well as its number, so it goes back through
  // SetFillPattern. Standard fills are fully described by number and colour.
  if (fill.pattern == USER_FILL) {
    SetFillPattern(pattern, fill.color);
  } else {
    SetFillStyle(fill.pattern, fill.color);
  }
  SetTextStyle(text.font, text.direction, text.charsize);
  SetTextJustify(text.horiz, text.vert);
  SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
  // One read at the end is enough to show that none of the restoring calls was refused.
  EXPECT_EQ(GraphResult(), grOk);

  EXPECT_EQ(GetColor(), LIGHTMAGENTA);
  EXPECT_EQ(GetBkColor(), BLUE);
  FillSettingsType fill2;
  GetFillSettings(fill2);
  EXPECT_EQ(fill2.pattern, USER_FILL);
  EXPECT_EQ(fill2.color, CYAN);
  FillPatternType pattern2;
  GetFillPattern(pattern2);
  EXPECT_EQ(pattern2, user);
  TextSettingsType text2;
  GetTextSettings(text2);
  EXPECT_EQ(text2.font, SMALL_FONT);
  EXPECT_EQ(text2.charsize, 4);
  EXPECT_EQ(text2.horiz, RIGHT_TEXT);
  EXPECT_EQ(text2.vert, CENTER_TEXT);
  ViewPortType view2;
  GetViewSettings(view2);
  EXPECT_EQ(view2.x1, 101);
  EXPECT_EQ(view2.y1, 51);
  EXPECT_EQ(view2.x2, 539);
  EXPECT_EQ(view2.y2, 229);
  EXPECT_FALSE(view2.clip);
}

TEST_F(DrawingTest, AUserFillReadWithGetFillSettingsIsPutBackBySetFillStyle) {
  const FillPatternType frame = {0x00, 0x7F, 0x3C, 0x18, 0x25, 0x33, 0x04, 0x01};
  SetFillPattern(frame, LIGHTMAGENTA);
  Bar(0, 0, 15, 15);
  const Page expected = Snapshot();
  FillSettingsType saved;
  GetFillSettings(saved);
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 15, 15);
  // SetFillStyle with the user number picks up the rows still stored from SetFillPattern, as the
  // solid fill in between did not erase them. The red bar makes sure that the final page comes
  // from a new drawing.
  SetFillStyle(saved.pattern, saved.color);
  EXPECT_EQ(GraphResult(), grOk);
  Bar(0, 0, 15, 15);
  EXPECT_EQ(Snapshot(), expected);
  // A pattern number beyond the user fill is refused and the fill kept.
  SetFillStyle(USER_FILL + 1, GREEN);
  EXPECT_EQ(GraphResult(), grError);
  FillSettingsType now;
  GetFillSettings(now);
  EXPECT_EQ(now.pattern, USER_FILL);
  EXPECT_EQ(now.color, LIGHTMAGENTA);
}

// Settings read back and put back with the restore helpers come back whole, a user pattern
// with its own rows, whatever was set in between.
TEST_F(DrawingTest, RestoreHelpersPutBackWhatWasRead) {
  const FillPatternType user = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  const struct {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"standard fill", [] { SetFillStyle(HATCH_FILL, GREEN); }},
      {"user fill", [&] { SetFillPattern(user, CYAN); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(RIGHT_TEXT, CENTER_TEXT);
    SetViewPort(101, 51, 539, 229, false);
    const DrawingSettings before = CurrentDrawingSettings();
    FillSettingsType fill;
    GetFillSettings(fill);
    FillPatternType pattern;
    GetFillPattern(pattern);
    TextSettingsType text;
    GetTextSettings(text);
    ViewPortType viewport;
    GetViewSettings(viewport);

    // The user pattern is its own setting, put back with a user fill only.
    if (fill.pattern == USER_FILL) SetFillPattern(FillPatternType{}, RED);
    SetFillStyle(SOLID_FILL, YELLOW);
    SetTextStyle(GOTHIC_FONT, VERT_DIR, 2);
    SetTextJustify(LEFT_TEXT, TOP_TEXT);
    SetViewPort(0, 0, 639, 349, true);
    RestoreFillSettings(fill, pattern);
    RestoreTextSettings(text);
    RestoreViewSettings(viewport);
    EXPECT_EQ(CurrentDrawingSettings(), before);
  }
}

// Each scoped guard puts back its own setting, and only that one, when its scope ends.
TEST_F(DrawingTest, EachGuardPutsBackItsOwnSettingOnly) {
  struct State {
    DrawingSettings drawing;
    int writeMode = COPY_PUT;
    bool operator==(const State& other) const {
      return drawing == other.drawing && writeMode == other.writeMode;
    }
  };
  const auto current = [] { return State{CurrentDrawingSettings(), GetWriteMode()}; };
  const FillPatternType user = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  // Each value here differs from the one in setBefore, so a setting that was not restored cannot
  // pass by coincidence. The user rows are replaced first and a solid fill chosen after, so the
  // fill guard has to bring back both.
  const auto changeEverything = [] {
    SetColor(YELLOW);
    SetBkColor(BLUE);
    SetFillPattern(FillPatternType{1, 2, 3, 4, 5, 6, 7, 8}, RED);
    SetFillStyle(SOLID_FILL, RED);
    SetTextStyle(GOTHIC_FONT, VERT_DIR, 2);
    SetTextJustify(LEFT_TEXT, TOP_TEXT);
    SetViewPort(0, 0, 639, 349, true);
    SetWriteMode(XOR_PUT);
  };
  const struct {
    const char* name;
    std::function<void()> guarded;                   // changes everything under the guard
    std::function<void(State&, const State&)> back;  // what comes back
  } cases[] = {
      {"colour",
       [&] {
         const SavedColour guard;
         changeEverything();
       },
       [](State& s, const State& b) { s.drawing.color = b.drawing.color; }},
      {"background",
       [&] {
         const SavedBkColour guard;
         changeEverything();
       },
       [](State& s, const State& b) { s.drawing.bkColor = b.drawing.bkColor; }},
      {"fill with its user pattern",
       [&] {
         const SavedFill guard;
         changeEverything();
       },
       [](State& s, const State& b) {
         s.drawing.fill = b.drawing.fill;
         s.drawing.pattern = b.drawing.pattern;
       }},
      {"text",
       [&] {
         const SavedTextSettings guard;
         changeEverything();
       },
       [](State& s, const State& b) { s.drawing.text = b.drawing.text; }},
      {"viewport",
       [&] {
         const SavedViewPort guard;
         changeEverything();
       },
       [](State& s, const State& b) { s.drawing.viewport = b.drawing.viewport; }},
      {"write mode",
       [&] {
         const SavedWriteMode guard;
         changeEverything();
       },
       [](State& s, const State& b) { s.writeMode = b.writeMode; }},
  };
  const auto setBefore = [&] {
    SetColor(LIGHTMAGENTA);
    SetBkColor(GREEN);
    SetFillPattern(user, CYAN);
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(RIGHT_TEXT, CENTER_TEXT);
    SetViewPort(101, 51, 539, 229, false);
    SetWriteMode(COPY_PUT);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setBefore();
    const State before = current();
    changeEverything();
    // The expected state is the fully changed one with just the guarded setting taken from before.
    // Comparing with it fails both when a guard restores too little and when it restores too much.
    State expected = current();
    c.back(expected, before);

    setBefore();
    ASSERT_EQ(current(), before);
    c.guarded();
    EXPECT_EQ(current().drawing, expected.drawing);
    EXPECT_EQ(current().writeMode, expected.writeMode);
  }
}

TEST_F(DrawingTest, ABadViewportIsRefusedAndTheOldOneKept) {
  SetViewPort(10, 10, 100, 100, true);
  GraphResult();
  // In turn: a negative edge, a right edge past 639, a left edge beyond the right one, and a
  // bottom edge past 349.
  const Rect bad[] = {{-1, 0, 10, 10}, {0, 0, 640, 10}, {50, 10, 40, 20}, {0, 0, 10, 350}};
  for (const Rect& r : bad) {
    SetViewPort(r.x1, r.y1, r.x2, r.y2, true);
    EXPECT_EQ(GraphResult(), grError);
    ViewPortType v;
    GetViewSettings(v);
    EXPECT_EQ(v.x1, 10);
    EXPECT_EQ(v.x2, 100);
  }
}

TEST_F(DrawingTest, ScreenGeometryAndPalette) {
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(GetMaxColor(), 15);
  EXPECT_EQ(PaletteRgb(BLACK), 0x000000u);
  EXPECT_EQ(PaletteRgb(BROWN), 0xAA5500u);
  EXPECT_EQ(PaletteRgb(DARKGRAY), 0x555555u);
  EXPECT_EQ(PaletteRgb(LIGHTMAGENTA), 0xFF55FFu);
  EXPECT_EQ(PaletteRgb(WHITE), 0xFFFFFFu);
}

}  // namespace

TEST_F(DrawingTest, BackgroundColourRecoloursEveryBackgroundPixelAtOnce) {
  Scribble();
  SetColor(YELLOW);
  Line(0, 0, 639, 0);
  const Page before = Snapshot();
  TakeScreenDirty();
  SetBkColor(BLUE);
  // Nothing is redrawn: the page keeps its pixels, and the display shows its
  // background blue from now on.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(TakeScreenDirty());
  // Only the background pixel value is shown in the background colour. The other values keep their
  // own palette entry, so a pixel drawn as BLUE and the background can look alike and still be
  // different pixels.
  EXPECT_EQ(DisplayRgb(kBackgroundPixel), PaletteRgb(BLUE));
  EXPECT_EQ(DisplayRgb(YELLOW), PaletteRgb(YELLOW));
  EXPECT_EQ(DisplayRgb(BLUE), PaletteRgb(BLUE));
  SetBkColor(BLACK);
  EXPECT_EQ(DisplayRgb(kBackgroundPixel), PaletteRgb(BLACK));
  EXPECT_TRUE(TakeScreenDirty());
  SetBkColor(BLACK);
  EXPECT_FALSE(TakeScreenDirty()) << "setting the same colour again changes nothing on screen";
}
