// Values, rates and null tests of the motion laws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "kinematics/kinematics.h"
#include "support/motions.h"

namespace {

using kltest::StillMotion;

MotionLaw Law(char kind, double p1, double p2, double p3 = 0, double p4 = 0) {
  return {kind, p1, p2, p3, p4};
}

// value and rate are the results expected at t, and rateLaw holds the parameters DeriveLaw has to
// give. The kind of rateLaw is not compared: the test holds the derived kind against law.kind.
struct LawCase {
  const char* name;
  MotionLaw law;
  double t;
  double value;
  MotionLaw rateLaw;
  double rate;
};

class LawTable : public ::testing::TestWithParam<LawCase> {};

TEST_P(LawTable, ValueRateLawAndRate) {
  const LawCase& c = GetParam();
  // The tolerance is relative above 1 and absolute below it: 1e-4 for the pole's 100000, 1e-9 for
  // a value of 0.
  EXPECT_NEAR(EvalLaw(c.law, c.t), c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
  const MotionLaw d = DeriveLaw(c.law);
  // A rate law keeps the letter of the law it came from, so it has its meaning only for
  // EvalRateLaw. S with 2, 0.5, 3, 4 becomes S with 2, 0.5, 6, 0 and stands for 6 cos(2t + 0.5),
  // where EvalLaw would give a sine.
  EXPECT_EQ(d.kind, c.law.kind);
  EXPECT_DOUBLE_EQ(d.p1, c.rateLaw.p1);
  EXPECT_DOUBLE_EQ(d.p2, c.rateLaw.p2);
  EXPECT_DOUBLE_EQ(d.p3, c.rateLaw.p3);
  EXPECT_DOUBLE_EQ(d.p4, c.rateLaw.p4);
  EXPECT_NEAR(EvalRateLaw(d, c.t), c.rate, 1e-9 * std::max(1.0, std::fabs(c.rate)));
}

const double kPi = std::numbers::pi;

// The name of a case becomes part of a gtest name, so it must be unique and hold only letters,
// digits and underscores. To read a row, take quadratic_full at t = 2: the value is 2*4 - 3*2 + 5
// = 7 and the rate 2*2*2 - 3 = 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LawTable,
    ::testing::Values(
        LawCase{"linear", Law('L', 2, 1), 3, 7, Law('L', 2, 0), 2},
        LawCase{"linear_rate_constant", Law('L', 2, 1), -40, -79, Law('L', 2, 0), 2},
        LawCase{"quadratic", Law('Q', 1, 0, 0), 3, 9, Law('Q', 1, 0), 6},
        LawCase{"quadratic_full", Law('Q', 2, -3, 5), 2, 7, Law('Q', 2, -3), 5},
        LawCase{"sine", Law('S', 1, 0, 1, 0), 0, 0, Law('S', 1, 0, 1, 0), 1},
        LawCase{"sine_offset", Law('S', 2, 0.5, 3, 4), 1, 3 * std::sin(2.5) + 4,
                Law('S', 2, 0.5, 6, 0), 6 * std::cos(2.5)},
        LawCase{"cosine_at_0", Law('C', 2, 0, 3, 1), 0, 4, Law('C', 2, 0, -6, 0), 0},
        LawCase{"cosine_quarter", Law('C', 2, 0, 3, 1), kPi / 4, 1, Law('C', 2, 0, -6, 0), -6},
        LawCase{"exponential", Law('E', 0.5, 1, 2, -1), 2, 2 * std::exp(2.0) - 1,
                Law('E', 0.5, 1, 1, 0), std::exp(2.0)},
        // ln(0) replaced by ln(1e-7); the rate's own guard is 1e-4.
        LawCase{"log_at_zero", Law('N', 1, 0, 1, 0), 0, std::log(1e-7), Law('N', 1, 0, 1, 0),
                10000},
        // The value guards a negative argument too; the rate takes it as it is.
        LawCase{"log_negative", Law('N', 1, -3, 2, 5), 1, 2 * std::log(1e-7) + 5,
                Law('N', 1, -3, 2, 0), -1},
        LawCase{"log_regular", Law('N', 2, 1, 3, 0), 1.5, 3 * std::log(4.0), Law('N', 2, 1, 6, 0),
                1.5},
        // 1/0 replaced by 1/1e-5; the rate's square guarded by 1e-4.
        LawCase{"reciprocal_pole", Law('F', 1, -2, 1, 0), 2, 100000, Law('F', 1, -2, -1, 0),
                -10000},
        LawCase{"reciprocal_regular", Law('F', 2, 1, 3, 1), 0.5, 2.5, Law('F', 2, 1, -6, 0), -1.5}),
    [](const ::testing::TestParamInfo<LawCase>& info) { return std::string(info.param.name); });

TEST(Laws, RatesMatchNumericalDerivativesAwayFromGuards) {
  // At the sampled times the logarithm's argument 0.5t + 2 and the reciprocal's 0.8t + 1 stay far
  // from zero. Inside the guards a rate is no longer the slope of its value, and the comparison
  // would fail.
  const MotionLaw laws[] = {Law('L', -1.5, 2),        Law('Q', 0.7, -2, 3),
                            Law('S', 1.3, 0.2, 2, 1), Law('C', -0.4, 1, 3, -2),
                            Law('E', 0.3, -1, 2, 0),  Law('N', 0.5, 2, 1.5, 1),
                            Law('F', 0.8, 1, -2, 3)};
  const double h = 1e-6;
  for (const MotionLaw& law : laws) {
    const MotionLaw rate = DeriveLaw(law);
    for (double t : {0.0, 0.37, 1.0, 2.9}) {
      const double numeric = (EvalLaw(law, t + h) - EvalLaw(law, t - h)) / (2 * h);
      EXPECT_NEAR(EvalRateLaw(rate, t), numeric, 1e-6) << law.kind << " at t=" << t;
    }
  }
}

// A law is outside its domain where a guard stands in for its argument: a logarithm of
// w t + f <= 0, a reciprocal whose w t + f (or its square, in the rate) is 0. There the
// value and the rate are the guards' and no longer the law's.
TEST(Laws, TheDomainEndsWhereAGuardStandsInForTheArgument) {
  struct Case {
    MotionLaw law;
    double t;
    bool defined;
  };
  const Case cases[] = {
      {Law('N', -0.2, 2, 3, 0), 0, true},   {Law('N', -0.2, 2, 3, 0), 9.99, true},
      {Law('N', -0.2, 2, 3, 0), 10, false}, {Law('N', -0.2, 2, 3, 0), 12, false},
      {Law('N', 1, 0, 1, 0), 0, false},     {Law('F', 1, -2, 1, 0), 2, false},
      {Law('F', 1, -2, 1, 0), 2.001, true}, {Law('F', 1, 1e-170, 1, 0), 0, false},
      {Law('L', 1, 0), -5, true},           {Law('Q', 1, 0, 0), 0, true},
      {Law('S', 1, 0, 1, 0), 0, true},      {Law('C', 1, 0, 1, 0), 1e9, true},
      {Law('E', 1, 0, 1, 0), 1000, true},  // an overflow is a value, not a guard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LawDefinedAt(c.law, c.t), c.defined) << c.law.kind << " at t=" << c.t;
  }
}

// The very same bits: the value and the rate computed together must not differ from the ones
// computed alone even in their last place, or the screens and the tables would drift apart.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Laws, ALawAndItsRateTogetherAreTheLawAndTheRateAlone) {
  const MotionLaw laws[] = {
      Law('L', -1.5, 2),          Law('Q', 0.7, -2, 3),       Law('S', 1.3, 0.2, 2, 1),
      Law('S', 0.7, 0.2, 3, 0),   Law('S', -3, 1e5, 0.5, -2), Law('C', -0.4, 1, 3, -2),
      Law('C', 0.5, 0, 0.3, 0.6), Law('C', 40, -7, 1e-3, 0),  Law('E', 0.3, -1, 2, 0),
      Law('E', 0.1, 0, 2, -2),    Law('E', 20, 0, 1, 0),      Law('N', 0.5, 2, 1.5, 1),
      Law('N', -1, 0, 2, 0),      Law('F', 0.8, 1, -2, 3),    Law('F', 1, -2, 1, 0),
      Law('X', 1, 2, 3, 4)};
  // Rate laws that are not the law's own: another argument, another kind.
  const auto other = [](MotionLaw rate) {
    rate.p1 += 0.25;
    return rate;
  };
  const auto kindless = [](MotionLaw rate) {
    rate.kind = rate.kind == 'S' ? 'C' : 'S';
    return rate;
  };
  for (const MotionLaw& law : laws) {
    for (const MotionLaw& rate :
         {DeriveLaw(law), other(DeriveLaw(law)), kindless(DeriveLaw(law))}) {
      // Small and large arguments, the instants of a drawing, the guards of N and F at t = 2
      // and t = 0, and past an overflow.
      for (double t = -3.0; t <= 60.0; t += 0.0137) {
        double value = 0.0, rateValue = 0.0;
        EvalLawAndRate(law, rate, t, value, rateValue);
        ASSERT_TRUE(SameBits(value, EvalLaw(law, t))) << law.kind << " at t=" << t;
        ASSERT_TRUE(SameBits(rateValue, EvalRateLaw(rate, t))) << rate.kind << " at t=" << t;
      }
      for (double t : {0.0, -0.0, 2.0, 1e6, 1e300}) {
        double value = 0.0, rateValue = 0.0;
        EvalLawAndRate(law, rate, t, value, rateValue);
        EXPECT_TRUE(SameBits(value, EvalLaw(law, t))) << law.kind << " at t=" << t;
        EXPECT_TRUE(SameBits(rateValue, EvalRateLaw(rate, t))) << rate.kind << " at t=" << t;
      }
    }
  }
}

