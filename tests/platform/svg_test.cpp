// The screen as an SVG figure: each drawing call an element in its colour, in page units on a
// 4:3 page, that gives back the screen when rasterised without smoothing; what only exists as
// pixels as an embedded picture; what a clear covers gone; a page drawn over for ever bounded.
#include "platform/svg.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap_image.h"
#include "platform/screen_picture.h"
#include "support/fresh_program.h"
#include "support/svg.h"

namespace {

using namespace kltest;

// How many pixels may differ where a sloping line's pixel falls exactly between two: the
// rasteriser's own rounding decides those, a pixel or two a line.
constexpr double kSlopeTolerance = 0.02;

long LitPixels() {
  long lit = 0;
  for (uint8_t v : PageData(GetVisualPage())) lit += v != 0;
  return lit;
}

struct FigureCase {
  const char* name;
  // Draws, and says how many elements of its kind the figure must have.
  std::function<int()> draw;
  const char* element;
  bool exact;  // every pixel as on the screen, else all but kSlopeTolerance of the ink
};

class FigureOfADrawing : public FreshProgram, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureOfADrawing, GivesBackTheScreenWithAnElementForEachCall) {
  const FigureCase& c = GetParam();
  const int count = c.draw();
  const std::string svg = ScreenSvg();
  EXPECT_EQ(CountElements(svg, c.element), count) << svg.substr(0, 2000);
  const RgbPicture drawn = RasterizeSvg(svg, kScreenWidth, kScreenHeight);
  ASSERT_EQ(drawn.width, kScreenWidth) << "rsvg-convert could not draw it";
  const long differ = DifferingPixels(drawn, DisplayedPage(GetVisualPage()));
  if (c.exact) {
    EXPECT_EQ(differ, 0);
  } else {
    EXPECT_LE(differ, static_cast<long>(kSlopeTolerance * LitPixels())) << LitPixels();
  }
}

