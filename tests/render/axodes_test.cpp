#include "render/axodes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend.h"
#include "render/projection.h"
#include "render_support.h"

namespace {

using namespace kltest;

using render_test::RenderTest;

class AxodeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The session loop's style for the pictures' titles.
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
};

// Turning about a vertical axis that slides 50 units a second along x: in the oblique view
// at scale 1 the ruling at t = 0.02 n is the column 231 + n, rows 273 to 346.
Motion SlidingSpin() {
  return LinearMotion(50, 0, 0, 1, 0, 0);
}
int RulingColumn(int n) {
  return 231 + n;
}

TEST_F(AxodeTest, RulingColourChangesEverySecond) {
  struct Case {
    double t;
    int colour;
  };
  const Case cases[] = {{0.02, BLUE},   {0.48, BLUE},   {0.52, GREEN},  {1.48, GREEN},
                        {1.52, CYAN},   {13.52, WHITE}, {14.48, WHITE}, {14.52, WHITE},
                        {15.48, WHITE}, {15.52, BLUE},  {16.6, GREEN},  {31.0, WHITE},
                        {1e300, BLUE}};
  for (const Case& c : cases) EXPECT_EQ(RulingColour(c.t), c.colour) << "t = " << c.t;
}

TEST_F(AxodeTest, FixedAxodeRulingsAreBlueThenGreen) {
  EscAt(75 * 20);  // read after the 75th ruling
  DrawFixedAxode(View('A', 1, {0, 0, 0}), SlidingSpin());
  for (int n = 1; n <= 75; ++n) {
    if (n == 25 || n == 75) continue;  // t = 0.5 and 1.5 sit on the boundaries
    const int expected = n < 25 ? BLUE : GREEN;
    EXPECT_EQ(CountColour(PageData(0), {RulingColumn(n), 273, RulingColumn(n), 346}, expected), 74)
        << "ruling " << n;
  }
  EXPECT_EQ(CountInk(PageData(0), {RulingColumn(76), 10, 639, 349}), 0) << "no ruling after Esc";
  EXPECT_EQ(CountInk(PageData(0), {0, 10, RulingColumn(0), 349}), 0);
}

TEST_F(AxodeTest, EscAfterTheFirstRulingLeavesExactlyOne) {
  PutPixel(600, 300, RED);  // the screen is cleared first
  PushKey(27);
  DrawFixedAxode(View('A', 1, {0, 0, 0}), SlidingSpin());
  EXPECT_EQ(CountColour(PageData(0), {RulingColumn(1), 273, RulingColumn(1), 346}, BLUE), 74);
  EXPECT_EQ(CountInk(PageData(0), {0, 10, 639, 349}), 74);
  EXPECT_EQ(fake.now, 20u);
  EXPECT_EQ(GetColor(), WHITE);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.y1, 0);
  EXPECT_EQ(viewport.y2, 349);
}

TEST_F(AxodeTest, EachRulingStartsAtTheLevelOfTheOriginOfTheStepBefore) {
  // The first ruling starts level with the body origin handed in (z = 30), the second
  // level with the origin of the motion at t = 0.02 (z = 0).
  EscAt(2 * 20);
  DrawFixedAxode(View('A', 1, {0, 0, 30}), SlidingSpin());
  auto lowestInk = [](int column) {
    for (int y = 349; y >= 10; --y) {
      if (GetPixel(column, y) != BLACK) return y;
    }
    return -1;
  };
  EXPECT_EQ(lowestInk(RulingColumn(1)), 10 + 349 - 35);
  EXPECT_EQ(lowestInk(RulingColumn(2)), 346);
  EXPECT_EQ(CountInk(PageData(0), {RulingColumn(3), 10, 639, 349}), 0);
}

