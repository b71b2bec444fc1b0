/*
 * Plays the screen, keyboard, clock and speaker for in-process tests, with all settings and
 * records kept in the FakeIo that the test owns. A request for input first serves a timed key that
 * is due, then may take one script step, which is a closure that can queue keys. The clock moves
 * on idle polls and delays, so tone lengths and timed keys follow program time, not real time. A
 * program that would wait for ever is stopped by an exception.
 */
#include "support/fake_backend.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace kltest {

std::ostream& operator<<(std::ostream& out, const ToneHeard& beep) {
  return out << beep.hz << " Hz " << beep.ms << " ms";
}

void FakeIo::Keys(const std::string& bytes) {
  script.push_back([bytes] {
    for (char c : bytes) PushKey(static_cast<uint8_t>(c));
  });
}

void FakeIo::OnWait(std::function<void()> action) {
  script.push_back(std::move(action));
}

void FakeIo::KeyAt(uint64_t ms, uint8_t code) {
  timedKeys.emplace_back(ms, code);
}

bool FakeIo::Wrote(const std::string& utf8) const {
  return std::any_of(consoleLines.begin(), consoleLines.end(),
                     [&](const std::string& line) { return line.find(utf8) != std::string::npos; });
}

void FakeBackend::Present(ScreenMode mode) {
  ++io_.presents;
  if (mode == ScreenMode::Graphics) io_.graphicsShown = true;
  if (io_.onPresent) io_.onPresent(mode);
}

void FakeBackend::PumpInput(bool blocking) {
  // A due key ends the call before the clock moves or a script step is used, so timed keys come
  // ahead of the script, one for each call.
  if (GiveTimedKey()) return;
  if (!blocking) {
    io_.now += io_.pollMs;
    ++idlePolls_;
    if (idlePolls_ > io_.hangLimit) {
      throw NoMoreKeys("the program polled the keyboard " + std::to_string(idlePolls_) +
                       " times in a row without a key coming");
    }
    // With pollsPerStep at 50, the first 49 empty polls return here and the 50th takes a step;
    // TakeStep sets the count back to 0, so the next step needs 50 more.
    if (io_.pollsPerStep == 0 || idlePolls_ < io_.pollsPerStep || io_.script.empty()) return;
    TakeStep();
    return;
  }
  // The hook runs before the queue is checked, so a key it pushes answers the read and the script
  // keeps its step.
  if (io_.onBlockingRead) io_.onBlockingRead();
  if (KeysWaiting() > 0) return;
  if (io_.script.empty()) {
    RunOut();
    return;
  }
  TakeStep();
}

bool FakeBackend::GiveTimedKey() {
  // The search follows the order of the KeyAt calls, not their times: of two due keys, the one
  // added first is delivered first.
  auto due = std::find_if(io_.timedKeys.begin(), io_.timedKeys.end(),
                          [this](const auto& key) { return io_.now >= key.first; });
  if (due == io_.timedKeys.end()) return false;
  const uint8_t code = due->second;
  io_.timedKeys.erase(due);
  idlePolls_ = 0;
  PushKey(code);
  return true;
}

void FakeBackend::TakeStep() {
  idlePolls_ = 0;
  ++io_.stepsTaken;
  // The step leaves the script before it runs, so a step that itself waits for input takes the
  // following step instead of itself again.
  std::function<void()> step = std::move(io_.script.front());
  io_.script.pop_front();
  step();
}

void FakeBackend::RunOut() {
  ++io_.keysRanOut;
  if (io_.keysRunOut == KeysRunOut::kFailTest) {
    throw NoMoreKeys("a key was awaited that the test did not provide");
  }
  if (io_.keysRanOut > io_.hangLimit) {
    throw NoMoreKeys("the program waited for a key " + std::to_string(io_.keysRanOut) +
                     " times after the script ran out");
  }
  idlePolls_ = 0;
  PushKey(io_.endKey);
}

void FakeBackend::Delay(unsigned ms) {
  if (io_.onDelay) io_.onDelay();
  io_.now += ms;
}

void FakeBackend::Tone(unsigned hz) {
  // Repeating the current pitch neither splits nor restarts the tone. Tone(440) at 100 ms and
  // Tone(0) at 350 ms record one beep of 440 Hz and 250 ms.
  if (hz == io_.toneHz) return;
  if (io_.toneHz != 0) {
    io_.beeps.push_back({io_.toneHz, io_.now - io_.toneStartMs});
    // Cleared before the hook runs, so that onBeep sees silence even when another pitch follows at
    // once.
    io_.toneHz = 0;
    if (io_.onBeep) io_.onBeep();
  }
  io_.toneHz = hz;
  io_.toneStartMs = io_.now;
}

void FakeBackend::ConsoleLine(const std::string& utf8) {
  io_.consoleLines.push_back(utf8);
  if (io_.consoleToStderr) std::fprintf(stderr, "[%s]\n", utf8.c_str());
}

void InstallFakeBackend(FakeIo& io) {
  SetBackend(std::make_unique<FakeBackend>(io));
  ClearKeys();
}

}  // namespace kltest