// Lines at random, many of them reaching beyond the screen or the viewport; how many drew
// anything (each tried first alone on the hidden page).
int RandomLines(int count, bool clipped) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(-200, 840), y(-200, 550);
  if (clipped) SetViewPort(100, 50, 539, 299, true);
  int drawing = 0;
  for (int i = 0; i < count; ++i) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    SetActivePage(1);
    ClearViewPort();
    SetColor(WHITE);
    Line(x1, y1, x2, y2);
    drawing += CountInk(PageData(1), kWholeScreen) > 0;
    SetActivePage(0);
    SetColor(i % 15 + 1);
    Line(x1, y1, x2, y2);
  }
  SetViewPort(0, 0, 639, 349, true);
  return drawing;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FigureOfADrawing,
    ::testing::Values(
        FigureCase{"SlopingLinesReachingBeyondTheScreen", [] { return RandomLines(60, false); },
                   "line", false},
        FigureCase{"LinesCutByTheViewport", [] { return RandomLines(60, true); }, "line", false},
        FigureCase{"LinesAlongTheAxesAndSinglePixels",
                   [] {
                     SetColor(LIGHTGREEN);
                     Line(10, 20, 600, 20);
                     Line(30, 5, 30, 340);
                     SetColor(YELLOW);
                     Line(200, 200, 200, 200);
                     PutPixel(400, 300, LIGHTMAGENTA);
                     return 2;
                   },
                   "line", true},
        FigureCase{"RectanglesInsideAndAcrossTheViewport",
                   [] {
                     SetColor(WHITE);
                     Rectangle(20, 20, 300, 200);
                     SetViewPort(100, 100, 400, 300, true);
                     SetColor(LIGHTCYAN);
                     Rectangle(-50, 20, 100, 400);  // its sides as far as they show
                     return 2;                      // the background and the whole outline
                   },
                   "rect", true},
        FigureCase{"BarsOfEveryPattern",
                   [] {
                     for (int pattern = EMPTY_FILL; pattern <= CLOSE_DOT_FILL; ++pattern) {
                       SetFillStyle(pattern, pattern + 3);
                       Bar(10 + 50 * pattern, 30, 55 + 50 * pattern, 300);
                     }
                     SetFillPattern({0x81, 0x42, 0x00, 0xFF, 0x18, 0x00, 0x3C, 0x66}, YELLOW);
                     Bar(100, 310, 500, 345);
                     return 11;  // the ten patterns of gaps and the user's
                   },
                   "pattern", true},
        FigureCase{"FloodFillOfAnOutline",
                   [] {
                     SetColor(WHITE);
                     Circle(320, 175, 100);
                     Line(220, 175, 420, 175);
                     SetFillStyle(HATCH_FILL, LIGHTRED);
                     FloodFill(320, 120, WHITE);
                     SetFillStyle(SOLID_FILL, BLUE);
                     FloodFill(5, 5, WHITE);
                     return 4;  // the circle's pixels, the two fills and the hatch's tile
                   },
                   "path", true},
        FigureCase{"TextsInBothFonts",
                   [] {
                     SetColor(YELLOW);
                     OutTextXY(10, 10, "Rigata fissa : t=4.0 s \x82");
                     SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 3);
                     OutTextXY(10, 40, "Grande");
                     SetColor(LIGHTCYAN);
                     SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
                     OutTextXY(20, 120, "Vista Assonometrica");
                     SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 5);
                     OutTextXY(20, 220, "Fine Sessione");
                     return 2;  // a group of strokes each; the 8x8 font's texts are shapes
                   },
                   "g", false},
        FigureCase{"AnImagePutBackAndXorDrawingAsPixels",
                   [] {
                     SetFillStyle(SOLID_FILL, GREEN);
                     Bar(50, 50, 300, 250);
                     HeapImage saved(100, 100, 200, 150);
                     SetFillStyle(SOLID_FILL, RED);
                     Bar(80, 80, 220, 200);
                     saved.PutBack(COPY_PUT);
                     saved.PutAt(400, 200, XOR_PUT);
                     SetWriteMode(XOR_PUT);
                     SetColor(WHITE);
                     Line(300, 300, 600, 340);
                     SetWriteMode(COPY_PUT);
                     return 3;
                   },
                   "image", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The figure has the screen's page units and the window's 4:3 shape; a background given
// another colour, and the background pixels of what is drawn, take that colour.
class FigureOfThePage : public FreshProgram {};

TEST_F(FigureOfThePage, HasPageUnitsOnA4To3PageAndTheBackgroundShown) {
  SetBkColor(BLUE);
  SetFillStyle(INTERLEAVE_FILL, YELLOW);
  Bar(0, 0, 100, 100);
  const std::string svg = ScreenSvg();
  EXPECT_NE(svg.find("width=\"640\" height=\"480\" viewBox=\"0 0 640 350\""), std::string::npos)
      << svg.substr(0, 600);
  EXPECT_NE(svg.find("fill=\"#0000AA\""), std::string::npos);
  EXPECT_EQ(DifferingPixels(RasterizeSvg(svg, 640, 350), DisplayedPage(0)), 0);
}

// A clear takes what lies wholly under it out of the figure, not what reaches beyond it;
// what later drawing hides stays, so that removing the top one in an editor shows it.
TEST_F(FigureOfThePage, KeepsWhatAClearLeavesAndWhatLaterDrawingHides) {
  SetColor(WHITE);
  Line(150, 150, 200, 200);  // under the clear
  Line(50, 150, 300, 150);   // across its edge
  Line(400, 20, 600, 300);
  SetColor(LIGHTRED);
  Line(400, 20, 600, 300);  // the same line again, over the white one
  SetViewPort(100, 100, 250, 250, true);
  ClearViewPort();
  SetViewPort(0, 0, 639, 349, true);
  const std::string svg = ScreenSvg();
  EXPECT_EQ(CountElements(svg, "line"), 3) << svg;
  const RgbPicture drawn = RasterizeSvg(svg, 640, 350);
  EXPECT_LE(DifferingPixels(drawn, DisplayedPage(0)),
            static_cast<long>(kSlopeTolerance * LitPixels()));
  EXPECT_EQ(drawn.At(500, 160), PaletteRgb(LIGHTRED) & 0xFFFFFF) << "the later line shows";
  ClearDevice();
  EXPECT_EQ(CountElements(ScreenSvg(), "line"), 0);
}

// The figure is the one of the page shown, whatever page is drawn on.
TEST_F(FigureOfThePage, IsThatOfTheVisualPage) {
  SetColor(WHITE);
  Line(0, 0, 639, 349);
  SetActivePage(1);
  SetColor(YELLOW);
  Line(0, 349, 639, 0);
  Line(0, 175, 639, 175);
  EXPECT_EQ(CountElements(ScreenSvg(), "line"), 1);
  SetVisualPage(1);
  EXPECT_EQ(CountElements(ScreenSvg(), "line"), 2);
}

// A page drawn over and over without a clear keeps about what shows: the same line drawn a
// hundred thousand times is a few elements, a page filled with lines that all show becomes
// its picture; either way the figure still gives back the screen.
TEST_F(FigureOfThePage, StaysBoundedWhenDrawnOverWithoutEnd) {
  SetColor(WHITE);
  for (int i = 0; i < 100000; ++i) Line(10, 10, 600, 300 + i % 2);
  std::string svg = ScreenSvg();
  EXPECT_LE(CountElements(svg, "line"), 20000);
  EXPECT_GE(CountElements(svg, "line"), 2);
  EXPECT_LE(DifferingPixels(RasterizeSvg(svg, 640, 350), DisplayedPage(0)),
            static_cast<long>(kSlopeTolerance * LitPixels()));

  ClearDevice();
  std::mt19937 random(5);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349);
  for (int i = 0; i < 40000; ++i) {
    SetColor(i % 15 + 1);
    Line(x(random), y(random), x(random), y(random));
  }
  svg = ScreenSvg();
  EXPECT_LT(CountElements(svg, "line"), 16384);
  EXPECT_LE(svg.size(), 4u << 20);
  const RgbPicture drawn = RasterizeSvg(svg, 640, 350);
  EXPECT_LE(DifferingPixels(drawn, DisplayedPage(0)),
            static_cast<long>(kSlopeTolerance * LitPixels()));
}

// The text console exists only as pixels: its figure is its picture, at its own size.
TEST_F(FigureOfThePage, OfTheConsoleIsItsPicture) {
  RestoreCrtMode();
  ClrScr();
  TextColor(YELLOW);
  WriteLn("Immettere scelta :");
  const std::string svg = ScreenSvg();
  EXPECT_EQ(CountElements(svg, "image"), 1);
  EXPECT_NE(svg.find("viewBox=\"0 0 640 400\""), std::string::npos);
  ScreenPicture console;
  ShotPicture(console);
  RgbPicture expected;
  expected.width = console.width;
  expected.height = console.height;
  for (uint8_t v : console.indices) expected.rgb.push_back(console.palette[v]);
  EXPECT_EQ(DifferingPixels(RasterizeSvg(svg, 640, 400), expected), 0);
}

}  // namespace
