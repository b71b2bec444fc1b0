// The hot paths of the graphics screen: lines, a whole-page flood fill, clearing a
// page, the XOR put of an input-box image and a line of stroke text.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "platform/graphics.h"

namespace {

void BM_ThousandRandomLines(benchmark::State& state) {
  StartBenchScreen();
  // A fixed seed gives the same lines on every run, which keeps timings comparable.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, kScreenWidth - 1);
  std::uniform_int_distribution<int> y(0, kScreenHeight - 1);
  std::vector<int> ends(4000);
  // The index is recovered from the element's address: even places get an x, odd ones a y. Four
  // values make a line, so 4000 make 1000.
  for (int& v : ends) v = (&v - ends.data()) % 2 ? y(random) : x(random);
  for (auto _ : state) {
    for (size_t i = 0; i < ends.size(); i += 4) {
      SetColor(static_cast<int>(i / 4) % 16);
      Line(ends[i], ends[i + 1], ends[i + 2], ends[i + 3]);
    }
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_ThousandRandomLines);

void BM_FullScreenFloodFill(benchmark::State& state) {
  StartBenchScreen();
  int color = 1;
  for (auto _ : state) {
    SetFillStyle(SOLID_FILL, color);
    FloodFill(320, 175, 15);
    // Runs through 1 to 14 and back to 1 (14 % 14 + 1), never reaching 15, the border colour of
    // the fill. The change of colour gives each pass pixels to repaint.
    color = color % 14 + 1;
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_FullScreenFloodFill);

void BM_PatternedFloodFill(benchmark::State& state) {
  StartBenchScreen();
  for (auto _ : state) {
    state.PauseTiming();
    // Each fill has to start from an empty page, not from the pattern of the last one; the
    // clearing is kept out of the timing.
    ClearDevice();
    state.ResumeTiming();
    SetFillStyle(INTERLEAVE_FILL, 5);
    FloodFill(320, 175, 15);
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_PatternedFloodFill);

void BM_ClearPage(benchmark::State& state) {
  StartBenchScreen();
  for (auto _ : state) {
    ClearDevice();
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_ClearPage);

void BM_XorPutOfAnInputBox(benchmark::State& state) {
  StartBenchScreen();
  SetFillStyle(SOLID_FILL, 12);
  Bar(80, 120, 580, 210);
  // The buffer is sized for the same rectangle that GetImage copies; a smaller one would be
  // overrun.
  std::vector<uint8_t> image(ImageSize(80, 120, 580, 210));  // 501 x 91
  GetImage(80, 120, 580, 210, image.data());
  for (auto _ : state) {
    // XOR with its own image turns the box to 0 (12 ^ 12), and the next put brings 12 back, so
    // passes alternate between erasing and redrawing.
    PutImage(80, 120, image.data(), XOR_PUT);
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_XorPutOfAnInputBox);

void BM_TriplexLine(benchmark::State& state) {
  StartBenchScreen();
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  for (auto _ : state) {
    // The style is set before the loop, leaving only the text drawing to be timed; each pass draws
    // over the same place.
    OutTextXY(320, 200, "in proiezione prospettica");
    benchmark::DoNotOptimize(PageData(0).data());
  }
}
BENCHMARK(BM_TriplexLine);

}  // namespace
