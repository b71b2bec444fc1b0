// The screens' rulings and points instant after instant. Time advances by repeated addition,
// as the drawings do, so that the instants here are the very instants drawn.
#include "kinematics/rolling.h"

#include <cassert>
#include <optional>

namespace {

// The rolling picture pairs each fixed ruling or point with the moving one of the same
// instant, so the two screens of a pair must step alike.
static_assert(DrawingStep(Drawing::kFixedAxode) == DrawingStep(Drawing::kMovingAxode),
              "the two axodes have rulings at the same instants");
static_assert(DrawingStep(Drawing::kFixedPolhode) == DrawingStep(Drawing::kMovingPolhode),
              "the two polhodes have points at the same instants");

AxodeRulings RulingsAt(double t, const Vec3& reference, const Motion& motion,
                       const RateMotion& rates, const SweepSettings& settings) {
  return {t, AxisSegment(reference, t, settings.fixedLength, reference.z, motion, rates),
          BodyAxisSegment(t, settings.movingLength, motion, rates)};
}

PolhodePoints PointsAt(double t, const Vec3& reference, const Motion& motion,
                       const RateMotion& rates, const SweepSettings& settings) {
  const double h = SectionHeight(reference, settings.fixedHeightChosen, settings.fixedHeight);
  return {t, AxisPointAtHeight(t, h, motion, rates),
          BodyAxisPointAtHeight(t, settings.movingHeight, motion, rates)};
}

// The axode rulings from one step after 0 while `more` holds for the instant (the first and
// then every stride-th), then those of `close` when given, each from the plane through the
// body origin of the step before.
void SweepAxodes(const Motion& motion, const RateMotion& rates, const SweepSettings& settings,
                 const std::function<bool(double)>& more, std::optional<double> close, long stride,
                 const std::function<void(const AxodeRulings&)>& sink) {
  // The origin of the step before is placed only for the rulings given.
  std::optional<double> previous;
  const auto reference = [&]() {
    return previous ? EvalOrigin(motion, *previous) : settings.bodyOrigin;
  };
  long k = 0;
  for (double t = settings.axodeStep; more(t); t += settings.axodeStep, ++k) {
    if (k % stride == 0) sink(RulingsAt(t, reference(), motion, rates, settings));
    previous = t;
  }
  if (close) sink(RulingsAt(*close, reference(), motion, rates, settings));
}

// The polhode points from 0 while `more` holds (the first and then every stride-th), then
// those of `close` when given; the fixed one cuts through the body origin of the step
// before, that of 0 for the first two points.
void SweepPolhodes(const Motion& motion, const RateMotion& rates, const SweepSettings& settings,
                   const std::function<bool(double)>& more, std::optional<double> close,
                   long stride, const std::function<void(const PolhodePoints&)>& sink) {
  double previous = 0.0;
  long k = 0;
  for (double t = 0.0; more(t); t += settings.polhodeStep, ++k) {
    if (k % stride == 0) sink(PointsAt(t, EvalOrigin(motion, previous), motion, rates, settings));
    previous = t;
  }
  if (close) sink(PointsAt(*close, EvalOrigin(motion, previous), motion, rates, settings));
}

}  // namespace

void SetScreenLengths(SweepSettings& settings, ViewMode view) {
  settings.fixedLength = AxisLength(Drawing::kFixedAxode, view);
  settings.movingLength = AxisLength(Drawing::kMovingAxode, view);
}

void ForEachAxodeStep(const Motion& motion, const RateMotion& rates, const SweepSettings& settings,
                      double to, const std::function<void(const AxodeRulings&)>& sink) {
  const double last = to + kStepSlack * settings.axodeStep;
  SweepAxodes(
      motion, rates, settings, [last](double t) { return t <= last; }, std::nullopt, 1, sink);
}

void ForEachPolhodeStep(const Motion& motion, const RateMotion& rates,
                        const SweepSettings& settings, double to,
                        const std::function<void(const PolhodePoints&)>& sink) {
  const double last = to + kStepSlack * settings.polhodeStep;
  SweepPolhodes(
      motion, rates, settings, [last](double t) { return t <= last; }, std::nullopt, 1, sink);
}

void ForEachRollingRuling(const Motion& motion, const RateMotion& rates,
                          const SweepSettings& settings, double at,
                          const std::function<void(const RollingRulings&)>& sink, long stride) {
  assert(stride >= 1);
  const Placement placement = PlacementAt(motion, at);
  const double before = at - kStepSlack * settings.axodeStep;
  SweepAxodes(
      motion, rates, settings, [before](double t) { return t < before; }, at, stride,
      [&](const AxodeRulings& r) {
        sink({r.t, r.fixed, Carry(placement, r.moving)});
      });
}

void ForEachRollingPoint(const Motion& motion, const RateMotion& rates,
                         const SweepSettings& settings, double at,
                         const std::function<void(const RollingPoints&)>& sink, long stride) {
  assert(stride >= 1);
  const Placement placement = PlacementAt(motion, at);
  const double before = at - kStepSlack * settings.polhodeStep;
  SweepPolhodes(
      motion, rates, settings, [before](double t) { return t < before; }, at, stride,
      [&](const PolhodePoints& p) {
        sink({p.t, p.fixed, Carry(placement, p.moving)});
      });
}

AxisPiece Carry(const Placement& placement, const AxisPiece& bodyPiece) {
  return {Carry(placement, bodyPiece.first), Carry(placement, bodyPiece.second)};
}
