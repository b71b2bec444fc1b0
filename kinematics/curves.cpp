// The curves of the drawings as rows of numbers. Time is advanced by repeated addition,
// as the drawings do, so that the rows are the very instants drawn.
#include "kinematics/curves.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kinematics/kinematics.h"
#include "kinematics/rolling.h"
#include "kinematics/sweep.h"

namespace {

// One table serves both lookups below, name to mode and mode to name, so a new mode needs its
// entry only here for both to find it.
struct ModeName {
  const char* name;
  CurveMode mode;
};

constexpr ModeName kModeNames[] = {
    {"placement", CurveMode::kPlacement},        {"axis", CurveMode::kAxis},
    {"fixed-axode", CurveMode::kFixedAxode},     {"moving-axode", CurveMode::kMovingAxode},
    {"fixed-polhode", CurveMode::kFixedPolhode}, {"moving-polhode", CurveMode::kMovingPolhode},
    {"carried-axode", CurveMode::kCarriedAxode}, {"carried-polhode", CurveMode::kCarriedPolhode},
};

}  // namespace

// The match is exact and case-sensitive; an unknown or empty name gives nullopt, not a default
// mode.
std::optional<CurveMode> CurveModeFromName(const std::string& name) {
  for (const ModeName& m : kModeNames) {
    if (name == m.name) return m.mode;
  }
  return std::nullopt;
}

// A mode missing from the table stops at the assert; where asserts are compiled out, the result is
// an empty string.
std::string CurveModeName(CurveMode mode) {
  for (const ModeName& m : kModeNames) {
    if (mode == m.mode) return m.name;
  }
  assert(false && "a curve mode without a name");
  return "";
}

// The names must stay in the order in which ForEachCurveRow fills its rows: 13 numbers for the
// placement, 10 for the axis, 7 for an axode and 4 for a polhode. Nothing checks that the two
// agree.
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

// A carried curve counts as its moving curve's drawing, so it inherits that drawing's default step
// and axis length.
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

// A step given in the options passes through unchecked, even zero or negative; ForEachCurveRow is
// what refuses it.
double CurveStep(CurveMode mode, const CurveOptions& options) {
  return options.step.value_or(DefaultCurveStep(mode));
}

namespace {

// The samples of a sweep up to the last instant, each as the row of its instant; for a carried
// curve the samples before `at` carried by its placement, then the pieces of `at` itself.
template <class Pair, class Row>
void SweepRows(Sweep<Pair> sweep, const CurveOptions& options, bool carried, const Row& row) {
  if (!carried) {
    // The count is taken once, and Next() moves Count() towards it. Adding kFirstStep turns a
    // sample's index into its number of steps from time 0.
    for (const long n = sweep.CountUpTo(options.to); sweep.Count() < n;) {
      const auto sample = sweep.Next();
      row(sample, sample.index + Pair::kFirstStep, nullptr);
    }
    return;
  }
  // One placement, that of the closing instant, carries every earlier sample, so the curve moves
  // as a rigid whole.
  const Placement placement = PlacementAt(sweep.GetMotion(), options.at);
  // Counting strictly before the instant keeps a sample that falls on it from appearing twice,
  // since the closing row is added separately.
  for (const long n = sweep.CountBefore(options.at); sweep.Count() < n;) {
    const auto sample = sweep.Next();
    row(sample, sample.index + Pair::kFirstStep, &placement);
  }
  // The closing instant need not be a multiple of the step, so its time must be taken from the
  // row's t and not from a step count.
  row(sweep.At(options.at), kNotAStep, &placement);
}

}  // namespace

