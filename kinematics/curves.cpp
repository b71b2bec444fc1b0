// The curves of the drawings as rows of numbers. Time is advanced by repeated addition,
// as the drawings do, so that the rows are the very instants drawn.
#include "kinematics/curves.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kinematics/kinematics.h"
#include "kinematics/rolling.h"

namespace {

// Adds to the end of the row, so the caller must have put t, and any earlier point, there first.
// The order x, y, z is the one CurveColumns names.
void AppendPoint(std::vector<double>& row, const Vec3& p) {
  row.push_back(p.x);
  row.push_back(p.y);
  row.push_back(p.z);
}

struct ModeName {
  const char* name;
  CurveMode mode;
};

// Read in both directions, by CurveModeFromName and by CurveModeName, so a new mode needs its row
// here or it can be neither asked for nor named.
constexpr ModeName kModeNames[] = {
    {"placement", CurveMode::kPlacement},        {"axis", CurveMode::kAxis},
    {"fixed-axode", CurveMode::kFixedAxode},     {"moving-axode", CurveMode::kMovingAxode},
    {"fixed-polhode", CurveMode::kFixedPolhode}, {"moving-polhode", CurveMode::kMovingPolhode},
    {"carried-axode", CurveMode::kCarriedAxode}, {"carried-polhode", CurveMode::kCarriedPolhode},
};

}  // namespace

// The comparison is exact, case included: "axis" gives kAxis, while "Axis" gives an empty result,
// which the caller has to handle.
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

// The names must stay in step by hand with the rows that ForEachCurveRow builds. A placement row
// has 13 numbers: t, three for the origin and nine for the rotation, of which m1 to m3 are the
// body x axis.
std::vector<std::string> CurveColumns(CurveMode mode) {
  switch (mode) {
    case CurveMode::kPlacement:
      return {"t", "ox", "oy", "oz", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
    case CurveMode::kAxis:
      return {"t", "x1", "y1", "z1", "x2", "y2", "z2", "wx", "wy", "wz"};
    case CurveMode::kFixedAxode:
    case CurveMode::kMovingAxode:
    case CurveMode::kCarriedAxode:
      return {"t", "x1", "y1", "z1", "x2", "y2", "z2"};
    case CurveMode::kFixedPolhode:
    case CurveMode::kMovingPolhode:
    case CurveMode::kCarriedPolhode:
      return {"t", "x", "y", "z"};
  }
  return {};
}

// Through this choice a mode gets its default step and axis length. A carried curve is a moving
// curve set in place, so it shares that drawing: kCarriedAxode steps by 0.02 like kMovingAxode.
Drawing CurveDrawing(CurveMode mode) {
  switch (mode) {
    case CurveMode::kPlacement:
    case CurveMode::kAxis:
      return Drawing::kAnimation;
    case CurveMode::kFixedAxode:
      return Drawing::kFixedAxode;
    case CurveMode::kMovingAxode:
    case CurveMode::kCarriedAxode:
      return Drawing::kMovingAxode;
    case CurveMode::kFixedPolhode:
      return Drawing::kFixedPolhode;
    case CurveMode::kMovingPolhode:
    case CurveMode::kCarriedPolhode:
      return Drawing::kMovingPolhode;
  }
  assert(false && "a curve mode without a drawing");
  return Drawing::kAnimation;
}

double DefaultCurveStep(CurveMode mode) {
  return DrawingStep(CurveDrawing(mode));
}

// All checks come before the first row, so on failure the sink has not been called. The sink gets
// a reference to one buffer that the next row overwrites; a caller that keeps rows must copy them.
CurveResult ForEachCurveRow(CurveMode mode, const Motion& motion, const CurveOptions& options,
                            const std::function<void(const std::vector<double>&)>& sink) {
  assert(options.view == 'A' || options.view == 'L' || options.view == 'P');
  const double step = options.step.value_or(DefaultCurveStep(mode));
  const double length = options.length.value_or(AxisLength(CurveDrawing(mode), options.view));
  const bool carried = mode == CurveMode::kCarriedAxode || mode == CurveMode::kCarriedPolhode;
  // Written as a negated comparison so that a NaN fails too. With a step of zero, t would never
  // pass the last instant and the loops below would not end.
  if (!(step > 0.0) || !std::isfinite(step)) return {false, "the time step must be positive"};
  if (!std::isfinite(options.to)) return {false, "the last instant must be a finite number"};
  // Only the carried modes read this instant, so the others accept any value in it.
  if (carried && !(std::isfinite(options.at) && options.at >= 0.0)) {
    return {false, "the instant of the placement must be a finite number, not before 0"};
  }
  // A placement needs no axis, so it alone is allowed for a translation.
  if (mode != CurveMode::kPlacement && IsTranslation(motion)) {
    return {false, "the motion is a pure translation: it has no screw axis"};
  }
  const RateMotion rates = DeriveMotion(motion);
  // Repeated addition can overshoot: 0.1 added three times gives 0.30000000000000004, which is
  // more than 0.3. With a step of 0.1 the slack is 1e-10, so the row at 0.3 is kept.
  const double last = options.to + kStepSlack * step;
  // The axodes and polhodes as their screens build them, with this table's step and length.
  SweepSettings sweep;
  sweep.bodyOrigin = options.origin;
  sweep.fixedLength = length;
  sweep.movingLength = length;
  // These are the letters SectionHeight tells apart: 'S' takes the given height, anything else the
  // z of the origin.
  sweep.fixedHeightChosen = options.heightFixed ? 'S' : 'N';
  sweep.fixedHeight = options.height;
  // The moving height has no such letter beside it, so the choice is settled here.
  sweep.movingHeight = options.heightFixed ? options.height : options.origin.z;
  sweep.axodeStep = step;
  sweep.polhodeStep = step;
  std::vector<double> row;
  // Assigning {t} drops the previous row before the two ends are appended, which gives the seven
  // columns of an axode.
  const auto ruling = [&](double t, const AxisPiece& piece) {
    row = {t};
    AppendPoint(row, piece.first);
    AppendPoint(row, piece.second);
    sink(row);
  };
  const auto point = [&](double t, const Vec3& p) {
    row = {t};
    AppendPoint(row, p);
    sink(row);
  };

  switch (mode) {
    case CurveMode::kPlacement:
      // The first row is at one step, not at 0. With a step of 0.03 and a last instant of 0.1 the
      // rows are at 0.03, 0.06 and 0.09; a last instant below the first step gives no rows and
      // still succeeds.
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
        // AngularVelocity puts 1e-4 in place of an exactly zero z component, so wz shows that
        // value and not 0.
        const Vec3 omega = AngularVelocity(EvalEulerTrig(motion, t), EvalRates(rates, t));
        row = {t};
        AppendPoint(row, piece.first);
        AppendPoint(row, piece.second);
        AppendPoint(row, omega);
        sink(row);
      }
      break;
    case CurveMode::kFixedAxode:
    case CurveMode::kMovingAxode: {
      const bool fixed = mode == CurveMode::kFixedAxode;
      // One sweep yields both rulings of an instant, and the callback picks the one the mode asks
      // for. The sweep gets the plain last instant, without the slack added above.
      ForEachAxodeStep(motion, rates, sweep, options.to,
                       [&](const AxodeRulings& r) { ruling(r.t, fixed ? r.fixed : r.moving); });
      break;
    }
    case CurveMode::kFixedPolhode:
    case CurveMode::kMovingPolhode: {
      const bool fixed = mode == CurveMode::kFixedPolhode;
      ForEachPolhodeStep(motion, rates, sweep, options.to,
                         [&](const PolhodePoints& p) { point(p.t, fixed ? p.fixed : p.moving); });
      break;
    }
    case CurveMode::kCarriedAxode:
      // The end of this sweep is the instant of the placement; the last instant in the options
      // plays no part in the carried modes.
      ForEachRollingRuling(motion, rates, sweep, options.at,
                           [&](const RollingRulings& r) { ruling(r.t, r.carried); });
      break;
    case CurveMode::kCarriedPolhode:
      ForEachRollingPoint(motion, rates, sweep, options.at,
                          [&](const RollingPoints& p) { point(p.t, p.carried); });
      break;
  }
  return {};
}

