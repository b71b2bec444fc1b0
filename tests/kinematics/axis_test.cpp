// The screw axis and its sections, against worked cases and against independent
// properties: Omega from the numerically differentiated rotation, and zero velocity
// across the axis at its points.
#include <gtest/gtest.h>

#include <cmath>

#include "kinematics/kinematics.h"
#include "support/motions.h"

namespace {

using kltest::ExpectVecNear;
using kltest::Linear;
using kltest::StillMotion;

Motion Make(std::array<MotionLaw, 6> laws) {
  Motion m;
  m.laws = laws;
  return m;
}

Vec3 OmegaAt(const Motion& m, double t) {
  return AngularVelocity(EvalEulerTrig(m, t), EvalRates(DeriveMotion(m), t));
}

// Motions that turn about all three Euler angles while the origin moves.
const Motion kMixed[] = {
    Make({MotionLaw{'S', 1.3, 0.2, 2, 1}, Linear(0.5, -1), MotionLaw{'Q', 0.3, -1, 2},
          Linear(0.7, 0.1), MotionLaw{'S', 0.9, 0.4, 0.6, 0.8}, Linear(-1.2, 0.5)}),
    Make({Linear(2, 0), MotionLaw{'C', 0.5, 0, 3, 0}, Linear(0, 5), MotionLaw{'Q', 0.2, 0.3, 0},
          MotionLaw{'E', 0.1, -1, 1, 0.3}, MotionLaw{'N', 1, 1, 2, 0}}),
    Make({MotionLaw{'F', 1, 2, 4, 0}, Linear(-0.3, 2), MotionLaw{'S', 2, 0, 1, 0}, Linear(-0.4, 0),
          Linear(0.25, 1.0), MotionLaw{'C', 3, 0.1, 1, 0}}),
};

TEST(ScrewAxis, OmegaMatchesTheDifferentiatedRotation) {
  const double h = 1e-5;
  for (const Motion& m : kMixed) {
    for (double t : {0.1, 0.8, 2.3}) {
      const RotationMatrix a = BuildRotation(EvalEulerTrig(m, t + h));
      const RotationMatrix b = BuildRotation(EvalEulerTrig(m, t - h));
      const RotationMatrix r = BuildRotation(EvalEulerTrig(m, t));
      // Columns of R are the body axes e_i; dR/dt R^T is the skew matrix of Omega, so
      // Omega = 1/2 sum_i e_i x de_i/dt.
      const Vec3 e[3] = {{r.m1, r.m2, r.m3}, {r.m4, r.m5, r.m6}, {r.m7, r.m8, r.m9}};
      const Vec3 d[3] = {
          {(a.m1 - b.m1) / (2 * h), (a.m2 - b.m2) / (2 * h), (a.m3 - b.m3) / (2 * h)},
          {(a.m4 - b.m4) / (2 * h), (a.m5 - b.m5) / (2 * h), (a.m6 - b.m6) / (2 * h)},
          {(a.m7 - b.m7) / (2 * h), (a.m8 - b.m8) / (2 * h), (a.m9 - b.m9) / (2 * h)}};
      Vec3 omega;
      for (int i = 0; i < 3; ++i) {
        const Vec3 c = Cross(e[i], d[i]);
        omega = {omega.x + c.x / 2, omega.y + c.y / 2, omega.z + c.z / 2};
      }
      ExpectVecNear(OmegaAt(m, t), omega, 1e-7);
    }
  }
}

// The velocity of the body point at p: v + Omega x (p - O).
Vec3 PointVelocity(const Motion& m, double t, const Vec3& p) {
  const MotionRates rates = EvalRates(DeriveMotion(m), t);
  const Vec3 w = OmegaAt(m, t);
  const Vec3 spin = Cross(w, (p - EvalOrigin(m, t)));
  const Vec3 v = rates.OriginVelocity();
  return {v.x + spin.x, v.y + spin.y, v.z + spin.z};
}

TEST(ScrewAxis, AxisPointsMoveOnlyAlongTheAxis) {
  for (const Motion& m : kMixed) {
    const RateMotion rates = DeriveMotion(m);
    for (double t : {0.1, 0.8, 2.3}) {
      const Vec3 o = EvalOrigin(m, t);
      const Vec3 w = OmegaAt(m, t);
      const Vec3 unit = {w.x / Norm(w), w.y / Norm(w), w.z / Norm(w)};
      const AxisPiece piece = AxisSegment(o, t, 100, o.z, m, rates);
      for (const Vec3& p : {piece.first, piece.second, AxisPointAtHeight(t, o.z + 3, m, rates)}) {
        const Vec3 across = Cross(PointVelocity(m, t, p), unit);
        EXPECT_LT(Norm(across), 1e-9 * std::max(1.0, Norm((p - o)))) << "t=" << t;
      }
      // The piece runs along Omega for the length asked.
      const Vec3 run = (piece.second - piece.first);
      EXPECT_NEAR(Norm(run), 100, 1e-9);
      EXPECT_NEAR(Norm(Cross(run, unit)), 0, 1e-9);
    }
  }
}

struct SegmentCase {
  const char* name;
  Motion motion;
  double t;
  Vec3 reference;
  double height;
  double length;
  Vec3 first;
  Vec3 second;
  double tolerance;
};

class SegmentTable : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTable, EndPoints) {
  const SegmentCase& c = GetParam();
  const AxisPiece p =
      AxisSegment(c.reference, c.t, c.length, c.height, c.motion, DeriveMotion(c.motion));
  ExpectVecNear(p.first, c.first, c.tolerance);
  ExpectVecNear(p.second, c.second, c.tolerance);
}

