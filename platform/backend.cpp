// The installed backend, the keyboard queue and the screen-mode bookkeeping that the
// drawing code, the console and every backend share.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/recorder.h"

namespace {

// Used until a real backend is installed: memory only, a program clock, no keys ever.
// A program that waits for a key here could wait forever, so that wait ends the
// process with a clear message instead of hanging (exit 3, as a scripted run whose
// script ran out).
class DefaultBackend final : public Backend {
 public:
  bool HasDisplay() override { return true; }
  void Present(ScreenMode) override {}
  void PumpInput(bool blocking) override {
    if (blocking) {
      std::fflush(stdout);
      std::fprintf(stderr, "kinelab: a key was awaited, but no input backend is installed\n");
      std::exit(3);
    }
    now_ += 1;
  }
  uint64_t NowMs() override { return now_; }
  void Delay(unsigned ms) override { now_ += ms; }
  void Tone(unsigned) override {}
  void ConsoleLine(const std::string&) override {}
  void Exit(int) override {}

 private:
  uint64_t now_ = 0;
};

constexpr uint64_t kNever = UINT64_MAX;

struct BackendState {
  std::unique_ptr<Backend> backend;
  std::deque<uint8_t> keys;
  std::deque<PointerEvent> pointer;
  ScreenMode mode = ScreenMode::Console;
  bool dirty = true;
  bool recordingDirty = true;
  uint64_t lastInputTaken = 0;
  // When the program last looked into the pointer queue; kNever before it ever did.
  uint64_t lastPointerLook = kNever;
};

BackendState& State() {
  static BackendState state;
  return state;
}

}  // namespace

bool Backend::StorePicture(const std::string& path, const std::string& bytes) {
  return StoreFile(path, bytes) == 0;
}

void SetBackend(std::unique_ptr<Backend> backend) {
  State().backend = std::move(backend);
  State().dirty = true;
  State().recordingDirty = true;
  // A new backend brings a new clock.
  State().lastInputTaken = 0;
  // and a new pointer: where the old one was means nothing to it.
  State().pointer.clear();
  State().lastPointerLook = kNever;
}

Backend& CurrentBackend() {
  BackendState& state = State();
  if (!state.backend) state.backend = std::make_unique<DefaultBackend>();
  return *state.backend;
}

void PushKey(uint8_t code) {
  State().keys.push_back(code);
}

void PushExtendedKey(uint8_t scanCode) {
  State().keys.push_back(0);
  State().keys.push_back(scanCode);
}

void PushTypedText(const std::string& utf8) {
  for (uint8_t code : Utf8ToCp437Keys(utf8)) State().keys.push_back(code);
}

int KeysWaiting() {
  return static_cast<int>(State().keys.size());
}

bool TakeKey(uint8_t& code) {
  BackendState& state = State();
  if (state.keys.empty()) return false;
  code = state.keys.front();
  state.keys.pop_front();
  state.lastInputTaken = CurrentBackend().NowMs();
  return true;
}

uint64_t LastInputTakenMs() {
  return State().lastInputTaken;
}

void PushPointerEvent(const PointerEvent& event) {
  std::deque<PointerEvent>& queue = State().pointer;
  if (event.kind == PointerEvent::kMotion && !queue.empty() &&
      queue.back().kind == PointerEvent::kMotion && queue.back().leftHeld == event.leftHeld) {
    queue.back() = event;
    return;
  }
  if (static_cast<int>(queue.size()) >= kPointerQueueLimit) queue.pop_front();
  queue.push_back(event);
}

int PointerEventsWaiting() {
  return static_cast<int>(State().pointer.size());
}

bool TakePointerEvent(PointerEvent& event) {
  BackendState& state = State();
  state.lastPointerLook = CurrentBackend().NowMs();
  if (state.pointer.empty()) return false;
  event = state.pointer.front();
  state.pointer.pop_front();
  state.lastInputTaken = CurrentBackend().NowMs();
  return true;
}

void ClearPointerEvents() {
  State().pointer.clear();
}

bool PointerReadWithin(uint64_t ms) {
  const uint64_t look = State().lastPointerLook;
  return look != kNever && CurrentBackend().NowMs() - look <= ms;
}

void ClearKeys() {
  State().keys.clear();
}

ScreenMode CurrentScreenMode() {
  return State().mode;
}

bool TakeScreenDirty() {
  bool dirty = State().dirty;
  State().dirty = false;
  return dirty;
}

void SetScreenMode(ScreenMode mode) {
  State().mode = mode;
  State().dirty = true;
  State().recordingDirty = true;
}

void MarkScreenDirty() {
  State().dirty = true;
  State().recordingDirty = true;
}

bool TakeRecordingDirty() {
  const bool dirty = State().recordingDirty;
  State().recordingDirty = false;
  return dirty;
}

void PresentScreen() {
  RecordScreen();
  CurrentBackend().Present(CurrentScreenMode());
}
