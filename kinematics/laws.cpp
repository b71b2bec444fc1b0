// Values and exact rates of the motion laws, and the tests on their stored parameters.
#include <math.h>  // sincos

#include <cmath>
#include <cstring>
#include <utility>

#include "kinematics/kinematics.h"

namespace {

// Below this every stored real counts as zero for the null tests.
constexpr double kNullThreshold = 1e-6;
// Replaces a logarithm argument that is not positive, so ln never fails.
constexpr double kLogArgumentFloor = 1e-7;
// Replaces an exactly zero denominator of a reciprocal law.
constexpr double kReciprocalZero = 1e-5;
// Replaces an exactly zero denominator of the rates of the N and F laws.
constexpr double kRateZero = 1e-4;

}  // namespace

double EvalLaw(LawKind kind, double t, double p1, double p2, double p3, double p4) {
  switch (kind) {
    case 'L':
      return p1 * t + p2;
    case 'Q':
      return p1 * t * t + p2 * t + p3;
    case 'S':
      return p3 * std::sin(p1 * t + p2) + p4;
    case 'C':
      return p3 * std::cos(p1 * t + p2) + p4;
    case 'E':
      return p3 * std::exp(p1 * t + p2) + p4;
    case 'N': {
      double u = p1 * t + p2;
      if (!(u > 0.0)) u = kLogArgumentFloor;
      return p3 * std::log(u) + p4;
    }
    case 'F': {
      double u = p1 * t + p2;
      if (u == 0.0) u = kReciprocalZero;
      return p3 / u + p4;
    }
    default:
      return 0.0;
  }
}

double EvalLaw(const MotionLaw& law, double t) {
  return EvalLaw(law.kind, t, law.p1, law.p2, law.p3, law.p4);
}

bool LawDefinedAt(const MotionLaw& law, double t) {
  // The argument as the value and the rate compute it.
  const double u = law.p1 * t + law.p2;
  switch (law.kind) {
    case 'N':
      return u > 0.0;
    case 'F':
      return u * u != 0.0;
    default:
      return true;
  }
}

bool IsLawKind(char letter) {
  switch (letter) {
    case 'L':
    case 'Q':
    case 'F':
    case 'C':
    case 'S':
    case 'E':
    case 'N':
      return true;
    default:
      return false;
  }
}

MotionLaw DeriveLaw(LawKind kind, double p1, double p2, double p3, double /*p4*/) {
  MotionLaw rate;
  rate.kind = kind;
  switch (kind) {
    case 'L':
      rate.p1 = p1;
      break;
    case 'Q':
      rate.p1 = p1;
      rate.p2 = p2;
      break;
    case 'S':
    case 'E':
    case 'N':
      rate.p1 = p1;
      rate.p2 = p2;
      rate.p3 = p1 * p3;
      break;
    case 'C':
    case 'F':
      rate.p1 = p1;
      rate.p2 = p2;
      rate.p3 = -p1 * p3;
      break;
    default:
      break;
  }
  return rate;
}

MotionLaw DeriveLaw(const MotionLaw& law) {
  return DeriveLaw(law.kind, law.p1, law.p2, law.p3, law.p4);
}

RateMotion DeriveMotion(const Motion& motion) {
  RateMotion rates;
  for (std::size_t i = 0; i < motion.laws.size(); ++i) rates.laws[i] = DeriveLaw(motion.laws[i]);
  return rates;
}

double EvalRateLaw(LawKind kind, double t, double d1, double d2, double d3, double d4) {
  switch (kind) {
    case 'L':
      return d1;
    case 'Q':
      return 2.0 * d1 * t + d2;
    case 'S':
      return d3 * std::cos(d1 * t + d2) + d4;
    case 'C':
      return d3 * std::sin(d1 * t + d2) + d4;
    case 'E':
      return d3 * std::exp(d1 * t + d2) + d4;
    case 'N': {
      // Unlike the value, the rate accepts a negative argument: only an exact zero is
      // replaced.
      double u = d1 * t + d2;
      if (u == 0.0) u = kRateZero;
      return d3 / u;
    }
    case 'F': {
      double u = d1 * t + d2;
      double q = u * u;
      if (q == 0.0) q = kRateZero;
      return d3 / q;
    }
    default:
      return 0.0;
  }
}

double EvalRateLaw(const MotionLaw& rateLaw, double t) {
  return EvalRateLaw(rateLaw.kind, t, rateLaw.p1, rateLaw.p2, rateLaw.p3, rateLaw.p4);
}

namespace {

// Whether two numbers are the same bits, so that one call of an elementary function serves both.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void EvalLawAndRate(const MotionLaw& law, const MotionLaw& rateLaw, double t, double& value,
                    double& rate) {
  // A rate law derived from the law has its argument w t + f: the sine and the cosine (or the
  // exponential) of it are computed together, which gives the same numbers as one at a time.
  const double u = law.p1 * t + law.p2;
  const double v = rateLaw.p1 * t + rateLaw.p2;
  if (law.kind == rateLaw.kind && SameBits(u, v)) {
    switch (law.kind) {
      case 'S':
      case 'C': {
        // A sine law's value takes the sine and its rate the cosine; a cosine law the other way
        // round.
        double ofValue = 0.0;
        double ofRate = 0.0;
        sincos(u, &ofValue, &ofRate);
        if (law.kind == 'C') std::swap(ofValue, ofRate);
        value = law.p3 * ofValue + law.p4;
        rate = rateLaw.p3 * ofRate + rateLaw.p4;
        return;
      }
      case 'E': {
        const double e = std::exp(u);
        value = law.p3 * e + law.p4;
        rate = rateLaw.p3 * e + rateLaw.p4;
        return;
      }
      default:
        break;
    }
  }
  value = EvalLaw(law, t);
  rate = EvalRateLaw(rateLaw, t);
}

MotionAt EvalMotionAt(const Motion& motion, const RateMotion& rates, double t) {
  MotionAt at;
  at.t = t;
  for (std::size_t i = 0; i < at.values.size(); ++i) {
    EvalLawAndRate(motion.laws[i], rates.laws[i], t, at.values[i], at.rates.values[i]);
  }
  at.trig =
      EulerTrigOf(at.values[kLawPrecession], at.values[kLawNutation], at.values[kLawRotation]);
  return at;
}

MotionRates EvalRates(const RateMotion& rates, double t) {
  MotionRates values;
  for (std::size_t i = 0; i < rates.laws.size(); ++i)
    values.values[i] = EvalRateLaw(rates.laws[i], t);
  return values;
}

bool IsNullLaw(const MotionLaw& law) {
  return std::fabs(law.p1) < kNullThreshold && std::fabs(law.p2) < kNullThreshold &&
         std::fabs(law.p3) < kNullThreshold && std::fabs(law.p4) < kNullThreshold;
}

bool IsPlaneMotion(const Motion& motion, const RateMotion& rates) {
  return IsNullLaw(rates.laws[kLawZ]) && IsNullLaw(rates.laws[kLawNutation]) &&
         IsNullLaw(motion.laws[kLawNutation]);
}

bool IsTranslation(const Motion& motion) {
  RateMotion rates = DeriveMotion(motion);
  return IsNullLaw(rates.laws[kLawPrecession]) && IsNullLaw(rates.laws[kLawNutation]) &&
         IsNullLaw(rates.laws[kLawRotation]);
}