// All the checks come before the first row, so a failed call has handed nothing to sink. After
// them, placement and axis are stepped here, while axodes and polhodes go through a sweep.
CurveResult ForEachCurveRow(CurveMode mode, const Motion& motion, const CurveOptions& options,
                            const std::function<void(const CurveRow&)>& sink) {
  assert(options.view == 'A' || options.view == 'L' || options.view == 'P');
  const double step = CurveStep(mode, options);
  const double length = options.length.value_or(AxisLength(CurveDrawing(mode), options.view));
  const bool carried = mode == CurveMode::kCarriedAxode || mode == CurveMode::kCarriedPolhode;
  // Written as a negated comparison so that NaN is refused too; step <= 0.0 would let it through.
  if (!(step > 0.0) || !std::isfinite(step)) return {false, "the time step must be positive"};
  // An infinite last instant would give the stepping loop below no end.
  if (!std::isfinite(options.to)) return {false, "the last instant must be a finite number"};
  if (carried && !(std::isfinite(options.at) && options.at >= 0.0)) {
    return {false, "the instant of the placement must be a finite number, not before 0"};
  }
  // The placement needs no screw axis, so it is the one mode still allowed for a pure translation.
  if (mode != CurveMode::kPlacement && IsTranslation(motion)) {
    return {false, "the motion is a pure translation: it has no screw axis"};
  }
  // The axodes and polhodes as their screens build them, with this table's step and length.
  SweepSettings sweep;
  sweep.bodyOrigin = options.origin;
  sweep.fixedLength = length;
  sweep.movingLength = length;
  sweep.fixedHeightChosen = options.heightFixed;
  sweep.fixedHeight = options.height;
  // The moving side takes a plain height without a flag, so the fallback to the body origin's z is
  // settled here.
  sweep.movingHeight = options.heightFixed ? options.height : options.origin.z;
  sweep.axodeStep = step;
  sweep.polhodeStep = step;
  // Only the curve of the table is computed.
  const bool fixed = mode == CurveMode::kFixedAxode || mode == CurveMode::kFixedPolhode;
  const SweepCurves curves = fixed ? SweepCurves::kFixed : SweepCurves::kMoving;
  std::vector<double> row;
  // Thirteen is the widest row, the placement's, so refilling the shared row needs no new
  // allocation.
  row.reserve(13);
  // The sink receives a reference to the one shared row, which the next instant overwrites; a sink
  // that keeps the numbers must copy them.
  const auto emit = [&](long steps) { sink(CurveRow{row, steps}); };
  const auto ruling = [&](const AxodeRulings& r, long steps, const Placement* placement) {
    AxisPiece piece = fixed ? r.fixed : r.moving;
    if (placement != nullptr) piece = Carry(*placement, piece);
    row = {r.t,           piece.first.x,  piece.first.y,
           piece.first.z, piece.second.x, piece.second.y,
           piece.second.z};
    emit(steps);
  };
  const auto point = [&](const PolhodePoints& p, long steps, const Placement* placement) {
    Vec3 q = fixed ? p.fixed : p.moving;
    if (placement != nullptr) q = Carry(*placement, q);
    row = {p.t, q.x, q.y, q.z};
    emit(steps);
  };

  switch (mode) {
    case CurveMode::kPlacement:
    case CurveMode::kAxis: {
      const RateMotion rates = DeriveMotion(motion);
      // Repeated addition can land just above the last instant: fifty steps of 0.02 give
      // 1.0000000000000004, which a bare t <= 1 would drop.
      const double last = options.to + kStepSlack * step;
      long k = 1;
      // The first row is at one step, not at 0. k counts along with t because the rounded sum no
      // longer tells the exact multiple.
      for (double t = step; t <= last; t += step, ++k) {
        if (mode == CurveMode::kPlacement) {
          const Vec3 o = EvalOrigin(motion, t);
          const RotationMatrix r = BuildRotation(EvalEulerTrig(motion, t));
          row = {t, o.x, o.y, o.z, r.m1, r.m2, r.m3, r.m4, r.m5, r.m6, r.m7, r.m8, r.m9};
        } else {
          // The animation's axis: from the plane through the body origin at t.
          const MotionAt at = EvalMotionAt(motion, rates, t);
          const Vec3 o = at.Origin();
          const AxisPiece piece = AxisSegment(o, at, length, o.z);
          // AngularVelocity replaces an exactly zero z component by 1e-4, so wz is never 0 in the
          // table.
          const Vec3 omega = AngularVelocity(at.trig, at.rates);
          row = {t,
                 piece.first.x,
                 piece.first.y,
                 piece.first.z,
                 piece.second.x,
                 piece.second.y,
                 piece.second.z,
                 omega.x,
                 omega.y,
                 omega.z};
        }
        emit(k);
      }
      break;
    }
    case CurveMode::kFixedAxode:
    case CurveMode::kMovingAxode:
    case CurveMode::kCarriedAxode:
      SweepRows(AxodeSweep(motion, sweep, curves), options, carried, ruling);
      break;
    case CurveMode::kFixedPolhode:
    case CurveMode::kMovingPolhode:
    case CurveMode::kCarriedPolhode:
      SweepRows(PolhodeSweep(motion, sweep, curves), options, carried, point);
      break;
  }
  return {};
}

CurveResult ComputeCurve(CurveMode mode, const Motion& motion, const CurveOptions& options,
                         CurveTable& table) {
  // Rows gather in a separate table, so a failure leaves the caller's table as it was.
  CurveTable fresh;
  fresh.columns = CurveColumns(mode);
  CurveResult r = ForEachCurveRow(
      mode, motion, options, [&fresh](const CurveRow& row) { fresh.rows.push_back(row.values); });
  if (r.ok) table = std::move(fresh);
  return r;
}

