// The cost of the tour's animation frames, timed by the program itself, so that the same code
// can be timed where Google Benchmark does not run: built natively and for the browser
// (WebAssembly under node), it prints one line a case and view in microseconds a frame.
//
//   kinelab-frame-time DATA_DIRECTORY [FRAMES]
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"
#include "bench/tour_frames.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kinelab-frame-time DATA_DIRECTORY [FRAMES]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 4000;
  for (int index = 0; index < 10; ++index) {
    TourScene scene(index, argv[1]);
    if (!scene.ok) {
      std::fprintf(stderr, "%s\n", scene.error.c_str());
      return 1;
    }
    for (const ViewMode mode : {'L', 'A'}) {
      StartSceneScreen();
      TourFrames animation(scene, mode);
      // The best of five runs, as the least disturbed by the rest of the machine.
      double best = 1e30;
      for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) animation.Next();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        if (took.count() / frames < best) best = took.count() / frames;
      }
      std::printf("case %c %s + %s %c: %.1f us a frame\n", kTourCases[index].key,
                  kTourCases[index].solidFile, kTourCases[index].motionFile, mode, best);
    }
  }
#if defined(__EMSCRIPTEN__)
  // A wait, as the page's programs have: with it, Asyncify instruments what can reach one.
  emscripten_sleep(0);
#endif
  return 0;
}
