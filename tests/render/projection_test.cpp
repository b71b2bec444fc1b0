#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_support.h"

namespace {

using namespace kltest;

using render_test::RenderTest;

class ProjectionTest : public RenderTest {};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(ProjectionTest, WorkedValuesWithTheSuggestedFigures) {
  // Scale 3, distance 20, height 40 on the 639 x 349 screen.
  EXPECT_EQ(ProjectAxonometric(3, {10, 20, 30}), (ScreenPoint{264, 268}));
  EXPECT_EQ(ProjectPlan(3, {10, 20, 30}), (ScreenPoint{349, 305}));
  EXPECT_EQ(ProjectPerspective(20, 40, {10, -5, 40}), (ScreenPoint{349, 218}));
  EXPECT_EQ(ProjectPerspective(20, 40, {0, 0, 10}), (ScreenPoint{319, 266}));
}

TEST_F(ProjectionTest, FixedOriginFallsOnTheBottomRow) {
  // The oblique view puts the origin a third of the way across, the others in the middle.
  EXPECT_EQ(ProjectAxonometric(3, {0, 0, 0}), (ScreenPoint{213, 349}));
  EXPECT_EQ(ProjectPlan(3, {0, 0, 0}), (ScreenPoint{319, 349}));
}

TEST_F(ProjectionTest, ExactHalvesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    int16_t column;
  };
  // Plan with scale 1: the column is 319 + Round(x).
  const Case cases[] = {{0.5, 319},  {1.5, 321},  {2.5, 321},  {-0.5, 319},
                        {-1.5, 317}, {0.49, 319}, {0.51, 320}, {-2.5, 317}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectPlan(1, {c.x, 0, 0}).x, c.column) << "x = " << c.x;
  }
  EXPECT_EQ(RoundHalfEven(-0.4), 0.0);
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4) + 0.0));
}

TEST_F(ProjectionTest, PlanIgnoresHeightAndTheOriginsHeight) {
  EXPECT_EQ(ProjectPlan(3, {4, 5, -1000}), ProjectPlan(3, {4, 5, 1000}));
  // Not even an unbounded origin height moves the plan.
  EXPECT_EQ(ProjectPlanOffset({1, 2, kNaN}, 3, {3, 4, 7}), ProjectPlan(3, {4, 6, 0}));
}

TEST_F(ProjectionTest, OffsetFormsSumAllThreeComponents) {
  const Vec3 origin{1, -2, 30};
  const Vec3 p{4, 7, -5};
  const Vec3 sum{5, 5, 25};
  EXPECT_EQ(ProjectAxonometricOffset(origin, 3, p), ProjectAxonometric(3, sum));
  EXPECT_EQ(ProjectPerspectiveOffset(20, 40, origin, p), ProjectPerspective(20, 40, sum));
  // The origin's height does change these two.
  EXPECT_NE(ProjectAxonometricOffset(origin, 3, p), ProjectAxonometric(3, {5, 5, -5}));
  EXPECT_NE(ProjectPerspectiveOffset(20, 40, origin, p), ProjectPerspective(20, 40, {5, 5, -5}));
}

TEST_F(ProjectionTest, ProjectInViewPicksTheViewAndThePerspectiveIgnoresScale) {
  settings.screenDistance = 25;
  settings.observerHeight = 10;
  const Vec3 p{10, -5, 40};
  EXPECT_EQ(ProjectInView(View('A', 4), p), ProjectAxonometric(4, p));
  EXPECT_EQ(ProjectInView(View('L', 4), p), ProjectPlan(4, p));
  EXPECT_EQ(ProjectInView(View('P', 1), p), ProjectPerspective(25, 10, p));
  EXPECT_EQ(ProjectInView(View('P', 7), p), ProjectPerspective(25, 10, p));
}

TEST_F(ProjectionTest, APointLevelWithTheEyeHasNoImage) {
  ProjectedPoint q = ExactPerspective(20, 40, {3, -105, 7});
  EXPECT_FALSE(q.defined);
  // Its rounded form lies far off every viewport rather than somewhere on the screen.
  EXPECT_EQ(ProjectPerspective(20, 40, {3, -105, 7}), (ScreenPoint{INT16_MIN, INT16_MIN}));
  // Just in front of and just behind the eye the formulas still apply.
  EXPECT_TRUE(ExactPerspective(20, 40, {3, -104.5, 7}).defined);
  EXPECT_TRUE(ExactPerspective(20, 40, {3, -106, 7}).defined);
}

TEST_F(ProjectionTest, PixelsBeyondSixteenBitsAreClamped) {
  struct Case {
    Vec3 p;
    ScreenPoint expected;
  };
  const Case cases[] = {
      {{1e6, 0, 0}, {INT16_MAX, 349}},
      {{-1e6, 0, 0}, {INT16_MIN, 349}},
      {{0, 1e6, 0}, {319, INT16_MIN}},
      {{0, -1e6, 0}, {319, INT16_MAX}},
      {{kInf, -kInf, 0}, {INT16_MAX, INT16_MAX}},
      {{kNaN, 0, 0}, {INT16_MIN, 349}},
      // Just inside the range nothing is clamped.
      {{32767 - 319, 0, 0}, {32767, 349}},
  };
  for (const Case& c : cases) {
    ScreenPoint s = ProjectPlan(1, c.p);
    EXPECT_EQ(s, c.expected) << c.p.x << ", " << c.p.y << " gave " << s.x << ", " << s.y;
  }
}

