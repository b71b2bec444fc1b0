// The curve tables with their default options hold the very points the screens draw: each
// screen runs for a while, then the picture is drawn again from the table's rows alone, and
// the two must agree pixel for pixel. A table that steps by another time, cuts another
// plane or takes another piece length than its screen shows up as a differing picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kinematics/curves.h"
#include "kinematics/kinematics.h"
#include "render/animation.h"
#include "render/axodes.h"
#include "render/detail/pacing.h"
#include "render/polhodes.h"
#include "render/scene.h"
#include "render_support.h"

namespace {

using namespace kltest;

using render_test::MakeCube;
using render_test::RenderTest;

// The axode and polhode screens draw below their title line.
constexpr int kPictureTop = 10;

// The origin wanders and rises while the body spins and nods, so that every table has
// rows that differ in all their columns.
Motion Wandering() {
  Motion m;
  m.laws[kLawX] = {'L', 1.0, 0.0, 0, 0};
  m.laws[kLawY] = {'S', 1.0, 0.0, 3.0, 20.0};
  m.laws[kLawZ] = {'L', 2.0, 5.0, 0, 0};
  m.laws[kLawPrecession] = {'L', 1.0, 0.0, 0, 0};
  m.laws[kLawNutation] = {'S', 2.0, 0.0, 0.2, 0.5};
  m.laws[kLawRotation] = {'L', 1.5, 0.0, 0, 0};
  return m;
}

struct Case {
  CurveMode mode;
  ViewMode view;
};

std::string Name(const Case& c) {
  return CurveModeName(c.mode) + " in view " + std::string(1, c.view);
}

class DrawnCurvesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The text settings the session's screens run with.
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
  void TearDown() override {
    FreeSolid(solid);
    RenderTest::TearDown();
  }

  // The rows of a mode up to the last instant of a screen that ran for the program time
  // now; the options are the defaults but for the view.
  std::vector<std::vector<double>> Rows(CurveMode mode, ViewMode view) {
    const double step = DefaultCurveStep(mode);
    const uint64_t steps = fake.now / render_detail::SlotMsOf(step);
    CurveOptions options;
    options.view = view;
    options.to = static_cast<double>(steps) * step;
    CurveTable table;
    const CurveResult result = ComputeCurve(mode, motion, options, table);
    EXPECT_TRUE(result.ok) << result.message;
    // The polhodes' tables begin with the point of t = 0 that their first line starts from.
    const bool fromZero = mode == CurveMode::kFixedPolhode || mode == CurveMode::kMovingPolhode;
    EXPECT_EQ(table.rows.size(), steps + (fromZero ? 1 : 0)) << Name({mode, view});
    return table.rows;
  }

  // Page 0 as it is now next to the same page redrawn by draw on a clear screen.
  std::string RedrawnDifference(const Page& drawn, int top, const std::function<void()>& draw) {
    SetActivePage(0);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    ClearDevice();
    SetViewPort(0, top, GetMaxX(), GetMaxY(), true);
    draw();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    EXPECT_GT(CountInk(PageData(0), {0, top, GetMaxX(), GetMaxY()}), 200) << "the picture is drawn";
    return FirstDifference(drawn, Snapshot(0), {0, top, GetMaxX(), GetMaxY()});
  }

  static AxisPiece PieceAt(const std::vector<double>& row, std::size_t first) {
    return {{row[first], row[first + 1], row[first + 2]},
            {row[first + 3], row[first + 4], row[first + 5]}};
  }
  static Vec3 PointOf(const std::vector<double>& row) { return {row[1], row[2], row[3]}; }

  const Motion motion = Wandering();
  Solid solid = nullptr;
};

TEST_F(DrawnCurvesTest, AxodeRulingsAreTheRowsInEveryView) {
  for (const Case& c : {Case{CurveMode::kFixedAxode, 'A'}, Case{CurveMode::kFixedAxode, 'L'},
                        Case{CurveMode::kFixedAxode, 'P'}, Case{CurveMode::kMovingAxode, 'A'},
                        Case{CurveMode::kMovingAxode, 'L'}, Case{CurveMode::kMovingAxode, 'P'}}) {
    SCOPED_TRACE(Name(c));
    const ViewSettings view = View(c.view, 3);
    fake.now = 0;
    EscAt(1000);
    if (c.mode == CurveMode::kFixedAxode) {
      DrawFixedAxode(view, motion);
    } else {
      DrawMovingAxode(view, motion);
    }
    const Page drawn = Snapshot(0);
    const auto rows = Rows(c.mode, c.view);
    EXPECT_EQ(RedrawnDifference(drawn, kPictureTop,
                                [&] {
                                  for (const auto& row : rows) {
                                    SetColor(RulingColour(row[0]));
                                    if (c.mode == CurveMode::kFixedAxode) {
                                      DrawAxisPiece(view, PieceAt(row, 1), false);
                                    } else {
                                      DrawBodyRuling(view, PieceAt(row, 1));
                                    }
                                  }
                                }),
              "");
  }
}

