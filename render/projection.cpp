/*
 * Projects points of the fixed frame to pixels, staying in real numbers until the last step. The
 * Exact functions give an integer base plus real offsets, dy counted upwards, and Rounded turns
 * these into 16-bit pixels for the Project functions. ExactInView picks the formula by view mode;
 * a turned view passes through Turned, the projection and Zoomed, in that order. Bases are read
 * from GetMaxX and GetMaxY at each call, so a point belongs to the viewport then in force.
 */
#include "render/projection.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/graphics.h"

namespace {

int16_t ClampTo16(double value) {
  // A NaN has no position at all; put it as far off the screen as the type allows.
  if (std::isnan(value)) return INT16_MIN;
  // Both range tests must precede the cast, because converting a double outside the 16-bit range
  // is undefined.
  if (value <= INT16_MIN) return INT16_MIN;
  if (value >= INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(value);
}

}  // namespace

double RoundHalfEven(double value) {
  double below = std::floor(value);
  double fraction = value - below;
  if (fraction > 0.5) return below + 1.0;
  // 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3 and fmod returns -1, so the oddness test
  // compares with zero, not 1.
  if (fraction == 0.5 && std::fmod(below, 2.0) != 0.0) return below + 1.0;
  return below;
}

bool ProjectedPoint::Finite() const {
  return std::isfinite(RealX()) && std::isfinite(RealY());
}

ScreenPoint ProjectedPoint::Rounded() const {
  if (!defined) return {INT16_MIN, INT16_MIN};
  // The offset is rounded before it meets the base: with baseY 479 and dy 2.5 the row is 479 - 2 =
  // 477, whereas rounding 476.5 would give 476.
  return {ClampTo16(baseX + RoundHalfEven(dx)), ClampTo16(baseY - RoundHalfEven(dy))};
}

ProjectedPoint ProjectedPoint::Lifted(int pixels) const {
  ProjectedPoint lifted = *this;
  lifted.baseY -= pixels;
  return lifted;
}

ProjectedPoint ExactAxonometric(int scale, const Vec3& p) {
  double c = kObliqueFactor * p.y;
  ProjectedPoint q;
  q.baseX = GetMaxX() / 3;
  q.baseY = GetMaxY();
  q.dx = (p.x + c) * scale;
  q.dy = (p.z + c) * (scale * kScreenAspect);
  return q;
}

ProjectedPoint ExactPlan(int scale, const Vec3& p) {
  ProjectedPoint q;
  q.baseX = GetMaxX() / 2;
  q.baseY = GetMaxY();
  q.dx = p.x * scale;
  q.dy = p.y * scale * kScreenAspect;
  return q;
}

ProjectedPoint ExactPerspective(double distance, double height, const Vec3& p) {
  double depth = p.y + kEyeOffset;
  double lifted = p.z - kHeightDatum;
  double k = kPerspectiveUnit * kScreenAspect;
  ProjectedPoint q;
  q.baseX = GetMaxX() / 2;
  q.baseY = GetMaxY();
  if (depth == 0.0) {
    // Level with the eye: the point has no image on the picture plane.
    q.defined = false;
    return q;
  }
  // Algebraically distance * x / depth, in units of the picture plane: distance 50, depth 100 and
  // x 10 give -5 + 10 = 5, so dx is 75. In dy, a point at lifted == height lands at k * height
  // whatever its depth.
  q.dx = kPerspectiveUnit * ((distance - depth) * p.x / depth + p.x);
  q.dy = k * ((distance - depth) * (lifted - height) / depth + lifted);
  return q;
}

ProjectedPoint ExactInView(const ViewSettings& view, const Vec3& p) {
  assert(view.viewMode == 'A' || view.viewMode == 'L' || view.viewMode == 'P');
  assert(view.viewMode == 'P' || view.scale >= 1);
  if (!view.turn.IsDefault()) {
    // The plan must branch off here, since ExactTurned treats every mode but 'P' as axonometric.
    if (view.viewMode == 'L') return Zoomed(view.turn, ExactPlan(view.scale, p));
    return ExactTurned(view, p);
  }
  switch (view.viewMode) {
    case 'P':
      return ExactPerspective(view.screenDistance, view.observerHeight, p);
    case 'L':
      return ExactPlan(view.scale, p);
    default:
      return ExactAxonometric(view.scale, p);
  }
}

// The oblique depth is the dot product with the line of sight (-c, 1, -c), so one step along it
// adds 1 + 2c², about 1.25. Values are comparable only within one view.
double DepthInView(const ViewSettings& view, const Vec3& p) {
  if (view.viewMode == 'L') return -p.z;
  const Vec3 q = Turned(view.turn, p);
  if (view.viewMode == 'P') {
    const double dx = q.x, dy = q.y + kEyeOffset, dz = q.z - (kHeightDatum + view.observerHeight);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // The points of one pixel of the oblique view differ by multiples of (-c, 1, -c).
  return q.y - kObliqueFactor * (q.x + q.z);
}

Vec3 Turned(const ViewTurn& turn, const Vec3& p) {
  if (turn.yawDegrees == 0.0 && turn.tiltDegrees == 0.0) return p;
  constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
  const double yaw = turn.yawDegrees * kRadiansPerDegree;
  const double tilt = turn.tiltDegrees * kRadiansPerDegree;
  const double cy = std::cos(yaw), sy = std::sin(yaw);
  const double ct = std::cos(tilt), st = std::sin(tilt);
  const double x = p.x * cy - p.y * sy;
  const double y = p.x * sy + p.y * cy;
  // The tilt works on the y already yawed, so the order matters: with both at 90 degrees, (1, 0,
  // 0) goes to (0, 1, 0) and then (0, 0, 1).
  return {x, y * ct - p.z * st, y * st + p.z * ct};
}

ProjectedPoint Zoomed(const ViewTurn& turn, const ProjectedPoint& q) {
  if (turn.zoomStep == 0) return q;
  const double zoom = turn.Zoom();
  const int cx = GetMaxX() / 2;
  const int cy = GetMaxY() / 2;
  // The offsets from the middle grow; the middle stays where it is.
  ProjectedPoint zoomed = q;
  zoomed.baseX = cx;
  zoomed.baseY = cy;
  zoomed.dx = zoom * ((q.baseX - cx) + q.dx);
  // Measures the height above the middle row before scaling: with baseY 479, cy 239 and dy 240 the
  // result is 0, so a middle point stays put.
  zoomed.dy = zoom * (q.dy - (q.baseY - cy));
  return zoomed;
}

ProjectedPoint ExactTurned(const ViewSettings& view, const Vec3& p) {
  const Vec3 turned = Turned(view.turn, p);
  if (view.viewMode == 'P') {
    // Turned round, part of the scene can come to lie behind the eye; the formulas would
    // show it mirrored through the horizon, so it is not shown at all.
    ProjectedPoint q = ExactPerspective(view.screenDistance, view.observerHeight, turned);
    if (!view.turn.IsDefault() && turned.y + kEyeOffset <= 0.0) q.defined = false;
    return Zoomed(view.turn, q);
  }
  return Zoomed(view.turn, ExactAxonometric(view.scale, turned));
}

ScreenPoint ProjectAxonometric(int scale, const Vec3& p) {
  return ExactAxonometric(scale, p).Rounded();
}

ScreenPoint ProjectAxonometricOffset(const Vec3& origin, int scale, const Vec3& p) {
  return ProjectAxonometric(scale, origin + p);
}

ScreenPoint ProjectPlan(int scale, const Vec3& p) {
  return ExactPlan(scale, p).Rounded();
}

ScreenPoint ProjectPlanOffset(const Vec3& origin, int scale, const Vec3& p) {
  return ProjectPlan(scale, Vec3{origin.x + p.x, origin.y + p.y, 0.0});
}

ScreenPoint ProjectPerspective(double distance, double height, const Vec3& p) {
  return ExactPerspective(distance, height, p).Rounded();
}

ScreenPoint ProjectPerspectiveOffset(double distance, double height, const Vec3& origin,
                                     const Vec3& p) {
  return ProjectPerspective(distance, height, origin + p);
}

ScreenPoint ProjectInView(const ViewSettings& view, const Vec3& p) {
  return ExactInView(view, p).Rounded();
}

std::string ViewTitle(ViewMode mode) {
  switch (mode) {
    case 'P':
      return "Vista Prospettica";
    case 'L':
      return "Vista dall'alto";
    default:
      return "Vista Assonometrica";
  }
}

ScreenPoint ShiftUp(ScreenPoint q, int dy) {
  // Subtracting in double and clamping keeps a point already at -32768 there instead of wrapping
  // round.
  return {q.x, ClampTo16(static_cast<double>(q.y) - dy)};
}