TEST(Laws, TheMotionAtAnInstantIsItsLawsOneByOne) {
  for (const Motion& m : {kltest::TumblingMotion(), kltest::LinearMotion(1, 2, 3, 0.5, 0.2, 7)}) {
    const RateMotion rates = DeriveMotion(m);
    for (double t = 0.0; t < 30.0; t += 0.01) {
      const MotionAt at = EvalMotionAt(m, rates, t);
      EXPECT_EQ(at.t, t);
      const Vec3 origin = EvalOrigin(m, t);
      const MotionRates alone = EvalRates(rates, t);
      const EulerTrig trig = EvalEulerTrig(m, t);
      ASSERT_TRUE(std::memcmp(&at.rates, &alone, sizeof alone) == 0) << t;
      ASSERT_TRUE(std::memcmp(&at.trig, &trig, sizeof trig) == 0) << t;
      const Vec3 atOrigin = at.Origin();
      ASSERT_TRUE(std::memcmp(&atOrigin, &origin, sizeof origin) == 0) << t;
      for (std::size_t i = 0; i < m.laws.size(); ++i) {
        ASSERT_TRUE(SameBits(at.values[i], EvalLaw(m.laws[i], t))) << i << " at t=" << t;
      }
    }
  }
}

TEST(Laws, UnknownKindGivesZeroAndKeepsLetter) {
  EXPECT_EQ(EvalLaw('X', 1, 2, 3, 4, 5), 0.0);
  EXPECT_EQ(EvalRateLaw('X', 1, 2, 3, 4, 5), 0.0);
  const MotionLaw d = DeriveLaw('x', 1, 2, 3, 4);
  EXPECT_EQ(d.kind, 'x');
  EXPECT_EQ(d.p1, 0.0);
  EXPECT_EQ(d.p4, 0.0);
}

