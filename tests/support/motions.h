// Motions the tests build, and points compared within a tolerance.
#pragma once

#include "model/model.h"

namespace kltest {

// The law "At+B".
MotionLaw Linear(double a, double b);
// A motion whose six laws all keep their coordinate at 0.
Motion StillMotion();
// A motion whose six laws are all "At+B" with the given A (B = 0): the origin moves at
// (vx, vy, vz) and the three angles turn at the given rates.
Motion LinearMotion(double vx, double vy, double vz, double precession, double nutation,
                    double rotation);

// Every law at work, each of another kind: the origin swings, drifts and falls while the body
// tumbles.
Motion TumblingMotion();

// Each coordinate of actual is within tolerance of expected's.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, double tolerance = 1e-12);

}  // namespace kltest