TEST_F(DrawnCurvesTest, PolhodePointsAreTheRows) {
  for (const CurveMode mode : {CurveMode::kFixedPolhode, CurveMode::kMovingPolhode}) {
    SCOPED_TRACE(Name({mode, 'A'}));
    const ViewSettings view = View('A', 7);
    fake.now = 0;
    EscAt(600);
    const bool fixed = mode == CurveMode::kFixedPolhode;
    if (fixed) {
      DrawFixedPolhode(view, motion);
    } else {
      DrawMovingPolhode(view, motion);
    }
    const Page drawn = Snapshot(0);
    const auto rows = Rows(mode, 'A');
    EXPECT_EQ(RedrawnDifference(drawn, kPictureTop,
                                [&] {
                                  if (fixed) {
                                    DrawFixedPlaneAxes();
                                  } else {
                                    DrawBodyPlaneAxes();
                                  }
                                  SetColor(fixed ? kAxisColour : LIGHTCYAN);
                                  auto place = [&](const std::vector<double>& row) {
                                    return fixed ? FixedPolhodePoint(7, PointOf(row))
                                                 : MovingPolhodePoint(7, PointOf(row));
                                  };
                                  for (std::size_t i = 1; i < rows.size(); ++i) {
                                    const ProjectedPoint a = place(rows[i]);
                                    PixelAt(a, YELLOW);
                                    LineBetween(a, place(rows[i - 1]));
                                  }
                                }),
              "");
  }
}

TEST_F(DrawnCurvesTest, EveryAnimationFrameIsItsPlacementAndAxisRows) {
  solid = MakeCube(10);
  for (const ViewMode mode : {'A', 'L', 'P'}) {
    SCOPED_TRACE(std::string(1, mode));
    const ViewSettings view = View(mode, 3);
    // Each frame is presented once as the page flips; keep every one.
    std::vector<Page> frames;
    int shown = -1;
    fake.onPresent = [&](ScreenMode) {
      if (GetVisualPage() == shown) return;
      shown = GetVisualPage();
      frames.push_back(PageData(shown));
    };
    fake.now = 0;
    EscAt(600);
    AnimateMotion(view, motion, solid);
    fake.onPresent = nullptr;

    const auto placements = Rows(CurveMode::kPlacement, mode);
    const auto axes = Rows(CurveMode::kAxis, mode);
    ASSERT_EQ(frames.size(), placements.size());
    ASSERT_EQ(axes.size(), placements.size());
    ViewSettings bodyFrameView = view;
    if (mode == 'P') bodyFrameView.scale = kPerspectivePlanScale;
    Solid reversed = CloneSolid(solid);
    Solid placed = CloneSolid(reversed);
    FreeSolid(reversed);
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const std::vector<double>& row = placements[k];
      const double t = row[0];
      ASSERT_EQ(axes[k][0], t);
      const Vec3 origin{row[1], row[2], row[3]};
      const RotationMatrix r{row[4], row[5],  row[6],  row[7], row[8],
                             row[9], row[10], row[11], row[12]};
      for (VertexNode *s = solid, *d = placed; s != nullptr; s = s->next, d = d->next) {
        d->position = BodyToFixed(r, s->position);
      }
      SetActivePage(1);
      ClearDevice();
      SetColor(WHITE);
      DrawFixedFrame(view);
      DrawBodyFrame(bodyFrameView, origin, motion, t);
      DrawSolid(view, origin, placed);
      SetColor(kAxisColour);
      DrawAxisPiece(view, PieceAt(axes[k], 1), true);
      EXPECT_EQ(FirstDifference(frames[k], PageData(1), {0, 0, GetMaxX(), GetMaxY()}), "")
          << "frame " << k + 1 << " of " << frames.size();
    }
    SetActivePage(0);
    FreeSolid(placed);
  }
}

}  // namespace
