// The rolling picture in whole-program runs of the guided tour, measured on the shots as a
// person would look at them: the Poinsot cones of case 3 touching along the screw axis, and
// the rod of case 2, whose moving centrode rolls inside the fixed one.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/projection.h"
#include "render/rolling.h"
#include "support/program_run.h"

namespace {

using namespace kltest;

class RollingRun : public ProgramRun {};

// Esc on the screens of the tour cycle still to come, then the end of the program.
std::string ToTheEnd(int screens) {
  std::string keys;
  for (int i = 0; i < screens; ++i) keys += "key Esc\n";
  return keys + "type s\nkey Enter\n";
}

// Whether a colour is within `reach` pixels of (x, y).
bool Near(const Picture& shot, int x, int y, int reach, const std::vector<int>& colours) {
  for (int v = std::max(0, y - reach); v <= std::min(shot.height - 1, y + reach); ++v) {
    for (int u = std::max(0, x - reach); u <= std::min(shot.width - 1, x + reach); ++u) {
      for (int colour : colours) {
        if (shot.At(u, v) == colour) return true;
      }
    }
  }
  return false;
}

// The fraction of the light green pixels of the screw axis with both surfaces' colours within
// 5 pixels (under 2 units at the tour's scale 3), counting only the pixels clear of the body
// and the frames drawn over the surfaces: where the two surfaces meet along the axis, nearly
// all of them.
double AxisBetweenTheSurfaces(const Picture& shot) {
  int axis = 0, between = 0;
  for (int y = 25; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != LIGHTGREEN) continue;
      if (Near(shot, x, y, 2, {WHITE, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA})) continue;
      ++axis;
      between += Near(shot, x, y, 5, {kFixedSurfaceColour}) &&
                 Near(shot, x, y, 5, {kCarriedSurfaceColour});
    }
  }
  EXPECT_GT(axis, 50) << "the axis in the picture";
  return axis == 0 ? 0.0 : static_cast<double>(between) / axis;
}

// A circle fitted by least squares to points of the plane.
struct Circle {
  double x = 0, y = 0, radius = 0;
};

Circle FitCircle(const std::vector<Vec3>& points) {
  // x^2 + y^2 + D x + E y + F = 0, the normal equations of D, E, F.
  double m[3][4] = {};
  for (const Vec3& p : points) {
    const double row[4] = {p.x, p.y, 1, -(p.x * p.x + p.y * p.y)};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) m[i][j] += row[i] * row[j];
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int k = i + 1; k < 3; ++k) {
      const double f = m[k][i] / m[i][i];
      for (int j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
    }
  }
  double s[3];
  for (int i = 2; i >= 0; --i) {
    s[i] = m[i][3];
    for (int j = i + 1; j < 3; ++j) s[i] -= m[i][j] * s[j];
    s[i] /= m[i][i];
  }
  Circle c{-s[0] / 2, -s[1] / 2, 0};
  c.radius = std::sqrt(c.x * c.x + c.y * c.y - s[2]);
  return c;
}

// The pixels of a colour in the rectangle, as points of the fixed frame's plan at a scale.
std::vector<Vec3> PlanPoints(const Picture& shot, const Rect& r, int colour, int scale) {
  std::vector<Vec3> points;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (shot.At(x, y) != colour) continue;
      points.push_back({(x - 319.0) / scale, (349.0 - y) / (scale * kScreenAspect), 0});
    }
  }
  return points;
}

double Distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x1 - x2, y1 - y2);
}

// Tour case 3: the fixed cone swept so far and the body's cone carried onto it, touching along
// the light green axis; seen from another side they still touch; R again gives back the plain
// frame, pixel for pixel.
TEST_F(RollingRun, ThePoinsotConesTouchAlongTheScrewAxis) {
  SeedAllArchives();
  const std::string script = kPastTitle + MenuRow(3) +
                             "type 3\nkey Enter\nkey Enter\nwait 1\nkey Esc\n"
                             // Held at t = 4.5 s, as the manual shows it.
                             "wait 4.5\nkey Space\nshot plain.png\n"
                             "key r\nshot cones.png\n"
                             "drag 120 0\nshot turned.png\nkey Home\nshot home.png\n"
                             "key r\nshot again.png\n" +
                             ToTheEnd(5);
  ASSERT_EQ(Run(script), 0) << LogText();

  const Picture plain = ShotNamed("plain.png");
  const Picture cones = ShotNamed("cones.png");
  // Below the status row, where PAUSA is written in yellow, and the legend under it.
  const Rect below{0, 25, 639, 349};
  EXPECT_EQ(CountColour(plain, below, kFixedSurfaceColour), 0);
  EXPECT_EQ(CountColour(plain, below, kCarriedSurfaceColour), 0);
  EXPECT_GT(CountColour(cones, below, kFixedSurfaceColour), 5000);
  EXPECT_GT(CountColour(cones, below, kCarriedSurfaceColour), 5000);
  EXPECT_GT(AxisBetweenTheSurfaces(cones), 0.95);

  const Picture turned = ShotNamed("turned.png");
  EXPECT_NE(turned, cones);
  EXPECT_GT(AxisBetweenTheSurfaces(turned), 0.95) << "touching, seen from another side";
  EXPECT_EQ(ShotNamed("home.png"), cones);
  EXPECT_EQ(ShotNamed("again.png"), plain) << "R again: the plain frame exactly";
}

