#include "render/body_coordinates.h"

#include <gtest/gtest.h>

#include "render/projection.h"
#include "render_support.h"
#include "support/screen.h"

namespace {

using namespace kltest;

using render_test::RenderTest;

class BodyCoordinatesTest : public RenderTest {
 protected:
  void TearDown() override {
    FreeSolid(solid);
    RenderTest::TearDown();
  }
  Solid solid = nullptr;
};

TEST_F(BodyCoordinatesTest, VerticesAreLabelledWithRoundedBodyCoordinates) {
  struct Case {
    Vec3 position;
    ViewMode mode;
    const char* label;
    Vec3 bodyOrigin;  // the label shows the body coordinates, drawn where the origin puts them
  };
  const Case cases[] = {
      {{2.5, -0.4, 7.6}, 'A', "(2,0,8)", {0, 0, 0}},
      {{-1.5, 3.49, -2.5}, 'A', "(-2,3,-2)", {0, 0, 0}},
      {{0, 0, 0}, 'P', "(0,0,0)", {0, 0, 0}},
      {{4, 1, 30}, 'L', "(4,1,30)", {0, 0, 0}},  // any view but the perspective is shown oblique
      {{2.5, -0.4, 7.6}, 'A', "(2,0,8)", {30, -20, 15}},
      {{1, 2, 3}, 'P', "(1,2,3)", {-6, 40, 20}},
  };
  for (const Case& c : cases) {
    ClearDevice();
    FreeSolid(solid);
    AddVertex(solid, c.position, nextVertexId);
    ShowBodyCoordinates(View(c.mode, 3, c.bodyOrigin), solid);
    const Vec3 raised{c.bodyOrigin.x + c.position.x, c.bodyOrigin.y + c.position.y,
                      c.bodyOrigin.z + c.position.z + 10};
    const ScreenPoint at =
        c.mode == 'P' ? ProjectPerspective(20, 40, raised) : ProjectAxonometric(3, raised);
    const Page alone =
        TextAlone({SMALL_FONT, 4, LEFT_TEXT, BOTTOM_TEXT, WHITE}, at.x + 5, 34 + at.y - 15, c.label,
                  {0, 34, kScreenWidth - 1, kScreenHeight - 1});
    // Between the label's top and the bottom edge of the frame.
    const int row = 34 + at.y - 15;
    EXPECT_GT(CountColour(PageData(0), {at.x + 5, row - 20, at.x + 80, 346}, WHITE), 10) << c.label;
    EXPECT_EQ(FirstDifference(PageData(0), alone, {at.x + 5, row - 20, at.x + 80, 346}), "")
        << c.label;
  }
}

TEST_F(BodyCoordinatesTest, FramedScreenIsBlueWhileShownAndSettingsComeBack) {
  AddVertex(solid, {0, 0, 0}, nextVertexId);
  SetColor(CYAN);
  SetBkColor(GREEN);
  SetFillStyle(HATCH_FILL, RED);
  SetTextStyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
  SetTextJustify(RIGHT_TEXT, TOP_TEXT);
  const DrawingSettings settings = CurrentDrawingSettings();
  int backgroundWhileShown = -1;
  fake.onBlockingRead = [&] { backgroundWhileShown = GetBkColor(); };
  ShowBodyCoordinates(View('A', 3), solid);
  EXPECT_EQ(backgroundWhileShown, BLUE);
  // Everything comes back, the viewport as the whole screen it was.
  EXPECT_EQ(settings.viewport.x2, 639);
  EXPECT_EQ(CurrentDrawingSettings(), settings);

  // The outer frame, the title band's border, its magenta pattern and the white title.
  for (ScreenPoint p : {ScreenPoint{1, 100}, ScreenPoint{638, 100}, ScreenPoint{100, 348},
                        ScreenPoint{100, 33}, ScreenPoint{2, 20}}) {
    EXPECT_EQ(GetPixel(p.x, p.y), YELLOW) << p.x << ", " << p.y;
  }
  EXPECT_GT(CountColour(PageData(0), {3, 3, 636, 32}, MAGENTA), 5000);
  EXPECT_GT(CountColour(PageData(0), {200, 3, 440, 32}, WHITE), 100);
  EXPECT_EQ(CountColour(PageData(0), {3, 3, 636, 32}, YELLOW), 0);
}

TEST_F(BodyCoordinatesTest, TallBodyLosesItsTopInsteadOfCoveringTheTitle) {
  VertexNode* top = AddVertex(solid, {0, 0, 300}, nextVertexId);
  VertexNode* bottom = AddVertex(solid, {0, 0, 0}, nextVertexId);
  AddLink(bottom->links, top);
  ShowBodyCoordinates(View('A', 3), solid);
  EXPECT_EQ(CountColour(PageData(0), {3, 3, 636, 32}, YELLOW), 0);
  // The edge runs straight up the column of the origin to the first row below the band.
  EXPECT_EQ(GetPixel(213, 34), YELLOW);
  EXPECT_EQ(GetPixel(213, 200), YELLOW);
}

}  // namespace