namespace {

// The shortest text that reads back as the same double: 0.03, not 0.029999999999999999.
void AppendShortest(std::string& text, double value) {
  char buffer[kShortestTextRoom];
  text.append(buffer, WriteShortest(buffer, value));
}

// The decimal digits of a * b, for two texts of decimal digits.
std::string DecimalProduct(const std::string& a, const std::string& b) {
  // Long multiplication: a product has at most as many digits as both factors together. For 25 and
  // 12 the places collect 0, 2, 9, 10, and carrying turns them into 0300, returned as "300".
  std::vector<int> digits(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      digits[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
  }
  // Carrying runs from the last place to the first. The first place only receives a carry and
  // cannot exceed 9, because the product fits the digits provided.
  for (std::size_t k = digits.size(); k-- > 1;) {
    digits[k - 1] += digits[k] / 10;
    digits[k] %= 10;
  }
  std::string text;
  for (int d : digits) {
    if (!text.empty() || d != 0) text += static_cast<char>('0' + d);
  }
  return text.empty() ? "0" : text;
}

}  // namespace

char* WriteCurveNumber(char* out, double value) {
  // The sign of a NaN means nothing, and "-nan" reads as no number in most tools.
  if (std::isnan(value)) {
    // No terminating null is written; the returned end alone marks the length.
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  // A negative zero is a zero (the sign of a product of zeros means nothing here).
  return WriteShortest(out, value == 0.0 ? 0.0 : value);
}

void AppendCurveNumber(std::string& text, double value) {
  char buffer[kCurveNumberRoom];
  text.append(buffer, WriteCurveNumber(buffer, value));
}

std::string CurveCsvRow(const std::vector<double>& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) text += ',';
    AppendCurveNumber(text, row[i]);
  }
  return text;
}

// Reduces the step to whole digits and a power of ten, so that Append can multiply integers
// without rounding. For 0.02 the digits are 2 with two decimals.
StepTimeText::StepTimeText(double step) {
  assert(step > 0.0 && std::isfinite(step));
  // The shortest text of the step as digits times a power of ten: "2.5e-07" is 25e-8.
  std::string text;
  AppendShortest(text, step);
  const std::size_t e = text.find_first_of("eE");
  int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const std::string mantissa = text.substr(0, e);
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') {
      // Each digit after the point lowers the exponent by one: in "2.5e-07" one digit follows, so
      // -7 becomes -8.
      exponent -= static_cast<int>(mantissa.size() - i - 1);
    } else {
      digits_ += mantissa[i];
    }
  }
  // Leading zeros go, "002" becoming "2", but the last digit is kept whatever it is.
  digits_.erase(0, std::min(digits_.find_first_not_of('0'), digits_.size() - 1));
  decimals_ = exponent < 0 ? -exponent : 0;
  zeros_ = exponent > 0 ? exponent : 0;
  uint64_t value = 0;
  // Digits too long for 64 bits make the conversion fail, and Append then multiplies them as text.
  small_ =
      std::from_chars(digits_.data(), digits_.data() + digits_.size(), value).ec == std::errc();
  value_ = value;
}

// Uses 64-bit arithmetic when the product fits and text multiplication otherwise. kNotAStep is
// negative and must not be passed here.
void StepTimeText::Append(std::string& text, long steps) const {
  assert(steps >= 0);
  char buffer[48];
  std::string product;
  uint64_t multiple = 0;
  if (small_ && !__builtin_mul_overflow(value_, static_cast<uint64_t>(steps), &multiple)) {
    // With at most 23 decimals, the point and a product of up to 20 digits, the text stays well
    // within the 48 characters.
    if (zeros_ == 0 && decimals_ < 24) {
      // The common case, every row of a table: the digits from the last one, the point before
      // the step's decimals, at least one digit before it.
      char* const end = buffer + sizeof buffer;
      char* first = end;
      // Fifty steps of 0.02 make 100: two decimals "00", the point, then "1", giving "1.00". One
      // step makes 2, whose missing places come out as zeros: "0.02".
      for (int i = 0; i < decimals_; ++i, multiple /= 10) {
        *--first = static_cast<char>('0' + multiple % 10);
      }
      if (decimals_ > 0) *--first = '.';
      do {
        *--first = static_cast<char>('0' + multiple % 10);
        multiple /= 10;
      } while (multiple != 0);
      text.append(first, end);
      return;
    }
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, multiple);
    product.assign(buffer, end);
  } else {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, steps);
    product = DecimalProduct(digits_, std::string(buffer, end));
  }
  if (decimals_ == 0) {
    text += product;
    // Zero steps stay "0" instead of becoming a row of zeros.
    if (product != "0") text.append(static_cast<std::size_t>(zeros_), '0');
    return;
  }
  // At least one digit before the point: 0.02, not .02.
  const std::size_t d = static_cast<std::size_t>(decimals_);
  // A product "25" with 30 decimals gets 29 zeros in front, making 31 digits, one of them before
  // the point.
  if (product.size() <= d) product.insert(0, d + 1 - product.size(), '0');
  text.append(product, 0, product.size() - d);
  text += '.';
  text.append(product, product.size() - d, d);
}

// Takes the step's text apart on every call; for many rows, keep one StepTimeText instead.
std::string CurveTimeText(long steps, double step) {
  std::string text;
  StepTimeText(step).Append(text, steps);
  return text;
}
