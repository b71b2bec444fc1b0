// What every fuzz target shares: a scratch directory of its own process to hold the
// input as a file (the readers take names), the tests' fake backend, with which a read that
// waits for a key nobody typed or an end of the program is a crash the fuzzer reports, and a
// small heap budget so that a huge count in a file is refused by the reader instead of being
// attempted.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/heap.h"
#include "support/program_state.h"

namespace fuzz_support {

// Heap budget of a fuzz run: a few thousand nodes, far less than a 16-bit count asks for.
constexpr long kFuzzHeapBudget = 256L * 1024;
// Waits answered past the keys a target queued, and polls in a row without a key, after which
// a read is taken to hang.
constexpr long kMostAnsweredWaits = 100000;

// Stop with a message the fuzzer's crash report shows.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, what)                                                  \
  do {                                                                               \
    if (!(condition)) ::fuzz_support::Fail(std::string(#condition) + ": " + (what)); \
  } while (0)

// What a read gets that waits on an empty keyboard queue.
enum class WhenKeysRunOut {
  kFail,       // the target queued every key the read may take: waiting is a fault
  kTypeEnter,  // answer with Enter (a question the target does not care about)
  kTypeSpace,  // answer with a blank key (the pager: go to the next page)
};

// The tests' fake backend (tests/support/fake_backend.h) records what the program did: the
// answered waits, the console lines. A read that waits with kFail, a read asked again and
// again past a bound, or an end of the program (Halt exits) is a crash the fuzzer reports.
inline kltest::FakeIo& Io() {
  static kltest::FakeIo io;
  return io;
}

// Before each input: what a read that waits gets, and nothing recorded yet.
inline void ExpectKeys(WhenKeysRunOut mode) {
  kltest::FakeIo& io = Io();
  io.keysRunOut =
      mode == WhenKeysRunOut::kFail ? kltest::KeysRunOut::kFailTest : kltest::KeysRunOut::kGiveKey;
  io.endKey = mode == WhenKeysRunOut::kTypeEnter ? kKeyEnter : ' ';
  io.keysRanOut = 0;
  io.consoleLines.clear();
  io.beeps.clear();
}

// The per-process scratch directory, made the working directory; removed at exit.
inline const std::string& ScratchDirectory() {
  static const std::string directory = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kinelab-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot create a scratch directory");
    if (chdir(pattern.c_str()) != 0) Fail("cannot enter the scratch directory");
    static const std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return directory;
}

// The scratch directory and the program as it starts, with the fake backend and the fuzz
// runs' heap budget (once per process).
inline void SetUpProcess() {
  ScratchDirectory();
  kltest::FakeIo& io = Io();
  // Polls let no time pass; a read asked this often past the script keeps waiting.
  io.pollMs = 0;
  io.pollsPerStep = 0;
  io.hangLimit = kMostAnsweredWaits;
  kltest::StartFreshProgram(io, kFuzzHeapBudget);
  ExpectKeys(WhenKeysRunOut::kFail);
}

// Store bytes as a file of the scratch directory (replacing it).
inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) Fail("cannot write " + name);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    Fail("cannot write " + name);
  }
  if (std::fclose(file) != 0) Fail("cannot write " + name);
}

// The whole content of a file of the scratch directory; "<missing>" when there is none.
inline std::string ReadFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return "<missing>";
  std::string bytes;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// The lines a text reader finds in bytes, counted without it: the text ends at a Ctrl-Z;
// CR LF, LF and CR each end one line; a last line without a line end counts too.
inline long CountTextLines(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\x1A'));
  long count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++count;
    }
  }
  return count + (!text.empty() && text.back() != '\n' && text.back() != '\r');
}

// Drop every queued key and every console input left by the run before.
inline void FreshInput() {
  ClearKeys();
  ResetConsoleForTests();
}

}  // namespace fuzz_support
