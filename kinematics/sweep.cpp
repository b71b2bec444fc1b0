// The pieces of one sample of the axodes and of the polhodes, and the thinning rule of what a
// screen keeps.
#include "kinematics/sweep.h"

#include <cassert>

namespace kinematics_detail {

// The rolling picture pairs each fixed ruling or point with the moving one of the same
// instant, so the two screens of a pair must step alike.
static_assert(DrawingStep(Drawing::kFixedAxode) == DrawingStep(Drawing::kMovingAxode),
              "the two axodes have rulings at the same instants");
static_assert(DrawingStep(Drawing::kFixedPolhode) == DrawingStep(Drawing::kMovingPolhode),
              "the two polhodes have points at the same instants");

AxodeRulings AxodeCurves::At(long index, const MotionAt& at, const Vec3& reference,
                             SweepCurves curves, const SweepSettings& s) {
  AxodeRulings r;
  r.index = index;
  r.t = at.t;
  if (curves != SweepCurves::kMoving) {
    r.fixed = AxisSegment(reference, at, s.fixedLength, reference.z);
  }
  if (curves != SweepCurves::kFixed) r.moving = BodyAxisSegment(at, s.movingLength);
  return r;
}

PolhodePoints PolhodeCurves::At(long index, const MotionAt& at, const Vec3& reference,
                                SweepCurves curves, const SweepSettings& s) {
  PolhodePoints p;
  p.index = index;
  p.t = at.t;
  if (curves != SweepCurves::kMoving) {
    p.reference = reference;
    const double h = SectionHeight(reference, s.fixedHeightChosen, s.fixedHeight);
    p.fixed = AxisPointAtHeight(at, h);
  }
  if (curves != SweepCurves::kFixed) p.moving = BodyAxisPointAtHeight(at, s.movingHeight);
  return p;
}

}  // namespace kinematics_detail

void SetScreenLengths(SweepSettings& settings, ViewMode view) {
  settings.fixedLength = AxisLength(Drawing::kFixedAxode, view);
  settings.movingLength = AxisLength(Drawing::kMovingAxode, view);
}

long KeptStride(long count, long budget) {
  assert(budget >= 1);
  long stride = 1;
  // ceil(count / stride) > budget, without a product that could overflow.
  while (count / stride + (count % stride != 0) > budget) stride *= 2;
  return stride;
}
