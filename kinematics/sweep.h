// The axodes and the polhodes, step by step: the one sweep behind every curve that is stepped
// through time (the axode and polhode screens, the rolling picture over the animation, the
// curve tables of kinelab-curves).
//
// A sweep is a cursor over the samples of a pair of curves. Sample 0 is the first one a screen
// draws (the rulings of t = step for the axodes, the points of t = 0 for the polhodes); each
// next sample is one step later, its instant reached by adding the step once more, so that an
// instant is the very number every screen and table uses for it (StepTime). What a cursor keeps
// is its motion, its settings, the count of samples given, the instant of the next one and the
// body origin of the last one (the next fixed piece starts from it): a few hundred bytes, and
// nothing that grows with time.
//
//   AxodeSweep sweep(motion, settings);
//   while (sweep.NextTime() <= to) Draw(sweep.Next());    // one step: about a microsecond
//   sweep.Rewind(k);                                      // back to k samples given: k additions
//   sweep.Skip();                                         // past a sample without computing it
//   const AxodeRulings closing = sweep.At(t);             // an instant between two steps
//
// Going forward costs one evaluation of the kinematics per sample (none for a skipped one);
// going back costs no kinematics at all, only the additions that give the instant again, so a
// sample reached again after a rewind is equal bit for bit to the one given the first time.
//
// A screen that must draw again what it drew (after a turn of the view, a step back, a jump to
// an instant) keeps the samples in a KeptSweep, which thins them as the count grows, so that
// what it keeps and draws again costs the same at any time:
//
//   KeptAxodes kept(AxodeSweep(motion, settings), StepsOf(Drawing::kFixedAxode).kept);
//   Draw(kept.Next());                                   // a step: swept, kept or not, drawn
//   kept.WindTo(kept.Count() - 1);                       // one step back ...
//   for (const AxodeRulings& r : kept.Kept()) Draw(r);   // ... and the picture drawn again
//   kept.WindTo(kept.Cursor().CountUpTo(t));             // the drawing as it stands at t
//
// What is kept depends on the count alone: every sample of the first `budget` ones, then
// every second, fourth, ... (KeptStride), so a picture drawn again from Kept() is the
// progressive one exactly for the first 20 s of a drawing and a thinned one after; a caller
// that needs every sample after that sweeps a fresh cursor to the count (a microsecond a
// sample). A change of the motion is a new Sweep of the new motion, wound to the same count.
#pragma once

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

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
  // The fixed polhode cuts at fixedHeight when fixedHeightChosen, else on the plane through the
  // body origin of the step before (of t = 0 for the first two points).
  bool fixedHeightChosen = false;
  double fixedHeight = 0.0;
  // The moving polhode cuts this high above the body origin.
  double movingHeight = 0.0;
  // Motion time between two rulings and between two points.
  double axodeStep = DrawingStep(Drawing::kFixedAxode);
  double polhodeStep = DrawingStep(Drawing::kFixedPolhode);
};

// The lengths of the axode screens' rulings in a view.
void SetScreenLengths(SweepSettings& settings, ViewMode view);

// Which curves of the pair a sweep computes; the other one's part of each sample stays zero.
enum class SweepCurves { kBoth, kFixed, kMoving };

// The rulings of the two axodes at one instant: the fixed one in the fixed frame, the moving
// one in body coordinates.
struct AxodeRulings {
  // The sample's place in the sweep (0 for the first) and its instant.
  long index = 0;
  double t = 0.0;
  AxisPiece fixed;
  AxisPiece moving;
};

// The points of the two polhodes at one instant: the fixed one in the fixed frame, the moving
// one in body coordinates.
struct PolhodePoints {
  long index = 0;
  double t = 0.0;
  Vec3 fixed;
  Vec3 moving;
  // The body origin of the step before, through which the fixed polhode's plane cuts unless
  // its height was chosen (with the fixed curve only).
  Vec3 reference;
};

namespace kinematics_detail {

// What distinguishes the two pairs of curves: their samples, their step, where they start.
struct AxodeCurves {
  using Sample = AxodeRulings;
  // Sample 0 stands one step after 0.
  static constexpr long kFirstStep = 1;
  static double StepOf(const SweepSettings& s) { return s.axodeStep; }
  // The first fixed ruling starts on the plane through the given body origin.
  static Vec3 FirstReference(const Motion&, const SweepSettings& s) { return s.bodyOrigin; }
  static Sample At(long index, const MotionAt& at, const Vec3& reference, SweepCurves curves,
                   const SweepSettings& s);
};

struct PolhodeCurves {
  using Sample = PolhodePoints;
  // Sample 0 stands at 0.
  static constexpr long kFirstStep = 0;
  static double StepOf(const SweepSettings& s) { return s.polhodeStep; }
  // The first two points cut through the body origin of t = 0.
  static Vec3 FirstReference(const Motion& m, const SweepSettings&) { return EvalOrigin(m, 0.0); }
  static Sample At(long index, const MotionAt& at, const Vec3& reference, SweepCurves curves,
                   const SweepSettings& s);
};

}  // namespace kinematics_detail

