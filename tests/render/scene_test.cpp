#include "render/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/heap.h"
#include "render_support.h"

namespace {

using namespace kltest;

using render_test::RenderTest;

constexpr double kInf = std::numeric_limits<double>::infinity();

ProjectedPoint At(double x, double y) {
  ProjectedPoint p;
  p.dx = x;
  p.dy = -y;
  return p;
}

class SceneTest : public RenderTest {
 protected:
  void TearDown() override {
    FreeSolid(solid);
    RenderTest::TearDown();
  }
  // A solid of two vertices; linked says whether the first lists the second.
  void TwoVertices(const Vec3& a, const Vec3& b, bool linked) {
    VertexNode* second = AddVertex(solid, b, nextVertexId);
    VertexNode* first = AddVertex(solid, a, nextVertexId);
    if (linked) AddLink(first->links, second);
  }
  Solid solid = nullptr;
};

TEST_F(SceneTest, FarLinesAreCutToTheViewportBeforeRounding) {
  struct Case {
    const char* name;
    ProjectedPoint a, b;
  };
  // Each line runs from a point on the screen (or far off it) along y = 100 + (x - 100) / 4.
  const Case cases[] = {
      {"near to far", At(100, 100), At(100 + 4e9, 100 + 1e9)},
      {"far to near", At(100 + 4e9, 100 + 1e9), At(100, 100)},
      {"both far, crossing", At(100 - 4e9, 100 - 1e9), At(100 + 4e9, 100 + 1e9)},
      // Clamping each end to 16 bits on its own would tilt this one.
      {"beyond 16 bits", At(100 - 40000, 100 - 10000), At(100 + 40000, 100 + 10000)},
      {"within 16 bits", At(100, 100), At(100 + 8000, 100 + 2000)},
      // Far enough that pulling each coordinate in on its own would turn the line.
      {"near to very far", At(100, 100), At(100 + 4e14, 100 + 1e14)},
      {"very far to very far", At(100 - 4e13, 100 - 1e13), At(100 + 4e14, 100 + 1e14)},
  };
  for (const Case& c : cases) {
    ClearDevice();
    SetColor(WHITE);
    LineBetween(c.a, c.b);
    int onLine = 0, offLine = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (GetPixel(x, y) == BLACK) continue;
        (std::fabs(y - (100 + (x - 100) / 4.0)) <= 1.0 ? onLine : offLine)++;
      }
    }
    EXPECT_EQ(offLine, 0) << c.name;
    // One pixel per column from the start (or the left edge) out to the right edge.
    EXPECT_EQ(onLine, c.a.RealX() < 0 || c.b.RealX() < 0 ? 640 : 540) << c.name;
    EXPECT_NE(GetPixel(639, 235), BLACK) << c.name;
  }
}

// Ends some 1e29 pixels off the screen, of a line that crosses it: the cut ends are placed on
// the edges they cross, not found by adding up numbers of that size (whose error alone is
// beyond any pixel number), so the line is drawn across the screen where it runs.
TEST_F(SceneTest, LinesFromFarBeyondAnyPixelNumberCrossTheScreenWhereTheyRun) {
  struct Case {
    const char* name;
    ProjectedPoint a, b;
    bool steep;  // one pixel a row (else one a column)
  };
  const Case cases[] = {
      {"steep", At(332.902093443135341, 175 - 4.55218525476588e+29),
       At(317.9627891773371453, 175 + 4.4689704479167678e+29), true},
      {"flat", At(320 - 3.0517578125e+31, 90.4), At(320 + 2.718281828e+31, 120.6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDevice();
    SetColor(WHITE);
    LineBetween(c.a, c.b);
    const long double x1 = c.a.RealX(), y1 = c.a.RealY(), x2 = c.b.RealX(), y2 = c.b.RealY();
    const int across = c.steep ? kScreenHeight : kScreenWidth;
    for (int i = 0; i < across; ++i) {
      // Where the line runs at this row (or column), and the pixels drawn there.
      const long double at =
          c.steep ? x1 + (i - y1) * (x2 - x1) / (y2 - y1) : y1 + (i - x1) * (y2 - y1) / (x2 - x1);
      int drawn = 0;
      for (int j = 0; j < (c.steep ? kScreenWidth : kScreenHeight); ++j) {
        if ((c.steep ? GetPixel(j, i) : GetPixel(i, j)) == BLACK) continue;
        ++drawn;
        EXPECT_LE(std::fabs(static_cast<double>(j - at)), 1.0) << i << ", " << j;
      }
      ASSERT_EQ(drawn, 1) << "at " << i;
    }
  }
}

TEST_F(SceneTest, LinesWithNoDrawablePointDrawNothing) {
  ProjectedPoint eyeLevel;
  eyeLevel.defined = false;
  ProjectedPoint notANumber = At(std::nan(""), 5);
  const ProjectedPoint lines[][2] = {{At(10, 10), eyeLevel},
                                     {eyeLevel, At(10, 10)},
                                     {At(10, 10), notANumber},
                                     // Wholly off the screen, beyond the 16-bit range.
                                     {At(-1e9, -1e9), At(-2e9, 1e9)}};
  SetColor(WHITE);
  for (const auto& line : lines) LineBetween(line[0], line[1]);
  CircleAround(eyeLevel, 3);
  CircleAround(At(1e7, 1e7), 3);
  PixelAt(notANumber, WHITE);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);
}

TEST_F(SceneTest, InfiniteEndsStillGiveTheirDirection) {
  // A line from the screen to a point infinitely far to the right stays on its row.
  SetColor(WHITE);
  LineBetween(At(300, 40), At(kInf, 40));
  EXPECT_EQ(CountColour(PageData(0), {300, 40, 639, 40}, WHITE), 340);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 340);
}

