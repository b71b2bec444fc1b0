// The one backend of the in-process tests: keys from a script the test writes, a program
// clock that only the program moves, and a record of the beeps, the console lines and what
// was shown. The test owns what the backend is told and what it saw (FakeIo), so that it can
// read it at any time, also after the program replaced or dropped the backend.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"

namespace kltest {

// A tone as it was heard: its pitch and how long it sounded on the program clock.
struct ToneHeard {
  unsigned hz = 0;
  uint64_t ms = 0;
  bool operator==(const ToneHeard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ToneHeard& beep);

// Thrown into the program when it waits for a key the test did not provide, or keeps
// polling without ever getting one: the test fails with this message instead of hanging.
struct NoMoreKeys : std::runtime_error {
  explicit NoMoreKeys(const std::string& what) : std::runtime_error(what) {}
};

// What a read that waits gets once the script has no step left.
enum class KeysRunOut {
  kFailTest,  // NoMoreKeys: every key the program takes must come from the script
  kGiveKey,   // FakeIo::endKey, as a user pressing a key at a "press any key" pause
};

struct FakeIo {
  // ---- what the backend does

  // Whether there is a display (without one, graphics cannot start).
  bool hasDisplay = true;
  // Program time that a keyboard poll finding no key lets pass.
  unsigned pollMs = 1;
  // The poll that takes the next step of the script: the n-th one in a row that found no key
  // (1: the first; a larger figure lets a single poll, a keyboard flush, go by empty; 0: polls
  // never take a step, only reads that wait do).
  int pollsPerStep = 1;
  // For programs that flush the keyboard with a poll before they wait for an answer: a step
  // goes to a loop of polls, never to the flush.
  static constexpr int kPollLoop = 50;
  KeysRunOut keysRunOut = KeysRunOut::kFailTest;
  uint8_t endKey = kKeyEsc;
  // Polls in a row that find no key, or reads answered past the end of the script, after
  // which the program is taken to hang (NoMoreKeys).
  long hangLimit = 1000000;
  // Console lines also go to standard error, each in brackets, where a death test reads them.
  bool consoleToStderr = false;

  // Called when the backend presents the screen, at each read that waits (before it is
  // answered), at each Delay (before the time passes) and when a tone ended (after it was
  // recorded).
  std::function<void(ScreenMode)> onPresent;
  std::function<void()> onBlockingRead;
  std::function<void()> onDelay;
  std::function<void()> onBeep;
  // Asked when a store is about to give a file its new content (Backend::KeepFile); unset,
  // every content is kept.
  std::function<bool(const std::string& path, const std::string& bytes)> keepFile;

  // ---- the script: steps taken one by one when the program waits for input

  // A step that queues these bytes (characters, or 0 followed by a scan code).
  void Keys(const std::string& bytes);
  // A step that runs an action (it may look at the screen and queue keys).
  void OnWait(std::function<void()> action);
  // A key that arrives by itself once the program clock reaches ms.
  void KeyAt(uint64_t ms, uint8_t code);

  std::deque<std::function<void()>> script;
  std::vector<std::pair<uint64_t, uint8_t>> timedKeys;

  // ---- what it saw

  uint64_t now = 0;
  std::vector<ToneHeard> beeps;
  std::vector<std::string> consoleLines;
  long presents = 0;
  bool graphicsShown = false;  // the graphics screen was presented at least once
  int stepsTaken = 0;          // script steps the program waited for
  int keysRanOut = 0;          // reads that waited after the script ran out
  std::optional<int> exitCode;

  // Whether a console line holds this text (UTF-8).
  bool Wrote(const std::string& utf8) const;

  // Whether a tone sounds now, and since when.
  bool Sounding() const { return toneHz != 0; }
  unsigned toneHz = 0;
  uint64_t toneStartMs = 0;
};

// The fake backend over io, which must outlive it.
class FakeBackend final : public Backend {
 public:
  explicit FakeBackend(FakeIo& io) : io_(io) {}
  bool HasDisplay() override { return io_.hasDisplay; }
  void Present(ScreenMode mode) override;
  void PumpInput(bool blocking) override;
  uint64_t NowMs() override { return io_.now; }
  void Delay(unsigned ms) override;
  void Tone(unsigned hz) override;
  void ConsoleLine(const std::string& utf8) override;
  void Exit(int code) override { io_.exitCode = code; }
  bool KeepFile(const std::string& path, const std::string& bytes) override {
    return !io_.keepFile || io_.keepFile(path, bytes);
  }

 private:
  bool GiveTimedKey();
  void TakeStep();
  void RunOut();

  FakeIo& io_;
  long idlePolls_ = 0;
};

// Install a fake backend over io, with an empty keyboard queue.
void InstallFakeBackend(FakeIo& io);

}  // namespace kltest