// A cursor over the samples of a pair of curves (see the top of this header).
template <class Pair>
class Sweep {
 public:
  using Sample = typename Pair::Sample;

  // A sweep of the motion standing before its first sample; the rate laws are derived here.
  // The step of the settings must be positive.
  Sweep(const Motion& motion, const SweepSettings& settings,
        SweepCurves curves = SweepCurves::kBoth);

  // The samples given or skipped so far: the index of the next one.
  long Count() const { return count_; }
  // The instant of the next sample.
  double NextTime() const { return next_; }
  // The motion time between two samples.
  double Step() const { return step_; }
  // The instant of sample `index` (the same number Next gives it), without moving the cursor.
  double TimeOf(long index) const { return StepTime(index + Pair::kFirstStep, step_); }

  // The next sample; the cursor moves past it.
  Sample Next();
  // Move past the next sample without computing it.
  void Skip();
  // Stand before sample `count` (0: the start), as if that many had been given.
  void Rewind(long count = 0);
  // The samples whose instant lies before t (by more than kStepSlack of a step): those the
  // rolling picture of instant t is made of, besides the pieces of t itself.
  long CountBefore(double t) const;
  // The samples whose instant is t or earlier (within kStepSlack of a step): those a screen
  // that ran until t has drawn.
  long CountUpTo(double t) const;
  // The pieces of instant t, which need not be a step's, as the next sample would be made at
  // t: its index is Count() and its fixed pieces start from the body origin of the step before.
  Sample At(double t) const;

  const Motion& GetMotion() const { return motion_; }
  const RateMotion& Rates() const { return rates_; }
  const SweepSettings& Settings() const { return settings_; }
  SweepCurves Curves() const { return curves_; }

 private:
  // The first sample whose instant fails `before` (walking from where the cursor stands when it
  // can, else from the start).
  template <class Before>
  long CountWhile(Before before) const;
  Vec3 Reference() const;

  Motion motion_;
  RateMotion rates_;
  SweepSettings settings_;
  SweepCurves curves_;
  double step_;
  long count_ = 0;
  double next_ = 0.0;
  // The instant of the sample before the next one; only meaningful when count_ > 0.
  double previous_ = 0.0;
  // The body origin at previous_, when the sample there was computed (not skipped or rewound
  // to): the reference of the next sample's fixed pieces, which need not be computed again.
  Vec3 previousOrigin_;
  bool previousOriginKnown_ = false;
};

// The sweep of the axodes' rulings and the sweep of the polhodes' points.
using AxodeSweep = Sweep<kinematics_detail::AxodeCurves>;
using PolhodeSweep = Sweep<kinematics_detail::PolhodeCurves>;

// Keep every sample a sweep gives until `budget` have been swept; then every second, every
// fourth, ... so that between budget / 2 and budget samples are kept at any count, spread
// evenly over the whole sweep from its first sample on. The samples kept are those whose index
// is a multiple of the stride, the stride being the least power of two that brings the count
// within budget times it: so which samples are kept depends on the count alone, never on the
// way the sweep got there (running, stepping back, jumping to an instant).
long KeptStride(long count, long budget);

// The samples a screen keeps of a sweep, so that it can draw again what it has drawn without
// sweeping again from the start: KeptStride's rule over the sweep it owns.
template <class Pair>
class KeptSweep {
 public:
  using Sample = typename Pair::Sample;

  // Keep what sweep gives from now on; budget is at least 1.
  KeptSweep(Sweep<Pair> sweep, long budget);

  // The next sample of the sweep, kept when the rule keeps it (and what is kept thinned first
  // when the count outgrows the stride).
  Sample Next();
  // Wind the sweep to `count` samples, forward or back, computing only the samples kept; back
  // across a stride's limit the samples the smaller stride keeps again are swept again.
  void WindTo(long count);
  // Wind to the samples before instant t (Sweep::CountBefore).
  void WindBefore(double t) { WindTo(sweep_.CountBefore(t)); }

  // The samples swept so far, kept or not.
  long Count() const { return sweep_.Count(); }
  // Every Stride()-th sample is kept, from the first.
  long Stride() const { return stride_; }
  long Budget() const { return budget_; }
  // The kept samples, in the order of the sweep.
  const std::vector<Sample>& Kept() const { return kept_; }
  // The sweep, standing after the last sample swept.
  const Sweep<Pair>& Cursor() const { return sweep_; }

