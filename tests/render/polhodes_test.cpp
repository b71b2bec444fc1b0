#include "render/polhodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/heap.h"
#include "render_support.h"

namespace {

using namespace kltest;

using render_test::RenderTest;

class PolhodeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SessionTextStyle();
  }
  // The text style the session loop leaves for the drawings' titles.
  static void SessionTextStyle() {
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
  // Let the drawing run for the given number of 0.01 s steps before Esc is read.
  void RunSteps(int steps) { EscAt(10u * steps); }
  // The program fresh again within the test, set up as for the first drawing.
  void FreshDrawing() {
    RestartDrawing();
    SessionTextStyle();
  }
  // Page 0 as it is once the program clock reaches ms.
  void ShotAt(uint64_t ms, Page& shot) {
    fake.onDelay = [this, ms, &shot, taken = false]() mutable {
      if (!taken && fake.now >= ms) shot = Snapshot(0);
      taken = taken || fake.now >= ms;
    };
  }
  void ExpectTitle(const char* title, int colour = WHITE) {
    const Page alone = TextAlone({SMALL_FONT, 4, CENTER_TEXT, BOTTOM_TEXT, colour}, 320, 6, title);
    EXPECT_EQ(FirstDifference(PageData(0), alone, {0, 0, 639, 9}), "") << title;
  }
};

// The disc of unit radius rolling on the line y = 1.
Motion RollingDisc() {
  return LinearMotion(1, 0, 0, 1, 0, 0);
}

TEST_F(PolhodeTest, RollingDiscFixedPolhodeIsTheLineOneUnitUp) {
  RunSteps(1000);
  DrawFixedPolhode(View('L', 7), RollingDisc());
  // At scale 7, y = 1 is 5 pixels above the X' axis (row 309 of the screen); x runs 0 to 10.
  EXPECT_EQ(CountColour(PageData(0), {319, 304, 389, 304}, LIGHTGREEN), 71);
  EXPECT_EQ(CountColour(PageData(0), {0, 10, 639, 349}, LIGHTGREEN), 71);
  EXPECT_EQ(GetPixel(100, 309), LIGHTMAGENTA) << "X' axis";
  EXPECT_EQ(GetPixel(319, 100), LIGHTMAGENTA) << "Y' axis";
  ExpectTitle("Polare fissa :");
}

TEST_F(PolhodeTest, RollingDiscMovingPolhodeIsTheUnitCircle) {
  RunSteps(700);  // a little more than one turn
  DrawMovingPolhode(View('L', 7), RollingDisc());
  int cyan = 0, off = 0, top = 349, bottom = 0, left = 639, right = 0;
  for (int y = 10; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (GetPixel(x, y) != LIGHTCYAN) continue;
      ++cyan;
      const double u = (x - 319) / 7.0, v = (y - 185) / (7 * 0.7292);
      const double r = std::sqrt(u * u + v * v);
      if (r < 0.7 || r > 1.3) ++off;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_GT(cyan, 20);
  EXPECT_EQ(off, 0);
  // Centred on the plan of the body origin, row 185, one below the X axis at 184.
  EXPECT_EQ(top + bottom, 2 * 185);
  EXPECT_EQ(left + right, 2 * 319);
  EXPECT_EQ(GetPixel(100, 184), LIGHTMAGENTA) << "X axis";
  ExpectTitle("Polare mobile :");
}

TEST_F(PolhodeTest, EscAfterTheFirstStepLeavesOneSegment) {
  // Rolling on y = 100 at 100 units a second: one step is 3 pixels at scale 3.
  PushKey(27);
  DrawFixedPolhode(View('L', 3), LinearMotion(100, 0, 0, 1, 0, 0));
  EXPECT_EQ(CountColour(PageData(0), {319, 90, 322, 90}, LIGHTGREEN), 4);
  const int ink = CountInk(PageData(0), {0, 10, 639, 349}) -
                  CountColour(PageData(0), {0, 10, 639, 349}, LIGHTMAGENTA);
  EXPECT_EQ(ink, 4);
}

TEST_F(PolhodeTest, RisingCuttingPlaneColoursTheBands) {
  settings.heightColours = true;
  settings.polhodeMode = PolhodeMode::kSeparate;
  settings.fixedHeightChosen = false;
  settings.heightStep = 10;
  RunSteps(3000);
  // The origin climbs one unit a second while the body turns about a vertical axis.
  DrawFixedPolhode(View('L', 7), LinearMotion(1, 0, 1, 1, 0, 0));
  struct Case {
    double t;
    int colour;
  };
  const Case cases[] = {{2, DARKGRAY}, {10, LIGHTBLUE}, {20, LIGHTGREEN}, {28, LIGHTCYAN}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPixel(319 + static_cast<int>(7 * c.t), 304), c.colour) << "t = " << c.t;
  }
  // The label shows the height where the last band began.
  const Page label = TextAlone({SMALL_FONT, 4, LEFT_TEXT, BOTTOM_TEXT, WHITE}, 510, 10 + 10,
                               "[z=25.0]", {0, 10, kScreenWidth - 1, kScreenHeight - 1});
  EXPECT_EQ(FirstDifference(PageData(0), label, {510, 12, 558, 20}), "");
  ExpectTitle("Intersezione di un piano orizz. per l'origine solidale della rigata fissa:");
  EXPECT_EQ(GetActivePage(), 0);
}

