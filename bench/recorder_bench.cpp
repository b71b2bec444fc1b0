// What recording costs the program: ten seconds of tour case 3's axonometric animation with
// the rolling picture (R), the Poinsot cones, as the animation draws them, each picture given
// to a recording at its program time. The figures are the processor time a frame costs and the
// size of the GIF; scripts/gif-bench.sh sets them beside PIL's encoder of the same frames, which
// it takes from the GIF written to $KINELAB_BENCH_GIF when that is set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/tour_frames.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/recorder.h"
#include "platform/screen_picture.h"

namespace {

constexpr int kPoinsotCones = 2;
constexpr uint64_t kRecordedMs = 10000;

struct Shown {
  ScreenPicture picture;
  uint64_t ms = 0;
};

// The program clock of a scripted run (a delay lets its time pass, a poll a millisecond); R at
// the first poll, Esc once the clock has run for the recording; every picture presented kept
// with its time.
class CapturingBackend final : public Backend {
 public:
  explicit CapturingBackend(std::vector<Shown>& shown) : shown_(shown) {}
  bool HasDisplay() override { return true; }
  void Present(ScreenMode) override {
    if (!TakeScreenDirty()) return;
    shown_.push_back({});
    ShotPicture(shown_.back().picture);
    shown_.back().ms = now_;
  }
  void PumpInput(bool) override {
    now_ += 1;
    if (!rolling_) {
      PushKey('r');
      rolling_ = true;
    } else if (now_ >= kRecordedMs) {
      PushKey(kKeyEsc);
    }
  }
  uint64_t NowMs() override { return now_; }
  void Delay(unsigned ms) override { now_ += ms; }
  void Tone(unsigned) override {}
  void ConsoleLine(const std::string&) override {}
  void Exit(int) override {}

 private:
  std::vector<Shown>& shown_;
  uint64_t now_ = 0;
  bool rolling_ = false;
};

// The pictures of the animation, drawn once.
const std::vector<Shown>& RollingConesPictures() {
  static const std::vector<Shown> shown = [] {
    std::vector<Shown> pictures;
    const TourScene scene(kPoinsotCones, KINELAB_DATA_SOURCE_DIR);
    if (!scene.ok) return pictures;
    StartBenchScreen();
    SetBackend(std::make_unique<CapturingBackend>(pictures));
    SetScreenMode(ScreenMode::Graphics);
    AnimateMotion(scene.View('A'), scene.motion, scene.solid, true);
    SetBackend(nullptr);
    return pictures;
  }();
  return shown;
}

void BM_RecordRollingCones(benchmark::State& state) {
  const std::vector<Shown>& shown = RollingConesPictures();
  if (shown.size() < 2) {
    state.SkipWithError("the tour case did not read");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    ScreenRecorder recorder(shown.front().picture, shown.front().ms);
    for (std::size_t i = 1; i < shown.size(); ++i) recorder.Show(shown[i].picture, shown[i].ms);
    std::string gif;
    recorder.Stop(shown.back().ms + 30, gif);
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  const double frames = static_cast<double>(shown.size());
  state.counters["frames"] = frames;
  state.counters["gif_bytes"] = static_cast<double>(bytes);
  // The processor time of one frame (a rate of frames per second, inverted).
  state.counters["per_frame"] = benchmark::Counter(
      frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (const char* path = std::getenv("KINELAB_BENCH_GIF"); path != nullptr && *path != 0) {
    ScreenRecorder recorder(shown.front().picture, shown.front().ms);
    for (std::size_t i = 1; i < shown.size(); ++i) recorder.Show(shown[i].picture, shown[i].ms);
    std::string gif;
    recorder.Stop(shown.back().ms + 30, gif);
    std::ofstream(path, std::ios::binary) << gif;
  }
}

}  // namespace

BENCHMARK(BM_RecordRollingCones)->Unit(benchmark::kMillisecond);
