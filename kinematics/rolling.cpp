/*
 * Hands a sink the pairs of a sweep up to a chosen instant, the moving half of each carried into
 * the fixed frame. Both entry points build one placement, at that instant and not at each sample's
 * own time, and share the loop that ends with the instant's own sample.
 */
#include "kinematics/rolling.h"

namespace {

// The samples of sweep before `at`, then the sample of `at`, each handed to sink.
template <class Pair, class Sink>
void SweepBefore(Sweep<Pair> sweep, double at, const Sink& sink) {
  // The limit is read once, before the first step; when it is 0, the sink receives just the
  // closing sample.
  for (const long before = sweep.CountBefore(at); sweep.Count() < before;) sink(sweep.Next());
  sink(sweep.At(at));
}

}  // namespace

void ForEachRollingRuling(const Motion& motion, const SweepSettings& settings, double at,
                          const std::function<void(const RollingRulings&)>& sink) {
  const Placement placement = PlacementAt(motion, at);
  SweepBefore(AxodeSweep(motion, settings), at, [&](const AxodeRulings& r) {
    sink({r.t, r.fixed, Carry(placement, r.moving)});
  });
}

void ForEachRollingPoint(const Motion& motion, const SweepSettings& settings, double at,
                         const std::function<void(const RollingPoints&)>& sink) {
  const Placement placement = PlacementAt(motion, at);
  SweepBefore(PolhodeSweep(motion, settings), at, [&](const PolhodePoints& p) {
    sink({p.t, p.fixed, Carry(placement, p.moving)});
  });
}

AxisPiece Carry(const Placement& placement, const AxisPiece& bodyPiece) {
  return {Carry(placement, bodyPiece.first), Carry(placement, bodyPiece.second)};
}