// Rows gather in a fresh table that is moved out only on success, so after a failure the caller's
// table still holds what it held before.
CurveResult ComputeCurve(CurveMode mode, const Motion& motion, const CurveOptions& options,
                         CurveTable& table) {
  CurveTable fresh;
  fresh.columns = CurveColumns(mode);
  CurveResult r = ForEachCurveRow(mode, motion, options, [&fresh](const std::vector<double>& row) {
    // push_back copies the row, as it must, since the buffer behind it is reused.
    fresh.rows.push_back(row);
  });
  if (r.ok) table = std::move(fresh);
  return r;
}

// For example 1, NaN and -0.0 give "1,nan,0", and an empty row gives an empty text.
std::string CurveCsvRow(const std::vector<double>& row) {
  std::string text;
  char buffer[64];
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) text += ',';
    // The sign of a NaN means nothing, and "-nan" reads as no number in most tools.
    if (std::isnan(row[i])) {
      text += "nan";
      continue;
    }
    // The shortest text that reads back as the same double: 0.03, not 0.029999999999999999.
    // A negative zero is a zero (the sign of a product of zeros means nothing here).
    const double value = row[i] == 0.0 ? 0.0 : row[i];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // to_chars writes no terminating zero, so the text is taken from the range up to end.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, ec == std::errc() ? end : buffer);
#else
    // A standard library without the floating-point to_chars (the browser build's): the
    // fewest significant digits that read back as the same double.
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
      // 0.25 fails with one digit, as "0.2" reads back as 0.2, and stops at two. Seventeen digits
      // are enough for any double, and an infinity leaves at the first pass.
      if (std::strtod(buffer, nullptr) == value || !std::isfinite(value)) break;
    }
    text += buffer;
#endif
  }
  return text;
}
