// How far each drawing of the motion advances the time and how long its pieces of the
// screw axis are. The screens step by these numbers and the curve tables print the points
// of the very same instants, so that a table holds what a screen draws.
#pragma once

#include <array>
#include <cstddef>

#include "model/model.h"

// The drawings that follow the motion in time.
enum class Drawing { kAnimation, kFixedAxode, kMovingAxode, kFixedPolhode, kMovingPolhode };

// The numbers of one drawing.
struct DrawingSteps {
  // Motion time between two steps, in seconds; a step also lasts that long on the clock.
  double step;
  // Length of each piece of the screw axis in the axonometric and plan views (0: the
  // drawing has none).
  double axisLength;
  // The same in the perspective, where the pieces are shorter to stay on the screen.
  double perspectiveAxisLength;
  // How many of its rulings or points a drawing keeps to draw them again (after a turn of the
  // view, or under every frame of the rolling picture) before it thins what it keeps
  // (KeptStride, kinematics/sweep.h): those of the first 20 s, so that drawing them all again
  // costs no more at any time than at 20 s (0: the drawing keeps nothing).
  long kept;
};

// Every drawing's numbers, in the order of Drawing.
inline constexpr std::array<DrawingSteps, 5> kDrawingSteps = {{
    {0.03, 100.0, 90.0, 0},      // animation: its frames and the screw axis of each
    {0.02, 100.0, 100.0, 1000},  // fixed axode
    {0.02, 120.0, 100.0, 1000},  // moving axode
    {0.01, 0.0, 0.0, 2000},      // fixed polhode
    {0.01, 0.0, 0.0, 2000},      // moving polhode
}};

static_assert(kDrawingSteps.size() == static_cast<std::size_t>(Drawing::kMovingPolhode) + 1,
              "one row of numbers for every drawing");

// An instant counts as reached within this fraction of a step, although adding the step again
// and again drifts by a few ulps.
inline constexpr double kStepSlack = 1e-9;

// The instant reached from 0 by adding step `steps` times, as every drawing advances its time:
// an instant reached again (after a step back, or by another drawing) is the very same number.
constexpr double StepTime(long steps, double step) {
  double t = 0.0;
  for (long i = 0; i < steps; ++i) t += step;
  return t;
}

// The numbers of a drawing.
constexpr const DrawingSteps& StepsOf(Drawing drawing) {
  return kDrawingSteps[static_cast<std::size_t>(drawing)];
}

// Motion time between two steps of a drawing, in seconds.
constexpr double DrawingStep(Drawing drawing) {
  return StepsOf(drawing).step;
}

// The length of a drawing's axis pieces in a view ("P" perspective, else the others).
constexpr double AxisLength(Drawing drawing, ViewMode mode) {
  return mode == 'P' ? StepsOf(drawing).perspectiveAxisLength : StepsOf(drawing).axisLength;
}
