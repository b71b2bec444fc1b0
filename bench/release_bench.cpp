// What a user waits for, case by case: one animation frame of every tour case with its
// shipped body and motion in the plan and axonometric views the tour shows, one ruling of
// each axode, one step of each polhode, and the whole program's start from a cold process
// to its first menu, headless.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tour.h"
#include "bench/bench_support.h"
#include "bench/tour_frames.h"
#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "render/animation.h"
#include "render/axodes.h"
#include "render/polhodes.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

namespace fs = std::filesystem;

// A tour case read from the shipped data; one whose files did not read skips its benchmark,
// one that did gets a fresh screen.
struct BenchTourScene : TourScene {
  explicit BenchTourScene(int index) : TourScene(index, KINELAB_DATA_SOURCE_DIR) {}
  bool StartOrSkip(benchmark::State& state) const {
    if (!ok) {
      state.SkipWithError(error.c_str());
      return false;
    }
    StartSceneScreen();
    return true;
  }
};

// The frames of the tour's animation (TourFrames).
void BM_TourAnimationFrame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const ViewMode mode = state.range(1) == 0 ? 'L' : 'A';
  BenchTourScene scene(index);
  if (!scene.StartOrSkip(state)) return;
  TourFrames frames(scene, mode);
  for (auto _ : state) {
    frames.Next();
    benchmark::DoNotOptimize(PageData(0).data());
  }
  state.SetLabel(std::string(kTourCases[index].solidFile) + " " + kTourCases[index].motionFile +
                 " " + static_cast<char>(mode));
}

void TourCasesAndViews(benchmark::internal::Benchmark* b) {
  for (int index = 0; index < 10; ++index) {
    for (int view = 0; view <= 1; ++view) b->Args({index, view});
  }
}

// One ruling of the fixed axode (axonometric, as the tour draws it): the axis piece at t
// from the origin of the step before, projected and drawn.
void BM_TourFixedAxodeRuling(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  BenchTourScene scene(index);
  if (!scene.StartOrSkip(state)) return;
  SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
  const ViewSettings view = scene.View('A');
  double t = 0;
  Vec3 origin = view.bodyOrigin;
  for (auto _ : state) {
    t += DrawingStep(Drawing::kFixedAxode);
    SetColor(RulingColour(t));
    DrawAxisRuling(view, origin, t, AxisLength(Drawing::kFixedAxode, 'A'), scene.motion,
                   scene.rates);
    origin = EvalOrigin(scene.motion, t);
    benchmark::DoNotOptimize(PageData(0).data());
  }
  state.SetLabel(kTourCases[index].motionFile);
}

// One ruling of the moving axode: the same piece seen from the body.
void BM_TourMovingAxodeRuling(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  BenchTourScene scene(index);
  if (!scene.StartOrSkip(state)) return;
  SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
  const ViewSettings view = scene.View('A');
  double t = 0;
  for (auto _ : state) {
    t += DrawingStep(Drawing::kMovingAxode);
    SetColor(RulingColour(t));
    DrawMovingRuling(view, t, AxisLength(Drawing::kMovingAxode, 'A'), scene.motion, scene.rates);
    benchmark::DoNotOptimize(PageData(0).data());
  }
  state.SetLabel(kTourCases[index].motionFile);
}

// One step of the fixed polhode of a tour case: where the axis meets the case's cutting plane,
// in plan, joined to the point before.
void BM_TourFixedPolhodeStep(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  BenchTourScene scene(index);
  if (!scene.StartOrSkip(state)) return;
  SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
  const Session& s = scene.settings;
  double t = 0;
  Vec3 origin = EvalOrigin(scene.motion, 0);
  Vec3 p =
      AxisPointAtHeight(0, SectionHeight(origin, s.view.fixedHeightChosen, s.view.sectionHeight),
                        scene.motion, scene.rates);
  SetColor(LIGHTGREEN);
  for (auto _ : state) {
    const Vec3 previous = p;
    t += DrawingStep(Drawing::kFixedPolhode);
    p = AxisPointAtHeight(t, SectionHeight(origin, s.view.fixedHeightChosen, s.view.sectionHeight),
                          scene.motion, scene.rates);
    const ProjectedPoint a = FixedPolhodePoint(kTourScale, p);
    const ProjectedPoint b = FixedPolhodePoint(kTourScale, previous);
    PixelAt(a, YELLOW);
    LineBetween(a, b);
    origin = EvalOrigin(scene.motion, t);
    benchmark::DoNotOptimize(PageData(0).data());
  }
  state.SetLabel(kTourCases[index].motionFile);
}

// One step of the moving polhode on its own screen: the section point in body coordinates.
void BM_TourMovingPolhodeStep(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  BenchTourScene scene(index);
  if (!scene.StartOrSkip(state)) return;
  SetViewPort(0, 10, GetMaxX(), GetMaxY(), true);
  const double height = scene.settings.view.sectionHeight;
  double t = 0;
  Vec3 p = BodyAxisPointAtHeight(0, height, scene.motion, scene.rates);
  SetColor(LIGHTCYAN);
  for (auto _ : state) {
    const Vec3 previous = p;
    t += DrawingStep(Drawing::kMovingPolhode);
    p = BodyAxisPointAtHeight(t, height, scene.motion, scene.rates);
    const ProjectedPoint a = MovingPolhodePoint(kTourScale, p);
    const ProjectedPoint b = MovingPolhodePoint(kTourScale, previous);
    PixelAt(a, YELLOW);
    LineBetween(a, b);
    benchmark::DoNotOptimize(PageData(0).data());
  }
  state.SetLabel(kTourCases[index].motionFile);
}

// The scripted runner beside this benchmark's build folder.
fs::path RunnerPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / "tools" / "kinelab-run";
}

// The whole program from a new process to its main menu: counter, resources, memory test,
// graphics start, both title pages and the menu drawn; the run ends there because the key
// script runs out while the menu waits.
void BM_StartUpToMainMenu(benchmark::State& state) {
  const fs::path runner = RunnerPath();
  if (runner.empty() || !fs::exists(runner)) {
    state.SkipWithError("kinelab-run is not built beside the benchmarks");
    return;
  }
  char pattern[] = "/tmp/kinelab-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const fs::path root = pattern;
  fs::create_directory(root / "work");
  for (const auto& entry : fs::directory_iterator(KINELAB_DATA_SOURCE_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".dwg" || ext == ".fct" || ext == ".doc" || ext == ".uty") {
      fs::copy_file(entry.path(), root / "work" / entry.path().filename());
    }
  }
  std::ofstream(root / "to-menu.script") << "key Enter\nkey Enter\n";
  const std::string command = "cd '" + root.string() + "' && '" + runner.string() +
                              "' --dir work --log run.log to-menu.script >/dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    // 3: the script ran out with the menu waiting for a key, which is where we stop.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3) {
      state.SkipWithError("the run did not stop at the main menu");
      break;
    }
  }
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_TourAnimationFrame)->Apply(TourCasesAndViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TourFixedAxodeRuling)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TourMovingAxodeRuling)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TourFixedPolhodeStep)->DenseRange(0, 9)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TourMovingPolhodeStep)->DenseRange(0, 9)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StartUpToMainMenu)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
