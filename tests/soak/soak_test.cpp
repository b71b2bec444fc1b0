// Long runs of the whole program, headless: the guided tour's ten cases twice over, and a
// normal cycle whose motion has exponential and logarithmic laws left running for hours of
// program time. The program clock of the headless backend makes an hour of program time
// take about a second, so each run covers many hours while the test stays short.
//
// What is checked: the run ends as a user's would (exit code 0 after the closing page,
// nothing on stderr, so no sanitizer report in the sanitized build either); the free heap
// figure that the memory window shows is the same each time the program is back in the
// same state; and the process's resident size, once warmed up, does not grow beyond a
// small tolerance. The figures are printed.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using namespace kltest;

// How much the resident size may grow between the warm-up mark and the end of a run.
// The program holds a few megabytes; a leak of even a few bytes a frame over the hours
// of these runs would take tens of megabytes, while the allocator's own reuse (and, in the
// sanitized build, its bounded quarantine) moves the figure by about a megabyte at most.
constexpr long kResidentToleranceKb = 2048;

// One "memory" line of the run's log.
struct MemorySample {
  std::string label;
  unsigned long long clockMs = 0;
  long heap = 0;   // free bytes of the heap budget
  long rssKb = 0;  // resident size of the process
};

class SoakRun : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // In the sanitized build AddressSanitizer keeps freed blocks in a quarantine of up to
    // 256 MB before it reuses them, and the drawings free small blocks at every step: the
    // resident size would climb for hours without any leak. A quarantine of 1 MB still
    // catches a use of a block freed shortly before, and keeps the growth it can cause
    // below the tolerance. The setting reaches only the program the test starts, and a
    // build without the sanitizer ignores it.
    const char* options = std::getenv("ASAN_OPTIONS");
    hadOptions_ = options != nullptr;
    if (hadOptions_) savedOptions_ = options;
    const std::string before = savedOptions_.empty() ? "" : savedOptions_ + ":";
    setenv("ASAN_OPTIONS", (before + "quarantine_size_mb=1").c_str(), 1);
  }
  void TearDown() override {
    if (hadOptions_) {
      setenv("ASAN_OPTIONS", savedOptions_.c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
    ProgramRun::TearDown();
  }

  std::map<std::string, MemorySample> Samples() const {
    std::map<std::string, MemorySample> out;
    for (const std::string& line : log) {
      if (line.rfind("memory ", 0) != 0) continue;
      std::istringstream in(line);
      MemorySample s;
      std::string word, clock, heap, rss;
      in >> word >> s.label >> clock >> s.clockMs >> heap >> s.heap >> rss >> s.rssKb;
      EXPECT_TRUE(in && clock == "clock" && heap == "heap" && rss == "rss") << line;
      out[s.label] = s;
    }
    return out;
  }

  // The run ended on its own as a user's would, with nothing reported on stderr.
  void ExpectCleanEnd(int code) {
    EXPECT_EQ(code, 0) << LogText();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "exit 0");
    EXPECT_FALSE(LogHas("script-end")) << "the program waited for a key the script lacked";
    EXPECT_EQ(ReadFile(root / "stderr.txt"), "") << "a sanitizer or run-time report";
  }

  // The resident size from the warm-up mark to the end stays within the tolerance; a
  // system that does not report it (-1) fails, since the soak would then prove nothing.
  static void ExpectNoResidentGrowth(const MemorySample& warm, const MemorySample& end) {
    ASSERT_GT(warm.rssKb, 0);
    ASSERT_GT(end.rssKb, 0);
    EXPECT_LE(end.rssKb - warm.rssKb, kResidentToleranceKb)
        << "resident size grew from " << warm.rssKb << " kB to " << end.rssKb << " kB";
  }

  static void Print(const char* run, const MemorySample& start, const MemorySample& warm,
                    const MemorySample& end) {
    std::printf(
        "soak %s: %.2f program hours; heap free at start %ld bytes, after warm-up %ld, at end "
        "%ld; resident size at start %ld kB, after warm-up %ld kB, at end %ld kB (growth allowed "
        "after warm-up %ld kB)\n",
        run, static_cast<double>(end.clockMs) / 3.6e6, start.heap, warm.heap, end.heap, start.rssKb,
        warm.rssKb, end.rssKb, kResidentToleranceKb);
    std::fflush(stdout);
    ::testing::Test::RecordProperty(std::string(run) + "_hours",
                                    std::to_string(static_cast<double>(end.clockMs) / 3.6e6));
    ::testing::Test::RecordProperty(std::string(run) + "_heap_start", std::to_string(start.heap));
    ::testing::Test::RecordProperty(std::string(run) + "_heap_end", std::to_string(end.heap));
    ::testing::Test::RecordProperty(std::string(run) + "_rss_kb_start",
                                    std::to_string(start.rssKb));
    ::testing::Test::RecordProperty(std::string(run) + "_rss_kb_end", std::to_string(end.rssKb));
  }

 private:
  bool hadOptions_ = false;
  std::string savedOptions_;
};

