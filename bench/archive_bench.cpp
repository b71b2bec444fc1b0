// The readers on large and hostile inputs: a solid file of some 5 MB, its clone for a
// preview, a 20 MB motion file of nothing but line ends, the listing of a pattern of many
// stars, and a save stored whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/archive.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder that is the working directory for one benchmark.
class Folder {
 public:
  // mkdtemp writes the final name into pattern, which is why it is a local array and not a
  // literal. The old working directory has to be noted before the change, or the destructor could
  // not go back to it.
  Folder() {
    char pattern[] = "/tmp/kinelab-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  // Steps out of the folder first, so that the process is not left in a deleted working directory.
  ~Folder() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  // Relative names land in the current directory, so a Folder must be alive. The temporary stream
  // closes at the end of the statement, before a reader opens the file.
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  fs::path path_;
  fs::path previous_;
};

// 20000 vertices on a grid, each with a record of two links: 4.9 MB.
std::string FiveMegabyteSolid() {
  constexpr int kVertices = 20000;
  // Rows of 150 points make every position distinct: vertex 151 is at (1, 1, 1.5).
  auto point = [](int i) {
    return ArchiveCoordinatesText(
        {static_cast<double>(i % 150), static_cast<double>(i / 150), 1.5});
  };
  std::string text = std::to_string(kVertices) + "\r\n";
  for (int i = 0; i < kVertices; ++i) text += point(i) + "\r\n";
  text += std::to_string(kVertices) + "\r\n";
  for (int i = 0; i < kVertices; ++i) {
    // Links are written as coordinates, not numbers. Each vertex names its right-hand neighbour in
    // sequence and the one a row further on; the modulo wraps the end, so 19999 links to 0 and
    // 149.
    text += "vertice\r\n" + point(i) + "\r\nlegami_\r\n2\r\n" + point((i + 1) % kVertices) +
            "\r\n" + point((i + 150) % kVertices) + "\r\n";
  }
  return text;
}

void BM_ReadSolidOfFiveMegabytes(benchmark::State& state) {
  Folder folder;
  const std::string text = FiveMegabyteSolid();
  Folder::Put("grande.dwg", text);
  // The limit is 64 MiB above what is already in use, and goes back to the default at the end for
  // the benchmarks that follow.
  SetHeapBudget(HeapInUse() + (64L << 20));
  for (auto _ : state) {
    Solid solid = nullptr;
    int16_t id = 0;
    const ArchiveResult r = ReadSolid("grande.dwg", solid, id);
    if (!r.ok) state.SkipWithError(r.message.c_str());
    // Freed on each pass, inside the timing, so that solids do not pile up against the heap
    // budget.
    FreeSolid(solid);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  SetHeapBudget(kDefaultHeapBudget);
}
BENCHMARK(BM_ReadSolidOfFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_CloneSolidOfFiveMegabytes(benchmark::State& state) {
  Folder folder;
  Folder::Put("grande.dwg", FiveMegabyteSolid());
  SetHeapBudget(HeapInUse() + (64L << 20));
  Solid solid = nullptr;
  int16_t id = 0;
  // A failed read is flagged before the loop, which then runs no iterations.
  if (!ReadSolid("grande.dwg", solid, id).ok) state.SkipWithError("the solid does not read");
  for (auto _ : state) {
    Solid copy = CloneSolid(solid);
    benchmark::DoNotOptimize(copy);
    FreeSolid(copy);
  }
  FreeSolid(solid);
  SetHeapBudget(kDefaultHeapBudget);
}
BENCHMARK(BM_CloneSolidOfFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_ReadMotionOfTwentyMegabytesOfLineEnds(benchmark::State& state) {
  Folder folder;
  Folder::Put("righe.fct", std::string(20u << 20, '\n'));
  SetHeapBudget(HeapInUse() + (64L << 20));
  for (auto _ : state) {
    Motion motion;
    // Only the time to reach a verdict counts here; whether the file is accepted is not checked.
    benchmark::DoNotOptimize(ReadMotion("righe.fct", motion).ok);
  }
  SetHeapBudget(kDefaultHeapBudget);
}
BENCHMARK(BM_ReadMotionOfTwentyMegabytesOfLineEnds)->Unit(benchmark::kMillisecond);

void BM_ListPatternOfTenStars(benchmark::State& state) {
  Folder folder;
  // The name ends in 'b' and the pattern in 'a', so a plain star match must fail. Ten of the 39
  // letters can be chosen in 635,745,376 ways, which a matcher that retries every split would
  // feel.
  Folder::Put(std::string(39, 'a') + "b", "x");
  std::string pattern;
  for (int i = 0; i < 10; ++i) pattern += "*a";
  for (auto _ : state) {
    SearchRec rec;
    benchmark::DoNotOptimize(FindFirst(pattern, kArchiveAttr, rec));
  }
}
BENCHMARK(BM_ListPatternOfTenStars)->Unit(benchmark::kMicrosecond);

void BM_StoreAMotionFile(benchmark::State& state) {
  Folder folder;
  Motion motion;
  std::string text;
  // The text is built once, outside the loop, so that only the storing is timed. Passes after the
  // first find moto.fct already there.
  MotionFileText(motion, text);
  for (auto _ : state) benchmark::DoNotOptimize(StoreFile("moto.fct", text));
}
BENCHMARK(BM_StoreAMotionFile)->Unit(benchmark::kMicrosecond);

}  // namespace
