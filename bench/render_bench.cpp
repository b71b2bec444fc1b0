// The cost of one animation frame (clear, place, fixed and body frames, body, screw axis,
// page flip) for a small and a large body, and of one step of the fixed polhode.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_support.h"
#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "render/polhodes.h"
#include "render/projection.h"
#include "render/rolling.h"
#include "render/scene.h"

namespace {

Motion Tumbling() {
  Motion m;
  m.laws[kLawX] = MotionLaw{'L', 1.0, 10.0, 0, 0};
  m.laws[kLawY] = MotionLaw{'L', 0.0, 20.0, 0, 0};
  m.laws[kLawZ] = MotionLaw{'S', 1.0, 0.0, 5.0, 20.0};
  m.laws[kLawPrecession] = MotionLaw{'L', 1.0, 0.0, 0, 0};
  m.laws[kLawNutation] = MotionLaw{'C', 0.5, 0.0, 0.3, 0.5};
  m.laws[kLawRotation] = MotionLaw{'L', 2.0, 0.0, 0, 0};
  return m;
}

Solid Cube() {
  Solid solid = nullptr;
  int16_t id = 0;
  VertexNode* corner[8];
  for (int i = 0; i < 8; ++i) {
    corner[i] =
        AddVertex(solid, Vec3{i & 1 ? 5.0 : -5.0, i & 2 ? 5.0 : -5.0, i & 4 ? 5.0 : -5.0}, id);
  }
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) == 0) AddLink(corner[i]->links, corner[i | bit]);
    }
  }
  return solid;
}

// 1000 vertices on a helix, each joined to the next and to the one 63 further on (about a
// turn higher): 2000 edges.
Solid Coil() {
  constexpr int kVertices = 1000;
  Solid solid = nullptr;
  int16_t id = 0;
  VertexNode* v[kVertices];
  for (int i = kVertices - 1; i >= 0; --i) {
    const double a = i * 0.1;
    v[i] = AddVertex(solid, Vec3{10 * std::cos(a), 10 * std::sin(a), i * 0.02 - 10}, id);
  }
  for (int i = 0; i < kVertices; ++i) {
    AddLink(v[i]->links, v[(i + 1) % kVertices]);
    AddLink(v[i]->links, v[(i + 63) % kVertices]);
  }
  return solid;
}

void AnimationFrames(benchmark::State& state, Solid solid, ViewMode mode) {
  StartSceneScreen();
  const Motion motion = Tumbling();
  const RateMotion rates = DeriveMotion(motion);
  Solid reversed = CloneSolid(solid);
  Solid copy = CloneSolid(reversed);
  FreeSolid(reversed);
  ViewSettings view;
  view.viewMode = mode;
  view.scale = 3;
  int active = 1;
  double t = 0;
  SetActivePage(active);
  SetVisualPage(0);
  for (auto _ : state) {
    t += DrawingStep(Drawing::kAnimation);
    ClearDevice();
    Vec3 origin = PlaceBody(motion, t, solid, copy);
    DrawFixedFrame(view);
    DrawBodyFrame(view, origin, motion, t);
    SetColor(WHITE);
    DrawSolid(view, origin, copy);
    SetColor(LIGHTGREEN);
    DrawScrewAxis(view, origin, t, AxisLength(Drawing::kAnimation, mode), motion, rates);
    active = 1 - active;
    SetActivePage(active);
    SetVisualPage(1 - active);
    benchmark::DoNotOptimize(PageData(0).data());
  }
  FreeSolid(copy);
  FreeSolid(solid);
}

void BM_AnimationFrameCube(benchmark::State& state) {
  AnimationFrames(state, Cube(), 'A');
}
BENCHMARK(BM_AnimationFrameCube)->Unit(benchmark::kMicrosecond);

void BM_AnimationFrameCubePerspective(benchmark::State& state) {
  AnimationFrames(state, Cube(), 'P');
}
BENCHMARK(BM_AnimationFrameCubePerspective)->Unit(benchmark::kMicrosecond);

void BM_AnimationFrame2000Edges(benchmark::State& state) {
  AnimationFrames(state, Coil(), 'A');
}
BENCHMARK(BM_AnimationFrame2000Edges)->Unit(benchmark::kMicrosecond);

void BM_FixedPolhodeStep(benchmark::State& state) {
  StartSceneScreen();
  SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
  const Motion motion = Tumbling();
  const RateMotion rates = DeriveMotion(motion);
  double t = 0;
  Vec3 origin = EvalOrigin(motion, 0);
  Vec3 p = AxisPointAtHeight(0, origin.z, motion, rates);
  SetColor(LIGHTGREEN);
  for (auto _ : state) {
    Vec3 previous = p;
    t += DrawingStep(Drawing::kFixedPolhode);
    p = AxisPointAtHeight(t, origin.z, motion, rates);
    ProjectedPoint a = FixedPolhodePoint(3, p);
    ProjectedPoint b = FixedPolhodePoint(3, previous);
    PixelAt(a, YELLOW);
    LineBetween(a, b);
    origin = EvalOrigin(motion, t);
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_FixedPolhodeStep)->Unit(benchmark::kNanosecond);

// The rolling picture of one animation frame in a view at the instant of the argument
// (seconds), once what it keeps has been swept up to there: a frame carries and draws the
// rulings and points kept (50 rulings and 100 points of each surface per second of motion for
// the first 20 s, then between half and all of as many), so that its cost stays flat in t.
void RollingFrames(benchmark::State& state, const Motion& motion, ViewMode mode) {
  StartSceneScreen();
  ViewSettings view;
  view.viewMode = mode;
  view.scale = 3;
  const double t = static_cast<double>(state.range(0));
  RollingPicture picture(view, motion);
  picture.Draw(view, t);
  for (auto _ : state) {
    ClearDevice();
    picture.Draw(view, t);
    benchmark::DoNotOptimize(PageData(0).data());
  }
}

// The Poinsot cones of the tour: the two surfaces stay on the screen however long it runs.
void BM_RollingPicture(benchmark::State& state) {
  Motion motion;
  motion.laws[kLawY] = MotionLaw{'L', 0.0, 50.0, 0, 0};
  motion.laws[kLawZ] = MotionLaw{'L', 0.0, 15.0, 0, 0};
  motion.laws[kLawPrecession] = MotionLaw{'L', 1.0, 0.0, 0, 0};
  motion.laws[kLawNutation] = MotionLaw{'L', 0.0, 0.7, 0, 0};
  motion.laws[kLawRotation] = MotionLaw{'L', 2.0, 0.0, 0, 0};
  RollingFrames(state, motion, 'A');
}
BENCHMARK(BM_RollingPicture)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3600)
    ->Unit(benchmark::kMillisecond);

// The rod of the tour in plan: the two centrodes.
void BM_RollingCentrodes(benchmark::State& state) {
  Motion motion;
  motion.laws[kLawX] = MotionLaw{'C', 0.5, 0.0, 10.0, 0.0};
  motion.laws[kLawY] = MotionLaw{'S', 0.5, 0.0, -10.0, 25.0};
  motion.laws[kLawZ] = MotionLaw{'L', 0.0, 0.5, 0, 0};
  motion.laws[kLawPrecession] = MotionLaw{'L', 0.5, 0.0, 0, 0};
  RollingFrames(state, motion, 'L');
}
BENCHMARK(BM_RollingCentrodes)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