// Tour case 3 held at t = 4.0 s, as the manual shows it, and turned down by a drag, where the
// carried cone runs through both labels from end to end: the view title and the time label
// still stand on plain ground, a margin of 2 pixels round their text, with nothing of the
// surfaces in it.
TEST_F(RollingRun, TheLabelsOfTheViewStandOnPlainGroundOverTheSurfaces) {
  SeedAllArchives();
  const std::string script = kPastTitle + MenuRow(3) +
                             "type 3\nkey Enter\nkey Enter\nkey Esc\nkey r\nwait 3.8\n"
                             "key Space\nshot cones.png\ndrag 0 40\nshot turned.png\n" +
                             ToTheEnd(5);
  ASSERT_EQ(Run(script), 0) << LogText();

  struct Label {
    const char* text;
    int x, y;
    TextLook look;
    Rect ground;
  };
  const Label labels[] = {
      {"Vista Assonometrica", 15, 100,
       TextLook{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK}, Rect{13, 91, 168, 102}},
      {"[t=4.0 s]", 50, 50,
       TextLook{DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, LIGHTMAGENTA, BLACK},
       Rect{12, 41, 87, 52}},
  };
  for (const char* name : {"cones.png", "turned.png"}) {
    const Picture shot = ShotNamed(name);
    for (const Label& label : labels) {
      SCOPED_TRACE(std::string(name) + ": " + label.text);
      const Rect& g = label.ground;
      // The surfaces run right up to the ground, so that without it they would cross the text.
      const Rect around{g.x1 - 8, g.y1 - 8, g.x2 + 8, g.y2 + 8};
      EXPECT_GT(CountColour(shot, around, kFixedSurfaceColour) +
                    CountColour(shot, around, kCarriedSurfaceColour),
                20);
      EXPECT_EQ(RegionShowsText(shot, g, label.x, label.y, label.text, label.look), "");
    }
  }
}

// Tour case 2 in plan: the rod of length L = 20 with its ends on two perpendicular lines. Its
// moving centrode, carried by the rod, is the circle of radius L/2 on the rod as a diameter,
// through the instant centre; it rolls inside the fixed centrode, the circle of radius L
// about the crossing of the lines, (0, 25).
TEST_F(RollingRun, TheRodsSmallCircleRollsInsideTheBigOne) {
  SeedAllArchives();
  const std::string script = kPastTitle + MenuRow(3) +
                             "type 2\nkey Enter\nkey Enter\nkey r\nwait 8.4\nkey Space\n"
                             "shot rod.png\n" +
                             ToTheEnd(6);
  ASSERT_EQ(Run(script), 0) << LogText();
  const Picture rod = ShotNamed("rod.png");
  constexpr int kScale = 3;
  // The picture below the status row and the legend.
  const Rect picture{0, 25, 639, 349};
  const std::vector<Vec3> fixed = PlanPoints(rod, picture, kFixedSurfaceColour, kScale);
  const std::vector<Vec3> carried = PlanPoints(rod, picture, kCarriedSurfaceColour, kScale);
  ASSERT_GT(fixed.size(), 150u);
  ASSERT_GT(carried.size(), 100u);
  const Circle big = FitCircle(fixed);
  const Circle small = FitCircle(carried);
  // Within a third of a unit, a pixel at the tour's scale 3.
  constexpr double kPixel = 1.0 / kScale;
  EXPECT_NEAR(big.radius, 20, kPixel);
  EXPECT_NEAR(big.x, 0, kPixel);
  EXPECT_NEAR(big.y, 25, kPixel);
  EXPECT_NEAR(small.radius, 10, kPixel);

  // The instant centre is where the screw axis stands in plan: its end circles, light green.
  const std::vector<Vec3> axis = PlanPoints(rod, picture, LIGHTGREEN, kScale);
  ASSERT_GT(axis.size(), 10u);
  Vec3 centre;
  for (const Vec3& p : axis) centre = {centre.x + p.x / axis.size(), centre.y + p.y / axis.size()};
  EXPECT_NEAR(Distance(centre.x, centre.y, small.x, small.y), small.radius, kPixel)
      << "the small circle passes through the instant centre";
  EXPECT_NEAR(Distance(centre.x, centre.y, big.x, big.y), big.radius, kPixel)
      << "where it touches the big one";
  // The small circle turns with the rod about the rod's middle, the middle of its white
  // pixels; inside the big one, half way from its centre.
  const std::vector<Vec3> body = PlanPoints(rod, picture, WHITE, kScale);
  ASSERT_GT(body.size(), 50u);
  Vec3 middle;
  for (const Vec3& p : body) middle = {middle.x + p.x / body.size(), middle.y + p.y / body.size()};
  EXPECT_NEAR(Distance(small.x, small.y, middle.x, middle.y), 0, kPixel);
  EXPECT_NEAR(Distance(small.x, small.y, big.x, big.y), 10, kPixel);
}

}  // namespace