TEST_F(SceneTest, FarLinesRespectTheViewport) {
  SetViewPort(100, 50, 199, 149, true);
  SetColor(WHITE);
  // Across the whole screen horizontally, through the viewport's row 10.
  LineBetween(At(-1e8, 10), At(1e8, 10));
  EXPECT_EQ(CountColour(PageData(0), {100, 60, 199, 60}, WHITE), 100);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 100);
}

TEST_F(SceneTest, SolidEdgesAreDrawnPerLinkAndUnlinkedVerticesDrawNothing) {
  TwoVertices({0, 0, 0}, {10, 0, 0}, false);
  SetColor(WHITE);
  DrawSolid(View('L', 3), {0, 0, 0}, solid);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);

  FreeSolid(solid);
  TwoVertices({0, 0, 0}, {10, 0, 0}, true);
  // In plan at scale 3 from origin (5, 10, 99): from (334, 327) to (364, 327).
  DrawSolid(View('L', 3), {5, 10, 99}, solid);
  EXPECT_EQ(CountColour(PageData(0), {334, 327, 364, 327}, WHITE), 31);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 31);
  EXPECT_EQ(GetColor(), WHITE);
}

TEST_F(SceneTest, PerspectiveEdgeThroughTheEyeIsLeftOut) {
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  // The first vertex sits level with the eye (y + 105 = 0) once placed at the origin.
  TwoVertices({1, -110, 0}, {1, 10, 0}, true);
  SetColor(WHITE);
  DrawSolid(View('P', 3), {0, 5, 0}, solid);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);
}

// Uniform rotation about the vertical through the fixed origin.
Motion Spin() {
  return LinearMotion(0, 0, 0, 1, 0, 0);
}

TEST_F(SceneTest, ScrewAxisHasEndCirclesAndNothingForATranslation) {
  const Motion motion = Spin();
  const RateMotion rates = DeriveMotion(motion);
  // Axonometric at scale 3: the axis runs up from (213, 349) to (213, 130).
  SetColor(LIGHTGREEN);
  DrawScrewAxis(View('A', 3), {0, 0, 0}, 1.0, 100, motion, rates);
  EXPECT_EQ(CountColour(PageData(0), {213, 135, 213, 340}, LIGHTGREEN), 206);
  // The end circles reach 3 pixels to either side.
  EXPECT_EQ(GetPixel(216, 130), LIGHTGREEN);
  EXPECT_EQ(GetPixel(210, 130), LIGHTGREEN);
  EXPECT_EQ(GetPixel(216, 349), LIGHTGREEN);

  ClearDevice();
  DrawAxisRuling(View('A', 3), {0, 0, 0}, 1.0, 100, motion, rates);
  EXPECT_EQ(CountColour(PageData(0), {213, 130, 213, 349}, LIGHTGREEN), 220);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 220) << "a ruling has no end circles";

  settings.translationOnly = true;
  ClearDevice();
  DrawScrewAxis(View('A', 3), {0, 0, 0}, 1.0, 100, motion, rates);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);
  DrawAxisRuling(View('A', 3), {0, 0, 0}, 1.0, 100, motion, rates);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 220)
      << "the ruling does not look at translationOnly";
}

