// The three views of the fixed frame on the screen: axonometric, plan from above and
// perspective, each turning a point into viewport-relative pixel coordinates.
#pragma once

#include <cstdint>
#include <string>

#include "model/model.h"
#include "platform/graphics.h"
#include "render/view.h"

// A pixel position: x grows to the right, y downwards; relative to the viewport in force.
struct ScreenPoint {
  int16_t x = 0;
  int16_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Fraction of y that the oblique view adds both across and up.
constexpr double kObliqueFactor = 0.3535534;
// Pixels per unit on the perspective's picture plane (horizontally).
constexpr double kPerspectiveUnit = 15.0;
// Added to y to give the depth of a point in front of the eye.
constexpr double kEyeOffset = 105.0;
// Subtracted from z before the perspective is applied.
constexpr double kHeightDatum = 140.0;

// A projected point before rounding. The pixel is (baseX + Round(dx), baseY - Round(dy)).
// Drawing code keeps this form so that a line reaching far off the screen can be clipped
// in real numbers before anything is rounded or clamped to 16 bits.
struct ProjectedPoint {
  int baseX = 0;
  int baseY = 0;
  double dx = 0.0;
  double dy = 0.0;
  // False for a perspective point level with the eye (no depth), which is never drawn.
  bool defined = true;

  // The real pixel position (x, y) before rounding.
  double RealX() const { return baseX + dx; }
  double RealY() const { return baseY - dy; }
  // Whether both real coordinates are finite numbers.
  bool Finite() const;
  // The rounded pixel, clamped to 16 bits; an undefined or NaN coordinate gives -32768.
  ScreenPoint Rounded() const;
  // The same point lifted by dy pixels.
  ProjectedPoint Lifted(int pixels) const;
};

// Round to the nearest integer with an exact half going to the even neighbour.
double RoundHalfEven(double value);

// Axonometric point before rounding.
ProjectedPoint ExactAxonometric(int scale, const Vec3& p);
// Plan point before rounding (z plays no part).
ProjectedPoint ExactPlan(int scale, const Vec3& p);
// Perspective point before rounding; undefined when p.y + 105 is zero.
ProjectedPoint ExactPerspective(double distance, double height, const Vec3& p);
// The point in the view of the settings (the perspective ignores the scale), turned and
// zoomed as view.turn says (the plan only zoomed).
ProjectedPoint ExactInView(const ViewSettings& view, const Vec3& p);

// How far behind the screen a point lies in the view, as turned: along the lines of sight of
// the axonometric view, from the eye of the perspective, downwards in the plan. Larger is
// farther; drawing the far pieces of a surface first lets the near ones cover them.
double DepthInView(const ViewSettings& view, const Vec3& p);
// A point of the fixed frame turned about the fixed vertical axis and then tilted about the
// screen's horizontal axis (the fixed x axis), both through the fixed origin; the point
// itself for a view that is not turned.
Vec3 Turned(const ViewTurn& turn, const Vec3& p);
// A projected point enlarged by the turn's zoom about the middle of the viewport (the
// pixel (GetMaxX div 2, GetMaxY div 2) of it); the point itself at zoom 1.
ProjectedPoint Zoomed(const ViewTurn& turn, const ProjectedPoint& q);
// A point of the fixed frame in a turned axonometric or perspective view: turned, projected
// and zoomed. In a turned perspective a point at or behind the eye has no image.
ProjectedPoint ExactTurned(const ViewSettings& view, const Vec3& p);

// Oblique view: x to the right, z upwards, y receding up and to the right.
ScreenPoint ProjectAxonometric(int scale, const Vec3& p);
// The axonometric view of origin + p (all three components summed).
ScreenPoint ProjectAxonometricOffset(const Vec3& origin, int scale, const Vec3& p);
// Plan seen from above: x to the right, y upwards, z ignored.
ScreenPoint ProjectPlan(int scale, const Vec3& p);
// The plan of origin + p (only x and y summed).
ScreenPoint ProjectPlanOffset(const Vec3& origin, int scale, const Vec3& p);
// Perspective with the eye at y = -105 and height 140 + height, looking along +y.
ScreenPoint ProjectPerspective(double distance, double height, const Vec3& p);
// The perspective of origin + p (all three components summed).
ScreenPoint ProjectPerspectiveOffset(double distance, double height, const Vec3& origin,
                                     const Vec3& p);
// The rounded point in the view of the settings.
ScreenPoint ProjectInView(const ViewSettings& view, const Vec3& p);

// The title of a view: "Vista Assonometrica", "Vista Prospettica" or "Vista dall'alto".
std::string ViewTitle(ViewMode mode);
// The same point dy pixels higher on the screen.
ScreenPoint ShiftUp(ScreenPoint q, int dy);