TEST_F(PolhodeTest, FixedCuttingHeightTurnsTheBandsOff) {
  settings.heightColours = true;
  settings.polhodeMode = PolhodeMode::kSeparate;
  settings.fixedHeightChosen = true;
  settings.sectionHeight = 70;
  RunSteps(300);
  DrawFixedPolhode(View('L', 7), LinearMotion(1, 0, 1, 1, 0, 0));
  EXPECT_GT(CountColour(PageData(0), {0, 10, 639, 349}, LIGHTGREEN), 15);
  for (int colour : {DARKGRAY, LIGHTBLUE, LIGHTCYAN}) {
    EXPECT_EQ(CountColour(PageData(0), {0, 10, 639, 349}, colour), 0) << colour;
  }
  EXPECT_EQ(CountInk(PageData(0), {500, 10, 639, 25}), 0) << "no height label";
  ExpectTitle("Intersezione della rigata fissa con il piano z=70.0");
}

TEST_F(PolhodeTest, UnboundedHeightsNeitherCrashNorHang) {
  // The origin height grows exponentially and overflows after some 700 s; the bands, the
  // label and the section points all meet infinite and undefined numbers.
  settings.heightColours = true;
  settings.polhodeMode = PolhodeMode::kSeparate;
  settings.heightStep = 1;
  Motion motion = LinearMotion(1, 0, 0, 1, 0.2, 0);
  motion.laws[kLawZ] = MotionLaw{'E', 1.0, 0.0, 1.0, 0.0};
  const long heap = MemAvail();
  RunSteps(80000);
  DrawFixedPolhode(View('L', 3), motion);
  EXPECT_EQ(fake.now, 800u * 1000u);
  fake.now = 0;
  RunSteps(80000);
  DrawMovingPolhode(View('L', 3), motion);
  EXPECT_EQ(MemAvail(), heap);
}

TEST_F(PolhodeTest, BandColoursAreAlwaysBright) {
  struct Case {
    double z;
    int step;
    int colour;
  };
  const Case cases[] = {
      {0, 10, 8},
      {4.9, 10, 8},
      {5.1, 10, 9},
      {15.1, 10, 10},
      {25.1, 10, 11},
      {-10, 10, 15},
      // A band begins at its lower edge: heights 5, 15 and 25 already belong to bands 1 to 3.
      {5, 10, 9},
      {15, 10, 10},
      {25, 10, 11},
      {35, 10, 12},
      {-90, 10, 15},
      {80, 10, 8},
      {150, 10, 15},
      {-160, 10, 8},
      {3, 0, 11},  // a band can be no
                   // less than one unit
                   // high
  };
  for (const Case& c : cases) {
    SetBrightColour(HeightBandIndex(c.z, c.step));
    EXPECT_EQ(GetColor(), c.colour) << "z = " << c.z << " step " << c.step;
  }
  for (double z : {1e300, -1e300, std::nan(""), HUGE_VAL}) {
    SetBrightColour(HeightBandIndex(z, 1));
    EXPECT_GE(GetColor(), 8) << z;
  }
  const int direct[][2] = {{0, 8}, {7, 15}, {8, 8}, {12, 12}, {15, 15}};
  for (const auto& d : direct) {
    SetBrightColour(d[0]);
    EXPECT_EQ(GetColor(), d[1]) << d[0];
  }
}