 private:
  // Keep only the multiples of stride (a multiple of the present one).
  void ThinTo(long stride);

  Sweep<Pair> sweep_;
  long budget_;
  long stride_ = 1;
  std::vector<Sample> kept_;
};

using KeptAxodes = KeptSweep<kinematics_detail::AxodeCurves>;
using KeptPolhodes = KeptSweep<kinematics_detail::PolhodeCurves>;

// ---- the template members -----------------------------------------------------------

template <class Pair>
Sweep<Pair>::Sweep(const Motion& motion, const SweepSettings& settings, SweepCurves curves)
    : motion_(motion),
      rates_(DeriveMotion(motion)),
      settings_(settings),
      curves_(curves),
      step_(Pair::StepOf(settings)) {
  assert(step_ > 0.0 && std::isfinite(step_) && "a sweep advances by a positive step");
  Rewind(0);
}

template <class Pair>
typename Sweep<Pair>::Sample Sweep<Pair>::Next() {
  const MotionAt at = EvalMotionAt(motion_, rates_, next_);
  Sample s = Pair::At(count_, at, Reference(), curves_, settings_);
  Skip();
  previousOrigin_ = at.Origin();
  previousOriginKnown_ = true;
  return s;
}

template <class Pair>
void Sweep<Pair>::Skip() {
  previous_ = next_;
  next_ += step_;
  ++count_;
  previousOriginKnown_ = false;
}

template <class Pair>
void Sweep<Pair>::Rewind(long count) {
  count_ = count < 0 ? 0 : count;
  next_ = TimeOf(count_);
  previous_ = count_ > 0 ? TimeOf(count_ - 1) : 0.0;
  previousOriginKnown_ = false;
}

template <class Pair>
template <class Before>
long Sweep<Pair>::CountWhile(Before before) const {
  // From the cursor when the answer lies ahead of it, else from the start.
  long n = count_;
  double t = next_;
  if (n > 0 && !before(previous_)) {
    n = 0;
    t = TimeOf(0);
  }
  while (before(t)) {
    t += step_;
    ++n;
  }
  return n;
}

template <class Pair>
long Sweep<Pair>::CountBefore(double t) const {
  const double last = t - kStepSlack * step_;
  return CountWhile([last](double s) { return s < last; });
}

template <class Pair>
long Sweep<Pair>::CountUpTo(double t) const {
  const double last = t + kStepSlack * step_;
  return CountWhile([last](double s) { return s <= last; });
}

template <class Pair>
typename Sweep<Pair>::Sample Sweep<Pair>::At(double t) const {
  return Pair::At(count_, EvalMotionAt(motion_, rates_, t), Reference(), curves_, settings_);
}

template <class Pair>
Vec3 Sweep<Pair>::Reference() const {
  // Only the fixed curves start from a body origin; the moving ones need none.
  if (curves_ == SweepCurves::kMoving) return {};
  if (count_ == 0) return Pair::FirstReference(motion_, settings_);
  return previousOriginKnown_ ? previousOrigin_ : EvalOrigin(motion_, previous_);
}

template <class Pair>
KeptSweep<Pair>::KeptSweep(Sweep<Pair> sweep, long budget)
    : sweep_(std::move(sweep)), budget_(budget) {
  assert(budget_ >= 1 && "a screen keeps at least one sample");
  stride_ = KeptStride(sweep_.Count(), budget_);
}

template <class Pair>
typename KeptSweep<Pair>::Sample KeptSweep<Pair>::Next() {
  ThinTo(KeptStride(sweep_.Count() + 1, budget_));
  Sample s = sweep_.Next();
  if (s.index % stride_ == 0) kept_.push_back(s);
  return s;
}

template <class Pair>
void KeptSweep<Pair>::WindTo(long count) {
  if (count < 0) count = 0;
  const long stride = KeptStride(count, budget_);
  if (count < sweep_.Count()) {
    if (stride < stride_) {
      // The smaller stride keeps samples that were dropped: sweep them again from the start.
      kept_.clear();
      stride_ = stride;
      sweep_.Rewind(0);
    } else {
      while (!kept_.empty() && kept_.back().index >= count) kept_.pop_back();
      sweep_.Rewind(count);
      return;
    }
  }
  ThinTo(stride);
  while (sweep_.Count() < count) {
    if (sweep_.Count() % stride_ == 0) {
      kept_.push_back(sweep_.Next());
    } else {
      sweep_.Skip();
    }
  }
}

template <class Pair>
void KeptSweep<Pair>::ThinTo(long stride) {
  if (stride <= stride_) return;
  stride_ = stride;
  std::size_t n = 0;
  for (const Sample& s : kept_) {
    if (s.index % stride_ == 0) kept_[n++] = s;
  }
  kept_.resize(n);
}