TEST(Laws, OverflowIsReturnedAsComputed) {
  // exp(1000) is beyond the largest double, which is near exp(709.8), so the result is an infinity
  // and callers have to expect it.
  EXPECT_TRUE(std::isinf(EvalLaw(Law('E', 1, 0, 1, 0), 1000)));
  EXPECT_TRUE(std::isinf(EvalRateLaw(DeriveLaw(Law('E', 1, 0, 1, 0)), 1000)));
}

TEST(Laws, IsLawKindAcceptsExactlyTheSevenUpperCaseLetters) {
  std::string accepted;
  // The counter is an int because an 8-bit char could not reach 256 and the loop would not end.
  // Going up through the codes also puts the accepted letters in alphabetical order.
  for (int c = 0; c < 256; ++c) {
    if (IsLawKind(static_cast<char>(c))) accepted += static_cast<char>(c);
  }
  EXPECT_EQ(accepted, "CEFLNQS");
}

TEST(Laws, DeriveMotionDerivesEachLawInPlace) {
  Motion m = StillMotion();
  // t^2 + 2t + 3 has the rate 2t + 2, which is 4 at t = 1. The derived law keeps the 2 as it is,
  // and the doubling of the square's factor is left to the evaluation.
  m.laws[kLawY] = Law('Q', 1, 2, 3);
  m.laws[kLawRotation] = Law('C', 2, 0, 3, 1);
  const RateMotion r = DeriveMotion(m);
  EXPECT_EQ(r.laws[kLawY].kind, 'Q');
  EXPECT_EQ(r.laws[kLawY].p2, 2);
  EXPECT_EQ(r.laws[kLawRotation].p3, -6);
  const MotionRates v = EvalRates(r, 1.0);
  EXPECT_DOUBLE_EQ(v.values[kLawY], 4);
  EXPECT_DOUBLE_EQ(v.values[kLawRotation], -6 * std::sin(2.0));
  EXPECT_EQ(v.values[kLawX], 0);
}