TEST_F(PolhodeTest, HeightLabelLeavesNothingOfTheOldOne) {
  struct Case {
    double from, to;
  };
  // A vanishing minus sign makes the old label the longer; a growing number the new one.
  const Case cases[] = {{-5.0, 7.0}, {7.0, 12.0}, {-12.0, 3.0}, {123.0, 4.0}};
  for (const Case& c : cases) {
    const long heap = MemAvail();
    ClearDevice();
    SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
    SetColor(LIGHTGREEN);
    ShowHeightLabel(0.0, c.from);
    ShowHeightLabel(c.from, c.to);
    const Page replaced = Snapshot(0);
    EXPECT_EQ(GetActivePage(), 0);
    EXPECT_EQ(GetColor(), LIGHTGREEN);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.y1, 10) << "the drawing's viewport is kept";
    EXPECT_EQ(MemAvail(), heap);

    ClearDevice();
    SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
    ShowHeightLabel(c.to, c.to);
    EXPECT_EQ(FirstDifference(replaced, PageData(0), {0, 0, 639, 349}), "")
        << c.from << " -> " << c.to;
    EXPECT_GT(CountColour(PageData(0), {500, 10, 639, 25}, WHITE), 0);
  }
}

TEST_F(PolhodeTest, OverlaidPolhodeKeepsTheFixedOneAndRetitlesThePicture) {
  settings.polhodeTimeOrigin = 3.0;
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 639, 9);
  PutPixel(600, 200, RED);  // part of the fixed polhode's picture
  RunSteps(700);
  DrawOverlaidMovingPolhode(View('L', 7), RollingDisc());
  ExpectTitle("Polare mobile sovrapposta:", LIGHTGREEN);
  EXPECT_EQ(GetPixel(600, 200), RED) << "the screen is not cleared";
  // The short axes cross at the plan of the origin at t = 3: (340, 309) on the screen.
  EXPECT_EQ(GetPixel(100, 309), LIGHTRED);
  EXPECT_EQ(GetPixel(340, 150), LIGHTRED);
  int top = 349, bottom = 0;
  for (int y = 10; y < kScreenHeight; ++y) {
    if (CountColour(PageData(0), {330, y, 350, y}, LIGHTCYAN) == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(top + bottom, 2 * 309);
  EXPECT_EQ(bottom - top, 10);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.y1, 0);
}

TEST_F(PolhodeTest, SpatialMotionTitlesNameTheCuttingHeight) {
  settings.sectionHeight = 2.5;
  const Motion wobble = LinearMotion(0, 0, 0, 1, 0.3, 0);
  PushKey(27);
  DrawMovingPolhode(View('L', 3), wobble);
  ExpectTitle("Intersezione della rigata solidale con il piano z=2.5");
}

// The top of the manual's example: the origin stands at (0, 0, 20) and the angles turn, a
// rotation about that point. With the default answers for the manual's triangle, the fixed
// polhode's plane follows the origin and the moving one cuts at the barycentre's height 0:
// the fixed one stays at the origin, a pixel under the crossing of the axes, and neither
// shows a curve.
Motion ManualTop() {
  Motion m = LinearMotion(0, 0, 0, 1, 0, 3);
  m.laws[kLawZ] = Linear(0, 20);
  m.laws[kLawNutation] = {'C', 2, 0, 0.1, 0.5};
  return m;
}

const char* const kCutHint = "Si provi a cambiare la quota del piano di intercettazione.";

// What the notice of an empty polhode shows at its row (viewport baseline), line by line.
std::string NoticeShows(const Page& page, int row, const std::vector<std::string>& lines) {
  const TextLook look{DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, WHITE, BLACK};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = 10 + row + 12 * static_cast<int>(i);
    const std::string shown =
        RegionShowsText(page, {80, y - 9, 560, y + 2}, 319, y, lines[i], look);
    if (!shown.empty()) return lines[i] + ": " + shown;
  }
  return "";
}