TEST_F(SceneTest, FixedFrameAxesTitleAndRestoredSettings) {
  SetColor(YELLOW);
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  DrawFixedFrame(View('L', 2));
  // Plan at scale 2: O = (0, 2, 0) is (319, 346); x' ends at (519, 346), y' at (319, 200).
  EXPECT_EQ(CountColour(PageData(0), {330, 346, 510, 346}, LIGHTCYAN), 181);
  EXPECT_EQ(CountColour(PageData(0), {319, 210, 319, 340}, LIGHTCYAN), 131);
  EXPECT_EQ(GetPixel(323, 346), LIGHTCYAN) << "origin circle of radius 2 x scale";
  Page title =
      TextAlone({DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN}, 15, 100, "Vista dall'alto");
  EXPECT_EQ(FirstDifference(PageData(0), title, {0, 85, 200, 105}), "");
  EXPECT_EQ(GetColor(), YELLOW);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, SMALL_FONT);
  EXPECT_EQ(text.charsize, 4);
  EXPECT_EQ(text.horiz, CENTER_TEXT);
}

TEST_F(SceneTest, PerspectiveFixedFrameStandsBehindThePictureAndKeepsASmallCircle) {
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  DrawFixedFrame(View('P', 7));
  ScreenPoint o = ProjectPerspective(20, 40, {0, 21, 0});
  ScreenPoint x = ProjectPerspective(20, 40, {100, 21, 0});
  EXPECT_EQ(GetPixel(o.x + 2, o.y), LIGHTCYAN);
  EXPECT_EQ(GetPixel(o.x - 2, o.y), LIGHTCYAN);
  EXPECT_EQ(GetPixel(o.x - 7, o.y), BLACK) << "the radius does not grow with the scale";
  EXPECT_EQ(GetPixel((o.x + x.x) / 2, (o.y + x.y) / 2), LIGHTCYAN);
}

TEST_F(SceneTest, BodyFrameCircleAxesAndTimeLabel) {
  const Motion still = LinearMotion(0, 0, 0, 0, 0, 0);
  SetColor(WHITE);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  DrawBodyFrame(View('L', 2), {0, 50, 0}, still, 2.43);
  // Plan at scale 2, origin (319, 276): x axis 20 units long, to (359, 276).
  EXPECT_EQ(GetPixel(317, 276), LIGHTRED) << "circle of radius = scale";
  // (The "z" label of the point-like z axis sits just right of the origin.)
  EXPECT_EQ(CountColour(PageData(0), {332, 276, 359, 276}, LIGHTRED), 28);
  EXPECT_EQ(CountColour(PageData(0), {360, 270, 639, 282}, LIGHTRED), 0);
  EXPECT_EQ(GetColor(), WHITE);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.horiz, CENTER_TEXT) << "the justification is the caller's";
}

TEST_F(SceneTest, TimeLabelHasOneDecimal) {
  const Motion still = LinearMotion(0, 0, 0, 0, 0, 0);
  struct Case {
    double t;
    const char* label;
  };
  const Case cases[] = {
      {0.03, "[t=0.0 s]"}, {12.34, "[t=12.3 s]"}, {0.96, "[t=1.0 s]"}, {2.43, "[t=2.4 s]"}};
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  for (const Case& c : cases) {
    ClearDevice();
    // Far below the label so the frame does not touch it.
    DrawBodyFrame(View('L', 1), {0, 100, 0}, still, c.t);
    Page alone =
        TextAlone({DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTMAGENTA}, 50, 50, c.label);
    EXPECT_EQ(FirstDifference(PageData(0), alone, {0, 30, 200, 60}), "") << c.label;
  }
}

TEST_F(SceneTest, BodyFrameTurnsWithTheBody) {
  // A quarter turn of precession: the body x axis points along the fixed y axis.
  Motion turned = LinearMotion(0, 0, 0, 0, 0, 0);
  turned.laws[kLawPrecession].p2 = M_PI / 2;
  DrawBodyFrame(View('L', 2), {0, 50, 0}, turned, 0.0);
  // From (319, 276) up 20 units: 29 pixels (20 x 2 x 0.7292).
  EXPECT_EQ(CountColour(PageData(0), {319, 247, 319, 273}, LIGHTRED), 27);
  EXPECT_EQ(GetPixel(330, 276), BLACK);
}

}  // namespace
