/*
 * Builds motions out of six laws, each a kind letter followed by its numbers, and checks points
 * one coordinate at a time.
 */
#include "support/motions.h"

#include <gtest/gtest.h>

namespace kltest {

MotionLaw Linear(double a, double b) {
  return {'L', a, b, 0, 0};
}

Motion StillMotion() {
  Motion m;
  for (MotionLaw& law : m.laws) law = Linear(0, 0);
  return m;
}

Motion LinearMotion(double vx, double vy, double vz, double precession, double nutation,
                    double rotation) {
  Motion m;
  const double a[6] = {vx, vy, vz, precession, nutation, rotation};
  // The parameters go to the laws by position, so the order in a must stay that of m.laws.
  for (int i = 0; i < 6; ++i) m.laws[i] = Linear(a[i], 0);
  return m;
}

Motion TumblingMotion() {
  Motion m;
  m.laws[kLawX] = {'S', 0.7, 0.2, 3, 0};
  m.laws[kLawY] = Linear(2, -5);
  m.laws[kLawZ] = {'Q', -0.25, 1, 20};
  m.laws[kLawPrecession] = {'Q', 0.03, 0.4, 0.1};
  m.laws[kLawNutation] = {'C', 0.5, 0, 0.3, 0.6};
  m.laws[kLawRotation] = {'E', 0.1, 0, 2, -2};
  return m;
}

// EXPECT rather than ASSERT, so that one coordinate out of tolerance does not hide the others.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace kltest