// A polhode that shows nothing, no point on the screen or all of them on one pixel, says so
// on its screen after a second and a half, with the hint to change the height of the cutting
// plane; a plane motion, whose section is the same at every height, gets no such hint.
TEST_F(PolhodeTest, APolhodeThatShowsNothingSaysSo) {
  const std::string fixed = "La polare fissa si riduce a un punto o \x8A fuori dallo schermo.";
  const std::string moving = "La polare mobile si riduce a un punto o \x8A fuori dallo schermo.";
  settings.sectionHeight = 0;
  const struct {
    const char* name;
    Motion motion;
    bool fixedPolhode;
    std::vector<std::string> lines;
  } cases[] = {
      {"the manual's top, fixed polhode", ManualTop(), true, {fixed, kCutHint}},
      {"the manual's top, moving polhode", ManualTop(), false, {moving, kCutHint}},
      // A rotation about the fixed vertical axis: both centrodes are its trace.
      {"a plane rotation", LinearMotion(0, 0, 0, 1, 0, 0), true, {fixed}},
      // The screw axis of a rotation about a horizontal axis never meets the plane.
      {"an axis parallel to the plane", LinearMotion(0, 0, 0, 0, 1, 0), false, {moving, kCutHint}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Page before{};
    ShotAt(1400, before);
    RunSteps(300);
    if (c.fixedPolhode) {
      DrawFixedPolhode(View('L', 3), c.motion);
    } else {
      DrawMovingPolhode(View('L', 3), c.motion);
    }
    const Page after = Snapshot(0);
    EXPECT_EQ(CountColour(before, {0, 10, 639, 349}, WHITE), 0) << "not before 1.5 s";
    EXPECT_EQ(NoticeShows(after, 40, c.lines), "");
    if (c.lines.size() == 1) {
      EXPECT_EQ(CountColour(after, {0, 62, 639, 349}, WHITE), 0) << "one line only";
    }
  }
}

// Laid over the fixed polhode, the moving one's notice stands below the fixed one's.
TEST_F(PolhodeTest, TheOverlaidPolhodesNoticeStandsBelowTheFixedOnes) {
  const Motion spin = LinearMotion(0, 0, 0, 1, 0, 0);  // both centrodes are one point
  RunSteps(300);
  const FixedPolhodeShown fixed = DrawFixedPolhode(View('L', 3), spin);
  EscAt(fake.now + 3000);
  DrawOverlaidMovingPolhode(View('L', 3), spin, fixed);
  const Page both = Snapshot(0);
  EXPECT_EQ(
      NoticeShows(both, 40, {"La polare fissa si riduce a un punto o \x8A fuori dallo schermo."}),
      "");
  EXPECT_EQ(
      NoticeShows(both, 80, {"La polare mobile si riduce a un punto o \x8A fuori dallo schermo."}),
      "");
}

// A polhode that comes onto the screen after its notice was put up takes the notice down and
// gives back what it covered; one that shows from the start never puts it up.
TEST_F(PolhodeTest, TheNoticeGoesWhenThePolhodeComesOntoTheScreen) {
  // Rolling on y = 1 at 100 units a second from x = -500: at scale 1 it enters the screen at
  // x = -319, after 1.81 s.
  Motion late = LinearMotion(100, 0, 0, 100, 0, 0);
  late.laws[kLawX] = Linear(100, -500);
  Page notice{};
  ShotAt(1700, notice);
  RunSteps(400);
  DrawFixedPolhode(View('L', 1), late);
  const Page after = Snapshot(0);
  EXPECT_EQ(
      NoticeShows(notice, 40, {"La polare fissa si riduce a un punto o \x8A fuori dallo schermo."}),
      "");
  EXPECT_EQ(CountColour(after, {0, 10, 639, 349}, WHITE), 0);
  EXPECT_EQ(GetPixel(319, 45), LIGHTMAGENTA) << "the Y' axis under the notice is back";
  EXPECT_GT(CountColour(after, {0, 307, 639, 311}, LIGHTGREEN), 100) << "the curve came";

  FreshDrawing();
  RunSteps(400);
  DrawFixedPolhode(View('L', 7), RollingDisc());
  EXPECT_EQ(CountColour(Snapshot(0), {0, 10, 639, 349}, WHITE), 0);
}

}  // namespace
