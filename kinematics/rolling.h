// The axodes and the polhodes as their screens build them, step after step, and the rolling
// picture: at an instant T, the fixed axode swept from 0 to T and the moving axode carried
// by the body's placement at T, which touch along the screw axis of T (in a plane motion the
// fixed and the moving centrode, which touch at the instant centre).
#pragma once

#include <functional>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"

// What the axodes and the polhodes take besides the motion.
struct SweepSettings {
  // The body origin in file coordinates: the first ruling of the fixed axode starts on the
  // horizontal plane through it, each later one on the plane through the body origin of the
  // step before.
  Vec3 bodyOrigin;
  // Lengths of the fixed and the moving axode's rulings.
  double fixedLength = StepsOf(Drawing::kFixedAxode).axisLength;
  double movingLength = StepsOf(Drawing::kMovingAxode).axisLength;
  // The fixed polhode cuts at fixedHeight when fixedHeightChosen is 'S', else on the plane
  // through the body origin of the step before (of t = 0 for the first two points).
  char fixedHeightChosen = 'N';
  double fixedHeight = 0.0;
  // The moving polhode cuts this high above the body origin.
  double movingHeight = 0.0;
  // Motion time between two rulings and between two points.
  double axodeStep = DrawingStep(Drawing::kFixedAxode);
  double polhodeStep = DrawingStep(Drawing::kFixedPolhode);
};

// The rulings of the two axodes at one instant: the fixed one in the fixed frame, the
// moving one in body coordinates.
struct AxodeRulings {
  double t = 0.0;
  AxisPiece fixed;
  AxisPiece moving;
};

// The points of the two polhodes at one instant: the fixed one in the fixed frame, the
// moving one in body coordinates.
struct PolhodePoints {
  double t = 0.0;
  Vec3 fixed;
  Vec3 moving;
};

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

// The lengths of the axode screens' rulings in a view.
void SetScreenLengths(SweepSettings& settings, ViewMode view);

// The rulings of the axode screens in time order: one step after 0 first, then step by step
// up to `to` inclusive.
void ForEachAxodeStep(const Motion& motion, const RateMotion& rates, const SweepSettings& settings,
                      double to, const std::function<void(const AxodeRulings&)>& sink);
// The points of the polhode screens in time order: from 0 step by step up to `to` inclusive.
void ForEachPolhodeStep(const Motion& motion, const RateMotion& rates,
                        const SweepSettings& settings, double to,
                        const std::function<void(const PolhodePoints&)>& sink);

// The rolling picture of the axodes at instant `at`: the rulings of the screens' instants
// before `at`, then those of `at` itself, on its screw axis, which close the picture; the
// moving rulings carried by the placement at `at`. An instant within a billionth of a step of
// `at` gives way to `at`. With a stride of n only the first of the screens' instants and every
// n-th after it are given (the instant `at` always).
void ForEachRollingRuling(const Motion& motion, const RateMotion& rates,
                          const SweepSettings& settings, double at,
                          const std::function<void(const RollingRulings&)>& sink, long stride = 1);
// The same for the polhodes: the points of the instants before `at` from 0, then of `at`.
void ForEachRollingPoint(const Motion& motion, const RateMotion& rates,
                         const SweepSettings& settings, double at,
                         const std::function<void(const RollingPoints&)>& sink, long stride = 1);

// A piece given in body coordinates carried into the fixed frame by a placement.
AxisPiece Carry(const Placement& placement, const AxisPiece& bodyPiece);