struct NullCase {
  MotionLaw law;
  bool null;
};

TEST(Laws, IsNullLawUsesStrictThresholdOnAllFourReals) {
  // Each parameter must be below 1e-6 in size by itself: 5e-7 and -5e-7 pass, exactly 1e-6 does
  // not, and NaN fails because comparisons with it are false.
  const NullCase cases[] = {
      {Law('L', 0, 0, 0, 0), true},        {Law('L', 0, 0, 0, 1e-6), false},
      {Law('L', 5e-7, -5e-7, 0, 0), true}, {Law('S', 0, 0, 0, -1e-6), false},
      {Law('X', 9.99e-7, 0, 0, 0), true},  // the kind is not looked at
      {Law('L', 0, 0, 0, NAN), false},
  };
  for (const NullCase& c : cases) {
    EXPECT_EQ(IsNullLaw(c.law), c.null) << c.law.p1 << " " << c.law.p2 << " " << c.law.p4;
  }
}

TEST(Laws, TranslationLooksAtStoredRateParametersNotAtTheFunction) {
  Motion m = StillMotion();
  m.laws[kLawX] = Law('L', 3, 1);
  // A moving origin and a constant angle are both allowed: the rate of this precession has only
  // zero parameters.
  m.laws[kLawPrecession] = Law('L', 0, 2);
  EXPECT_TRUE(IsTranslation(m));
  // Constant in time, but a sine rate law keeps its phase: not a translation.
  m.laws[kLawNutation] = Law('S', 0, 0.5, 1, 0);
  EXPECT_FALSE(IsTranslation(m));
  // The rate keeps 5e-7 and 5e-7, both under the threshold, and the 9 drops out, so a turn this
  // slow counts as none.
  m.laws[kLawNutation] = Law('Q', 5e-7, 5e-7, 9);
  EXPECT_TRUE(IsTranslation(m));
  m.laws[kLawRotation] = Law('L', 1e-6, 0);
  EXPECT_FALSE(IsTranslation(m));
}

TEST(Laws, PlaneMotionNeedsStillZAndNoNutation) {
  Motion m = StillMotion();
  m.laws[kLawPrecession] = Law('L', 1, 0);
  m.laws[kLawZ] = Law('L', 0, 7);  // a constant height is fine
  EXPECT_TRUE(IsPlaneMotion(m, DeriveMotion(m)));
  // The rate of a constant tilt is null, so the tilt can only be seen in the motion's own nutation
  // law, whereas the height is judged by its rate.
  m.laws[kLawNutation] = Law('L', 0, 0.3);  // a fixed tilt is not
  EXPECT_FALSE(IsPlaneMotion(m, DeriveMotion(m)));
  m.laws[kLawNutation] = Law('L', 0, 0);
  m.laws[kLawZ] = Law('L', 0.5, 0);
  EXPECT_FALSE(IsPlaneMotion(m, DeriveMotion(m)));
  // The rates passed in are the ones tested, not rates recomputed from the motion.
  m.laws[kLawZ] = Law('L', 0, 0);
  RateMotion stale = DeriveMotion(m);
  stale.laws[kLawZ] = Law('L', 1, 0);
  EXPECT_FALSE(IsPlaneMotion(m, stale));
}

}  // namespace