TEST_F(AxodeTest, TitleLineIsKeptClearOfTheRulings) {
  PushKey(27);
  // At scale 7 the ruling reaches far above the top of the screen.
  DrawFixedAxode(View('A', 7, {0, 0, 0}), SlidingSpin());
  const Page title =
      TextAlone({SMALL_FONT, 4, CENTER_TEXT, BOTTOM_TEXT, WHITE}, 320, 6, "Rigata fissa :");
  EXPECT_EQ(FirstDifference(PageData(0), title, {0, 0, 639, 9}), "");
  EXPECT_GT(CountColour(PageData(0), {0, 10, 639, 10}, BLUE), 0)
      << "the ruling runs up to the title line";
}

TEST_F(AxodeTest, MovingAxodeInPlanIsLiftedHalfTheScreen) {
  // The disc rolling on y = 1: in the body the axis stays at (sin t, cos t), a point in plan.
  PushKey(27);
  DrawMovingAxode(View('L', 7), LinearMotion(1, 0, 0, 1, 0, 0));
  // Unlifted the point would be at row 344 of the picture; lifted by 174 it is at 170,
  // that is 180 on the screen.
  EXPECT_EQ(GetPixel(319, 180), BLUE);
  EXPECT_EQ(CountInk(PageData(0), {0, 10, 639, 349}), 1);
  const Page title =
      TextAlone({SMALL_FONT, 4, CENTER_TEXT, BOTTOM_TEXT, WHITE}, 320, 6, "Rigata solidale :");
  EXPECT_EQ(FirstDifference(PageData(0), title, {0, 0, 639, 9}), "");
}

TEST_F(AxodeTest, MovingRulingIsPlacedAndSizedForTheView) {
  // The disc rolling on y = 1: in the body the axis is the vertical through
  // (sin t, cos t), and its ruling rises from the body origin's level.
  struct Case {
    ViewMode mode;
    Vec3 shift;     // where the view puts the body-frame points
    double length;  // the ruling's length in that view
  };
  const Case cases[] = {{'A', {20, 20, 0}, 120}, {'P', {0, 20, 0}, 100}};
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  const double t = 0.02;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PushKey(27);
    DrawMovingAxode(View(c.mode, 2), LinearMotion(1, 0, 0, 1, 0, 0));
    auto at = [&](double z) {
      const Vec3 p{std::sin(t) + c.shift.x, std::cos(t) + c.shift.y, z};
      ScreenPoint s = c.mode == 'P' ? ProjectPerspective(20, 40, p) : ProjectAxonometric(2, p);
      s.y += 10;  // the picture's viewport starts below the title
      return s;
    };
    const ScreenPoint foot = at(0), top = at(c.length), beyond = at(c.length + 6);
    ASSERT_EQ(foot.x, top.x) << "a vertical ruling";
    EXPECT_EQ(GetPixel(foot.x, foot.y), BLUE);
    EXPECT_EQ(GetPixel(top.x, top.y), BLUE);
    EXPECT_EQ(GetPixel(beyond.x, beyond.y), BLACK) << "no longer than " << c.length;
    EXPECT_EQ(CountInk(PageData(0), {0, 10, 639, 349}),
              CountColour(PageData(0), {foot.x, top.y, foot.x, foot.y}, BLUE))
        << "nothing but the one ruling";
  }
}

TEST_F(AxodeTest, FarRulingsOfANearlyStillMotionDoNotStopTheDrawing) {
  // The rotation rates pass through zero: the axis flies off to enormous distances.
  Motion motion = LinearMotion(1, 0, 0, 0, 0, 0);
  motion.laws[kLawPrecession] = MotionLaw{'Q', 1, -1, 0, 0};
  for (ViewMode mode : {'A', 'L', 'P'}) {
    fake.now = 0;
    EscAt(200 * 20);
    DrawFixedAxode(View(mode, 3, {0, 0, 0}), motion);
    fake.now = 0;
    EscAt(200 * 20);
    DrawMovingAxode(View(mode, 3), motion);
  }
  EXPECT_EQ(fake.now, 200u * 20u);
}

}  // namespace
