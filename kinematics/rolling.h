// The rolling picture of an instant T: the fixed axode swept from 0 to T and the moving axode
// carried by the body's placement at T, which touch along the screw axis of T (in a plane
// motion the fixed and the moving centrode, which touch at the instant centre). Its rulings and
// points are the sweep's (kinematics/sweep.h): the samples before T, then the pieces of T
// itself, which close the picture on T's own screw axis.
#pragma once

#include <functional>

#include "kinematics/kinematics.h"
#include "kinematics/sweep.h"

// One instant of the rolling picture: the fixed axode's ruling (or polhode's point) and the
// moving one's carried by the placement of the picture's instant, both in the fixed frame.
struct RollingRulings {
  double t = 0.0;
  AxisPiece fixed;
  AxisPiece carried;
};
struct RollingPoints {
  double t = 0.0;
  Vec3 fixed;
  Vec3 carried;
};

// The rolling picture of the axodes at instant `at`, every sample of it in time order.
void ForEachRollingRuling(const Motion& motion, const SweepSettings& settings, double at,
                          const std::function<void(const RollingRulings&)>& sink);
// The same for the polhodes.
void ForEachRollingPoint(const Motion& motion, const SweepSettings& settings, double at,
                         const std::function<void(const RollingPoints&)>& sink);

// A piece given in body coordinates carried into the fixed frame by a placement.
AxisPiece Carry(const Placement& placement, const AxisPiece& bodyPiece);