Motion Spin() {
  Motion m = StillMotion();
  m.laws[kLawPrecession] = Linear(1, 0);
  return m;
}
Motion SpinAndSlide() {
  Motion m = Spin();
  m.laws[kLawX] = Linear(1, 0);
  return m;
}
Motion Nutation() {
  Motion m = StillMotion();
  m.laws[kLawNutation] = Linear(1, 0);
  return m;
}
// Every angle rate exactly zero at t = 0 while the origin slides along x.
Motion Resting() {
  Motion m = StillMotion();
  m.laws[kLawPrecession] = {'Q', 1, 0, 0, 0};
  m.laws[kLawX] = Linear(1, 0);
  return m;
}
// A slow spin about the tilted body z axis: Omega = 5e-4 (0, -sin 0.5, cos 0.5) is nearly
// vertical, but every component is below 0.001, so the piece starts on y = reference.y.
Motion SlowTilted() {
  Motion m = StillMotion();
  m.laws[kLawRotation] = Linear(0.0005, 0);
  m.laws[kLawNutation] = Linear(0, 0.5);
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTable,
    ::testing::Values(
        SegmentCase{"vertical_spin", Spin(), 0.7, {0, 0, 0}, 0, 100, {0, 0, 0}, {0, 0, 100}, 1e-12},
        SegmentCase{
            "vertical_spin_height", Spin(), 2, {5, 5, 5}, 5, 10, {0, 0, 5}, {0, 0, 15}, 1e-12},
        SegmentCase{
            "spin_and_slide", SpinAndSlide(), 0, {0, 0, 0}, 0, 100, {0, 1, 0}, {0, 1, 100}, 1e-12},
        // Omega = (1, 0, 0): its z becomes 1e-4 and the piece starts on x = reference.x.
        SegmentCase{"nutation",
                    Nutation(),
                    0,
                    {0, 0, 0},
                    0,
                    100,
                    {0, 0, 0},
                    {100 / std::sqrt(1 + 1e-8), 0, 1e-2 / std::sqrt(1 + 1e-8)},
                    1e-12},
        SegmentCase{"nutation_offset_reference",
                    Nutation(),
                    0,
                    {3, 7, 9},
                    9,
                    50,
                    {3, 0, 3e-4},
                    {3 + 50 / std::sqrt(1 + 1e-8), 0, 3e-4 + 5e-3 / std::sqrt(1 + 1e-8)},
                    1e-12},
        // Omega = (0, 1e-4, 1e-4) after both replacements, W2 = 1e-8 taken before the
        // y replacement, c = (0, 1e4, -1e4), lambda = -1e8.
        SegmentCase{"resting",
                    Resting(),
                    0,
                    {0, 0, 0},
                    0,
                    100,
                    {0, 0, -20000},
                    {0, 1e2, -20000 + 1e2},
                    1e-6},
        SegmentCase{"slow_tilted",
                    SlowTilted(),
                    1,
                    {0, 0.25, 0},
                    0,
                    1,
                    {0, 0.25, -0.25 / std::tan(0.5)},
                    {0, 0.25 - std::sin(0.5), -0.25 / std::tan(0.5) + std::cos(0.5)},
                    1e-9}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(ScrewAxis, OmegaReplacesOnlyAnExactZeroHeight) {
  ExpectVecNear(OmegaAt(Nutation(), 0), {1, 0, 1e-4}, 1e-15);
  ExpectVecNear(OmegaAt(Spin(), 0), {0, 0, 1}, 1e-15);
  // A tiny non-zero z stays as it is.
  Motion nearlyFlat = Nutation();
  nearlyFlat.laws[kLawPrecession] = Linear(1e-12, 0);
  EXPECT_NEAR(OmegaAt(nearlyFlat, 0).z, 1e-12, 1e-24);
}

TEST(ScrewAxis, RelativePieceIsThePieceThroughTheOriginMinusTheOrigin) {
  Motion cases[] = {kMixed[0], kMixed[1], kMixed[2], Nutation(), Resting(), SlowTilted()};
  for (Motion m : cases) {
    m.laws[kLawY] = Linear(0.5, 2);  // an origin away from 0 makes O visible
    const RateMotion rates = DeriveMotion(m);
    for (double t : {0.0, 0.9}) {
      const Vec3 o = EvalOrigin(m, t);
      const AxisPiece a = AxisSegment(o, t, 80, o.z, m, rates);
      const AxisPiece r = RelativeAxisSegment(t, 80, 0, m, rates);
      const double tol = 1e-9 * std::max(1.0, Norm(r.first));
      ExpectVecNear((a.first - o), r.first, tol);
      ExpectVecNear((a.second - o), r.second, tol);
    }
  }
}

TEST(Sections, DiscRollingOnTheLineYEqualsOne) {
  const Motion m = SpinAndSlide();
  const RateMotion rates = DeriveMotion(m);
  for (double t : {0.0, 0.5, 1.7, 4.0}) {
    for (double h : {0.0, 2.5, -3.0}) {
      ExpectVecNear(AxisPointAtHeight(t, h, m, rates), {t, 1, h}, 1e-12);
      ExpectVecNear(RelativeAxisPointAtHeight(t, h, m, rates), {0, 1, h}, 1e-12);
      ExpectVecNear(BodyAxisPointAtHeight(t, h, m, rates), {std::sin(t), std::cos(t), h}, 1e-12);
    }
  }
}

TEST(Sections, PlaneMotionSectionsDoNotDependOnHeight) {
  Motion m = StillMotion();
  m.laws[kLawX] = {'S', 1, 0, 2, 0};
  m.laws[kLawY] = Linear(0.5, 1);
  m.laws[kLawZ] = Linear(0, 3);
  m.laws[kLawPrecession] = {'Q', 0.2, 1, 0};
  m.laws[kLawRotation] = Linear(0.3, 0);
  const RateMotion rates = DeriveMotion(m);
  ASSERT_TRUE(IsPlaneMotion(m, rates));
  for (double t : {0.2, 1.3}) {
    const Vec3 a0 = AxisPointAtHeight(t, 0, m, rates), a1 = AxisPointAtHeight(t, 40, m, rates);
    const Vec3 b0 = BodyAxisPointAtHeight(t, 0, m, rates),
               b1 = BodyAxisPointAtHeight(t, 40, m, rates);
    EXPECT_NEAR(a0.x, a1.x, 1e-12);
    EXPECT_NEAR(a0.y, a1.y, 1e-12);
    EXPECT_NEAR(b0.x, b1.x, 1e-12);
    EXPECT_NEAR(b0.y, b1.y, 1e-12);
    EXPECT_NEAR(a1.z, 40, 1e-12);
  }
}

TEST(Sections, NearlyHorizontalAxisMeetsThePlaneFarAway) {
  const Vec3 p = AxisPointAtHeight(0, 1, Nutation(), DeriveMotion(Nutation()));
  ExpectVecNear(p, {10000, 0, 1}, 1e-9);
}

TEST(Sections, BodyPointIsTheRelativePointTurnedIntoTheBody) {
  for (const Motion& m : kMixed) {
    const RateMotion rates = DeriveMotion(m);
    const RotationMatrix r = BuildRotation(EvalEulerTrig(m, 1.1));
    const Vec3 rel = RelativeAxisPointAtHeight(1.1, 2, m, rates);
    ExpectVecNear(BodyToFixed(r, BodyAxisPointAtHeight(1.1, 2, m, rates)), rel, 1e-9);
    ExpectVecNear((AxisPointAtHeight(1.1, EvalOrigin(m, 1.1).z + 2, m, rates) - EvalOrigin(m, 1.1)),
                  rel, 1e-9);
    EXPECT_NEAR(rel.z, 2, 1e-12);
  }
}

TEST(Sections, SectionHeightFollowsTheOriginUnlessFixed) {
  const Vec3 origin{3, 4, 5};
  EXPECT_EQ(SectionHeight(origin, true, 70), 70);
  EXPECT_EQ(SectionHeight(origin, false, 70), 5);
}

}  // namespace

// ---- the numbers of an instant ---------------------------------------------------------

namespace {

// The rod of the guided tour: its middle runs round (0, 25) on a circle of radius 10 while
// it turns at half a radian a second, so that its ends slide on the lines x = 0 and y = 25.
Motion Rod() {
  return Make({MotionLaw{'C', 0.5, 0, 10, 0}, MotionLaw{'S', 0.5, 0, -10, 25}, Linear(0, 0.5),
               Linear(0.5, 0), Linear(0, 0), Linear(0, 0)});
}

}  // namespace

// Independent of the formulas: the axis point is the foot of the perpendicular from the
// fixed origin, it moves only along the axis, at the sliding speed, and the pitch is that
// speed per unit of angular speed.
TEST(Instant, TheAxisPointIsTheNearestOneAndMovesOnlyAlongTheAxis) {
  for (const Motion& m : kMixed) {
    const RateMotion rates = DeriveMotion(m);
    for (double t : {0.1, 0.8, 2.3}) {
      const InstantValues i = EvalInstant(t, m, rates);
      ASSERT_TRUE(i.hasAxis);
      EXPECT_EQ(i.t, t);
      ExpectVecNear(i.origin, EvalOrigin(m, t), 0);
      EXPECT_NEAR(Norm(i.axisDirection), 1.0, 1e-12);
      EXPECT_NEAR(i.omegaMagnitude, Norm(i.omegaBody), 1e-12) << "one vector in two frames";
      // Omega of the drawing code, which moves a zero z component only.
      ExpectVecNear(i.omega, OmegaAt(m, t), 1e-12);
      ExpectVecNear(BodyToFixed(BuildRotation(EvalEulerTrig(m, t)), i.omegaBody), i.omega, 1e-12);
      EXPECT_NEAR(Dot(i.axisPoint, i.axisDirection), 0.0, 1e-9) << "perpendicular to the axis";
      const Vec3 velocity = PointVelocity(m, t, i.axisPoint);
      EXPECT_LT(Norm(Cross(velocity, i.axisDirection)), 1e-9 * std::max(1.0, Norm(i.axisPoint)));
      EXPECT_NEAR(Dot(velocity, i.axisDirection), i.slidingSpeed, 1e-9);
      EXPECT_NEAR(i.pitch * i.omegaMagnitude, i.slidingSpeed, 1e-9);
      // The drawn piece lies on the same line.
      const AxisPiece piece = AxisSegment(i.origin, t, 100, i.origin.z, m, rates);
      EXPECT_LT(Norm(Cross((piece.first - i.axisPoint), i.axisDirection)),
                1e-9 * std::max(1.0, Norm(piece.first)));
    }
  }
}

TEST(Instant, WorkedCases) {
  struct Case {
    const char* name;
    Motion motion;
    double t;
    Vec3 point, direction;
    double sliding, pitch;
  };
  Motion spin = StillMotion();
  spin.laws[kLawPrecession] = Linear(1, 0);
  Motion slidingSpin = spin;  // the origin moves along x: the axis is the line x = 0, y = 1
  slidingSpin.laws[kLawX] = Linear(1, 0);
  Motion screw = spin;  // turning at 2 rad/s while rising 3 units a second
  screw.laws[kLawPrecession] = Linear(2, 0);
  screw.laws[kLawZ] = Linear(3, 4);
  Motion backwards = spin;  // the other way round: the direction points down
  backwards.laws[kLawRotation] = Linear(-3, 0);
  const Case cases[] = {
      {"spin about the vertical", spin, 0.7, {0, 0, 0}, {0, 0, 1}, 0, 0},
      {"spin with a sliding origin", slidingSpin, 0.0, {0, 1, 0}, {0, 0, 1}, 0, 0},
      {"screw motion", screw, 1.5, {0, 0, 0}, {0, 0, 1}, 3, 1.5},
      {"rotation against the precession", backwards, 0.2, {0, 0, 0}, {0, 0, -1}, 0, 0},
  };
  for (const Case& c : cases) {
    const InstantValues i = EvalInstant(c.t, c.motion, DeriveMotion(c.motion));
    ASSERT_TRUE(i.hasAxis) << c.name;
    ExpectVecNear(i.axisPoint, c.point, 1e-12);
    ExpectVecNear(i.axisDirection, c.direction, 1e-12);
    EXPECT_NEAR(i.slidingSpeed, c.sliding, 1e-12) << c.name;
    EXPECT_NEAR(i.pitch, c.pitch, 1e-12) << c.name;
  }
}

// The rod's axis is vertical and stands on the instant centre: where the normals to the
// two guides through the rod's ends meet, (2 x, 2 y - 25) for the middle at (x, y).
TEST(Instant, TheRodTurnsAboutItsInstantCentre) {
  const Motion rod = Rod();
  const RateMotion rates = DeriveMotion(rod);
  for (double t : {0.03, 1.0, 2.13, 4.5, 11.0}) {
    const InstantValues i = EvalInstant(t, rod, rates);
    const Vec3 middle = EvalOrigin(rod, t);
    ExpectVecNear(i.axisDirection, {0, 0, 1}, 1e-12);
    ExpectVecNear(i.axisPoint, {2 * middle.x, 2 * middle.y - 25, 0}, 1e-9);
    // The section of the drawings at the rod's level is the same point.
    const Vec3 section = AxisPointAtHeight(t, middle.z, rod, rates);
    ExpectVecNear(i.axisPoint, {section.x, section.y, 0}, 1e-9);
    EXPECT_NEAR(i.omegaMagnitude, 0.5, 1e-12);
    EXPECT_NEAR(i.slidingSpeed, 0, 1e-12);
  }
}

TEST(Instant, NoAxisWithoutRotation) {
  Motion drift = StillMotion();
  drift.laws[kLawX] = Linear(2, 1);
  drift.laws[kLawY] = Linear(-1, 0);
  // A precession that stops for an instant: at t = 0 its rate is exactly zero.
  Motion stopping = drift;
  stopping.laws[kLawPrecession] = MotionLaw{'Q', 1, 0, 0, 0};
  for (const Motion& m : {drift, stopping}) {
    const InstantValues i = EvalInstant(0.0, m, DeriveMotion(m));
    EXPECT_FALSE(i.hasAxis);
    EXPECT_EQ(i.omegaMagnitude, 0.0);
    ExpectVecNear(i.omega, {0, 0, 0}, 0);  // no stand-in for a zero component here
    ExpectVecNear(i.velocity, {2, -1, 0}, 0);
    ExpectVecNear(i.origin, {1, 0, 0}, 0);
  }
  EXPECT_TRUE(EvalInstant(0.5, stopping, DeriveMotion(stopping)).hasAxis);
}
