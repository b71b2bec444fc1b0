// The per-frame costs of the drawings: one axis piece, one section point, and the
// placement of a 100-vertex body.
#include <benchmark/benchmark.h>

#include <cmath>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"

namespace {

// A motion that moves every law, so that no shortcut of a still angle applies.
Motion MixedMotion() {
  Motion m;
  m.laws[kLawX] = {'S', 1.3, 0.2, 2, 1};
  m.laws[kLawY] = {'L', 0.5, -1, 0, 0};
  m.laws[kLawZ] = {'Q', 0.3, -1, 2, 0};
  m.laws[kLawPrecession] = {'L', 0.7, 0.1, 0, 0};
  m.laws[kLawNutation] = {'S', 0.9, 0.4, 0.6, 0.8};
  m.laws[kLawRotation] = {'L', -1.2, 0.5, 0, 0};
  return m;
}

void BM_AxisSegment(benchmark::State& state) {
  const Motion m = MixedMotion();
  const RateMotion rates = DeriveMotion(m);
  double t = 0;
  for (auto _ : state) {
    t += DrawingStep(Drawing::kAnimation);
    const Vec3 o = EvalOrigin(m, t);
    benchmark::DoNotOptimize(
        AxisSegment(o, t, AxisLength(Drawing::kAnimation, 'A'), o.z, m, rates));
  }
}
BENCHMARK(BM_AxisSegment);

void BM_AxisPointAtHeight(benchmark::State& state) {
  const Motion m = MixedMotion();
  const RateMotion rates = DeriveMotion(m);
  double t = 0;
  for (auto _ : state) {
    t += DrawingStep(Drawing::kFixedPolhode);
    benchmark::DoNotOptimize(AxisPointAtHeight(t, 2.5, m, rates));
  }
}
BENCHMARK(BM_AxisPointAtHeight);

void BM_PlaceBody100(benchmark::State& state) {
  const Motion m = MixedMotion();
  Solid source = nullptr;
  int16_t id = 0;
  for (int i = 0; i < 100; ++i) {
    AddVertex(source, {std::cos(i * 0.1) * 10, std::sin(i * 0.1) * 10, i * 0.2}, id);
  }
  Solid middle = CloneSolid(source);
  Solid target = CloneSolid(middle);
  FreeSolid(middle);
  double t = 0;
  for (auto _ : state) {
    t += DrawingStep(Drawing::kAnimation);
    benchmark::DoNotOptimize(PlaceBody(m, t, source, target));
    benchmark::ClobberMemory();
  }
  FreeSolid(target);
  FreeSolid(source);
}
BENCHMARK(BM_PlaceBody100);

}  // namespace
