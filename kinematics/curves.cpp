// The curves of the drawings as rows of numbers. Time is advanced by repeated addition,
// as the drawings do, so that the rows are the very instants drawn.
#include "kinematics/curves.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kinematics/kinematics.h"

namespace {

// Rows up to "to" inclusive although repeated addition drifts by a few ulps.
constexpr double kInclusiveSlack = 1e-9;

void AppendPoint(std::vector<double>& row, const Vec3& p) {
  row.push_back(p.x);
  row.push_back(p.y);
  row.push_back(p.z);
}

struct ModeName {
  const char* name;
  CurveMode mode;
};

constexpr ModeName kModeNames[] = {
    {"placement", CurveMode::kPlacement},        {"axis", CurveMode::kAxis},
    {"fixed-axode", CurveMode::kFixedAxode},     {"moving-axode", CurveMode::kMovingAxode},
    {"fixed-polhode", CurveMode::kFixedPolhode}, {"moving-polhode", CurveMode::kMovingPolhode},
};

}  // namespace

std::optional<CurveMode> CurveModeFromName(const std::string& name) {
  for (const ModeName& m : kModeNames) {
    if (name == m.name) return m.mode;
  }
  return std::nullopt;
}

std::string CurveModeName(CurveMode mode) {
  for (const ModeName& m : kModeNames) {
    if (mode == m.mode) return m.name;
  }
  assert(false && "a curve mode without a name");
  return "";
}

std::vector<std::string> CurveColumns(CurveMode mode) {
  switch (mode) {
    case CurveMode::kPlacement:
      return {"t", "ox", "oy", "oz", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
    case CurveMode::kAxis:
      return {"t", "x1", "y1", "z1", "x2", "y2", "z2", "wx", "wy", "wz"};
    case CurveMode::kFixedAxode:
    case CurveMode::kMovingAxode:
      return {"t", "x1", "y1", "z1", "x2", "y2", "z2"};
    case CurveMode::kFixedPolhode:
    case CurveMode::kMovingPolhode:
      return {"t", "x", "y", "z"};
  }
  return {};
}

Drawing CurveDrawing(CurveMode mode) {
  switch (mode) {
    case CurveMode::kPlacement:
    case CurveMode::kAxis:
      return Drawing::kAnimation;
    case CurveMode::kFixedAxode:
      return Drawing::kFixedAxode;
    case CurveMode::kMovingAxode:
      return Drawing::kMovingAxode;
    case CurveMode::kFixedPolhode:
      return Drawing::kFixedPolhode;
    case CurveMode::kMovingPolhode:
      return Drawing::kMovingPolhode;
  }
  assert(false && "a curve mode without a drawing");
  return Drawing::kAnimation;
}

double DefaultCurveStep(CurveMode mode) {
  return DrawingStep(CurveDrawing(mode));
}

CurveResult ForEachCurveRow(CurveMode mode, const Motion& motion, const CurveOptions& options,
                            const std::function<void(const std::vector<double>&)>& sink) {
  assert(options.view == 'A' || options.view == 'L' || options.view == 'P');
  const double step = options.step.value_or(DefaultCurveStep(mode));
  const double length = options.length.value_or(AxisLength(CurveDrawing(mode), options.view));
  if (!(step > 0.0) || !std::isfinite(step)) return {false, "the time step must be positive"};
  if (!std::isfinite(options.to)) return {false, "the last instant must be a finite number"};
  if (mode != CurveMode::kPlacement && IsTranslation(motion)) {
    return {false, "the motion is a pure translation: it has no screw axis"};
  }
  const RateMotion rates = DeriveMotion(motion);
  const double last = options.to + kInclusiveSlack * step;
  std::vector<double> row;

  switch (mode) {
    case CurveMode::kPlacement:
      for (double t = step; t <= last; t += step) {
        const Vec3 o = EvalOrigin(motion, t);
        const RotationMatrix r = BuildRotation(EvalEulerTrig(motion, t));
        row = {t, o.x, o.y, o.z, r.m1, r.m2, r.m3, r.m4, r.m5, r.m6, r.m7, r.m8, r.m9};
        sink(row);
      }
      break;
    case CurveMode::kAxis:
      // The animation's axis: from the plane through the body origin at t.
      for (double t = step; t <= last; t += step) {
        const Vec3 o = EvalOrigin(motion, t);
        const AxisPiece piece = AxisSegment(o, t, length, o.z, motion, rates);
        const Vec3 omega = AngularVelocity(EvalEulerTrig(motion, t), EvalRates(rates, t));
        row = {t};
        AppendPoint(row, piece.first);
        AppendPoint(row, piece.second);
        AppendPoint(row, omega);
        sink(row);
      }
      break;
    case CurveMode::kFixedAxode: {
      // Each ruling starts on the plane through the body origin of the step before.
      Vec3 reference = options.origin;
      for (double t = step; t <= last; t += step) {
        const AxisPiece piece = AxisSegment(reference, t, length, reference.z, motion, rates);
        row = {t};
        AppendPoint(row, piece.first);
        AppendPoint(row, piece.second);
        sink(row);
        reference = EvalOrigin(motion, t);
      }
      break;
    }
    case CurveMode::kMovingAxode:
      for (double t = step; t <= last; t += step) {
        const AxisPiece piece = BodyAxisSegment(t, length, motion, rates);
        row = {t};
        AppendPoint(row, piece.first);
        AppendPoint(row, piece.second);
        sink(row);
      }
      break;
    case CurveMode::kFixedPolhode: {
      const char choice = options.heightFixed ? 'S' : 'N';
      // The plane of each point follows the body origin of the step before (of t = 0
      // for the first two points).
      Vec3 origin = EvalOrigin(motion, 0.0);
      for (double t = 0.0; t <= last; t += step) {
        const double h = SectionHeight(origin, choice, options.height);
        row = {t};
        AppendPoint(row, AxisPointAtHeight(t, h, motion, rates));
        sink(row);
        if (t > 0.0) origin = EvalOrigin(motion, t);
      }
      break;
    }
    case CurveMode::kMovingPolhode: {
      const double h = options.heightFixed ? options.height : options.origin.z;
      for (double t = 0.0; t <= last; t += step) {
        row = {t};
        AppendPoint(row, BodyAxisPointAtHeight(t, h, motion, rates));
        sink(row);
      }
      break;
    }
  }
  return {};
}

CurveResult ComputeCurve(CurveMode mode, const Motion& motion, const CurveOptions& options,
                         CurveTable& table) {
  CurveTable fresh;
  fresh.columns = CurveColumns(mode);
  CurveResult r = ForEachCurveRow(mode, motion, options, [&fresh](const std::vector<double>& row) {
    fresh.rows.push_back(row);
  });
  if (r.ok) table = std::move(fresh);
  return r;
}

std::string CurveCsvRow(const std::vector<double>& row) {
  std::string text;
  char buffer[64];
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) text += ',';
    // The shortest text that reads back as the same double: 0.03, not 0.029999999999999999.
    // A negative zero is a zero (the sign of a product of zeros means nothing here).
    const double value = row[i] == 0.0 ? 0.0 : row[i];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, ec == std::errc() ? end : buffer);
#else
    // A standard library without the floating-point to_chars (the browser build's): the
    // fewest significant digits that read back as the same double.
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
      if (std::strtod(buffer, nullptr) == value || !std::isfinite(value)) break;
    }
    text += buffer;
#endif
  }
  return text;
}