TEST_F(ProjectionTest, ExactFormKeepsTheUnroundedPosition) {
  ProjectedPoint q = ExactPlan(1, {1e9, 0.25, 0});
  EXPECT_DOUBLE_EQ(q.RealX(), 319 + 1e9);
  EXPECT_DOUBLE_EQ(q.RealY(), 349 - 0.25 * kScreenAspect);
  EXPECT_TRUE(q.Finite());
  EXPECT_FALSE(ExactPlan(1, {kInf, 0, 0}).Finite());
  EXPECT_EQ(q.Lifted(50).Rounded().y, 299);
}

TEST_F(ProjectionTest, ViewTitlesAndShiftUp) {
  EXPECT_EQ(ViewTitle('A'), "Vista Assonometrica");
  EXPECT_EQ(ViewTitle('P'), "Vista Prospettica");
  EXPECT_EQ(ViewTitle('L'), "Vista dall'alto");
  EXPECT_EQ(ShiftUp({10, 300}, 174), (ScreenPoint{10, 126}));
  EXPECT_EQ(ShiftUp({10, 300}, -5), (ScreenPoint{10, 305}));
  EXPECT_EQ(ShiftUp({10, INT16_MIN}, 50), (ScreenPoint{10, INT16_MIN}));
}

// ---- the turned view ----------------------------------------------------------------------

TEST_F(ProjectionTest, TurningGoesRoundTheFixedVerticalThenTiltsAboutTheScreensHorizontal) {
  struct Case {
    ViewTurn turn;
    Vec3 p, expected;
  };
  const Case cases[] = {
      // Counter-clockwise from above: the front of the scene (negative y) moves right.
      {{90, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 5}, {1, 0, 5}},
      {{-180, 0, 0}, {2, 3, 4}, {-2, -3, 4}},
      // Tilted forward: the top comes towards the viewer, the front goes down.
      {{0, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 90, 0}, {0, -1, 0}, {0, 0, -1}},
      {{0, 90, 0}, {7, 0, 0}, {7, 0, 0}},  // the screen's horizontal axis stays
      // Round first, then tilted about the axis that is horizontal on the screen.
      {{90, 90, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Vec3 got = Turned(c.turn, c.p);
    EXPECT_NEAR(got.x, c.expected.x, 1e-12);
    EXPECT_NEAR(got.y, c.expected.y, 1e-12);
    EXPECT_NEAR(got.z, c.expected.z, 1e-12);
  }
}

TEST_F(ProjectionTest, TheDefaultTurnLeavesEveryViewAsItWas) {
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  // Also for points whose arithmetic a rotation by zero would spoil (0 x infinity).
  const Vec3 points[] = {{10, 20, 30}, {3, -106, 7}, {kInf, 0, 1}, {0, kNaN, 2}, {-1e300, 5, 0}};
  for (const ViewMode mode : {'A', 'L', 'P'}) {
    for (const Vec3& p : points) {
      const ProjectedPoint turned = ExactInView(View(mode, 3), p);
      const ProjectedPoint plain = mode == 'P'   ? ExactPerspective(20, 40, p)
                                   : mode == 'L' ? ExactPlan(3, p)
                                                 : ExactAxonometric(3, p);
      EXPECT_EQ(turned.Rounded(), plain.Rounded()) << mode;
      EXPECT_EQ(turned.defined, plain.defined) << mode;
    }
  }
}

TEST_F(ProjectionTest, ZoomGrowsTheDistancesFromTheMiddleOfTheViewport) {
  const ViewTurn doubled{0, 0, 4};
  const ViewTurn halved{0, 0, -4};
  // The middle stays, other points go twice as far from it, or half as far.
  EXPECT_EQ(Zoomed(doubled, ExactPlan(1, {0, 175 / kScreenAspect, 0})).Rounded(),
            (ScreenPoint{319, 174}));
  const ProjectedPoint corner = ExactPlan(1, {100, 0, 0});  // (419, 349)
  EXPECT_EQ(Zoomed(doubled, corner).Rounded(), (ScreenPoint{519, 524}));
  EXPECT_EQ(Zoomed(halved, corner).Rounded(), (ScreenPoint{369, 262}));
  // The plan zooms but does not turn.
  ViewSettings plan = View('L', 1);
  plan.turn = ViewTurn{45, 30, 4};
  EXPECT_EQ(ExactInView(plan, {100, 0, 9}).Rounded(), (ScreenPoint{519, 524}));
}

TEST_F(ProjectionTest, TurnedRoundAPerspectiveShowsNothingBehindTheEye) {
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  ViewSettings view = View('P', 3);
  // A point 150 units behind the fixed origin is drawn; half a turn brings it 45 units
  // behind the eye, which stands at y = -105.
  EXPECT_TRUE(ExactInView(view, {0, 150, 0}).defined);
  view.turn = ViewTurn{180, 0, 0};
  EXPECT_FALSE(ExactInView(view, {0, 150, 0}).defined);
  EXPECT_TRUE(ExactInView(view, {0, 50, 0}).defined);
  EXPECT_EQ(ExactInView(view, {0, 50, 0}).Rounded(), ProjectPerspective(20, 40, {0, -50, 0}));
}

}  // namespace