// Every tour case twice, each from the tour menu through both previews, the plan and the
// axonometric animation, both axodes and both polhodes (five minutes of program time for
// each), to the closing question. The first pass warms up; in the second each case must
// leave the heap as it did in the first, and the resident size must not grow.
TEST_F(SoakRun, SoakTourCasesTwiceFromTheMenuToTheirEnd) {
  SeedAllArchives();
  const std::string cases = "1234567890";
  const int viewSeconds = 300;
  std::string script = kPastTitle + "memory start\n";
  for (int pass = 1; pass <= 2; ++pass) {
    for (char c : cases) {
      const std::string name = std::to_string(pass) + "-" + c;
      script += MenuRow(3) + "type " + std::string(1, c) + "\nkey Enter\nkey Enter\n";
      for (int view = 1; view <= 6; ++view) {
        // The axonometric animation (the second view) as it starts, before the body of a
        // projectile or a climbing spiral leaves the picture; in both passes, so that the
        // warm-up has written as many pictures as the second pass.
        if (view == 2) script += "shot axonometric-" + name + ".png\n";
        script += "wait " + std::to_string(viewSeconds) + "\nkey Esc\n";
      }
      script += "memory " + name + "\n";
      script +=
          pass == 2 && c == cases.back() ? "type s\nshot closing.png\nkey Enter\n" : "type n\n";
    }
  }
  const int code = Run(script);
  ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd(code));
  EXPECT_FALSE(LogHas("beep 800 100")) << "a case was refused";
  EXPECT_GT(CountColour(ShotNamed("closing.png"), {101, 51, 539, 229}, LIGHTCYAN), 1000);

  const std::map<std::string, MemorySample> samples = Samples();
  ASSERT_EQ(samples.size(), 1u + 2 * cases.size()) << LogText();
  unsigned long long lastClock = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    for (char c : cases) {
      const MemorySample& s = samples.at(std::to_string(pass) + "-" + c);
      EXPECT_GE(s.clockMs, lastClock + 6ull * viewSeconds * 1000) << s.label;
      lastClock = s.clockMs;
      if (pass == 2) {
        EXPECT_EQ(s.heap, samples.at(std::string("1-") + c).heap) << "case " << c;
        EXPECT_GT(
            CountColour(ShotNamed("axonometric-" + s.label + ".png"), {0, 0, 639, 349}, WHITE), 20)
            << "case " << c << ": the body in its animation";
      }
    }
  }
  const MemorySample& start = samples.at("start");
  const MemorySample& warm = samples.at(std::string("1-") + cases.back());
  const MemorySample& end = samples.at(std::string("2-") + cases.back());
  Print("tour", start, warm, end);
  ExpectNoResidentGrowth(warm, end);
}

// A motion of the house whose origin runs off exponentially in x and logarithmically in
// y and z, whose precession is logarithmic with an argument below zero for the first
// seconds, and whose proper rotation grows exponentially until it overflows, after about
// two hours, and every position becomes infinite or not a number.
std::string ExponentialAndLogarithmicMotion() {
  struct Law {
    const char* name;
    const char* kind;
    const char* parameters;  // w, f, A, B
  };
  const Law laws[] = {
      {"Barx", "Aesp(wt+f)+B", "0.001 0 1 -1"},  // exp(t/1000) - 1: 49 000 after 3 h
      {"Bary", "Aln(wt+f)+B", "1 1 10 0"},
      {"Barz", "Aln(wt+f)+B", "0.5 1 8 0"},  // climbs through bands 0 to 7 of height 10
      {"precessione", "Aln(wt+f)+B", "1 -5 2 0"},
      {"nutazione", "Asen(wt+f)+B", "0.2 0 0.3 0.6"},
      {"rotazione", "Aesp(wt+f)+B", "0.1 0 1 0"},  // exp(t/10) overflows at t = 7098 s
  };
  std::string text;
  for (const Law& law : laws) {
    text += std::string(law.name) + "\r\n" + law.kind + "\r\n";
    std::istringstream numbers(law.parameters);
    for (std::string number; numbers >> number;) text += number + "\r\n";
  }
  text.resize(text.size() - 2);  // no line end after the last parameter
  return text;
}

// A normal cycle in the axonometric view with height colours: a warm-up cycle of a few
// minutes of program time for each view, then a cycle whose animation, axodes and polhodes
// run three hours each. Both cycles end at the same closing question, where the heap must
// be the same and the resident size no larger than after the warm-up.
TEST_F(SoakRun, SoakNormalCycleWithExponentialAndLogarithmicLawsForHours) {
  Seed({"casa.dwg", "centro.fct"});
  WriteWorkFile("soak.fct", ExponentialAndLogarithmicMotion());
  const auto cycle = [](int viewSeconds) {
    std::string keys = MenuRow(5) +
                       "type n\n"           // keep the barycentre as the body origin
                       "type n\n"           // the cutting plane goes with the origin
                       "type s\nline 10\n"  // colour the fixed polhode by height bands of 10
                       "key Esc\n";         // the body coordinates
    for (int view = 1; view <= 5; ++view) {
      keys += "wait " + std::to_string(viewSeconds) + "\nkey Esc\n";
    }
    return keys;
  };
  const int hours = 3;
  const std::string script = kPastTitle + "memory start\n" + MenuRow(4) +
                             "type e\nkey Enter\nline casa\ntype e\nline soak\ntype a\nline 3\n" +
                             cycle(120) + "memory warm\ntype n\n" + cycle(hours * 3600) +
                             "memory end\ntype s\nshot closing.png\nkey Enter\n";
  const int code = Run(script);
  ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd(code));
  EXPECT_GT(CountColour(ShotNamed("closing.png"), {101, 51, 539, 229}, LIGHTCYAN), 1000);

  const std::map<std::string, MemorySample> samples = Samples();
  ASSERT_EQ(samples.size(), 3u) << LogText();
  const MemorySample& start = samples.at("start");
  const MemorySample& warm = samples.at("warm");
  const MemorySample& end = samples.at("end");
  EXPECT_GE(end.clockMs - warm.clockMs, 5ull * hours * 3600 * 1000);
  EXPECT_EQ(end.heap, warm.heap);
  Print("normal-cycle", start, warm, end);
  ExpectNoResidentGrowth(warm, end);
}

}  // namespace
