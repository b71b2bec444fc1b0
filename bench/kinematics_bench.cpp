// The per-frame costs of the drawings: one axis piece, one section point, and the
// placement of a 100-vertex body; and the rows of the curve tables, per row, as
// kinelab-curves computes them (bench/curves-vs-numpy.py sets them beside numpy's).
#include <benchmark/benchmark.h>

#include <cmath>

#include "kinematics/curves.h"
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

// The motion of bench/curves-vs-numpy.py, whose laws are of six kinds.
Motion TumblingMotion() {
  Motion m;
  m.laws[kLawX] = {'S', 0.7, 0.2, 3, 0};
  m.laws[kLawY] = {'L', 2, -5, 0, 0};
  m.laws[kLawZ] = {'Q', -0.25, 1, 20, 0};
  m.laws[kLawPrecession] = {'Q', 0.03, 0.4, 0.1, 0};
  m.laws[kLawNutation] = {'C', 0.5, 0, 0.3, 0.6};
  m.laws[kLawRotation] = {'E', 0.1, 0, 2, -2};
  return m;
}

// The rows of a curve table of 100 000 instants (to 100 s by 0.001 s), the kinematics alone:
// the time per row is the time per instant.
void CurveRows(benchmark::State& state, CurveMode mode) {
  const Motion m = TumblingMotion();
  CurveOptions options;
  options.to = 100;
  options.step = 0.001;
  long rows = 0;
  for (auto _ : state) {
    ForEachCurveRow(mode, m, options, [&rows](const CurveRow& row) {
      benchmark::DoNotOptimize(row.values.data());
      ++rows;
    });
  }
  state.SetItemsProcessed(rows);
}
void BM_CurveRowsFixedAxode(benchmark::State& state) {
  CurveRows(state, CurveMode::kFixedAxode);
}
BENCHMARK(BM_CurveRowsFixedAxode)->Unit(benchmark::kMillisecond);
void BM_CurveRowsFixedPolhode(benchmark::State& state) {
  CurveRows(state, CurveMode::kFixedPolhode);
}
BENCHMARK(BM_CurveRowsFixedPolhode)->Unit(benchmark::kMillisecond);
void BM_CurveRowsPlacement(benchmark::State& state) {
  CurveRows(state, CurveMode::kPlacement);
}
BENCHMARK(BM_CurveRowsPlacement)->Unit(benchmark::kMillisecond);

}  // namespace
