#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/png.h"
#include "platform/pointer.h"
#include "platform/recorder.h"
#include "platform/runtime.h"
#include "platform/screen_picture.h"
#include "platform/shared/screen_layout.h"
#include "platform/shared/square_wave.h"
#include "platform/svg.h"
#include "platform/translation.h"
#include "platform/web/canvas_picture.h"
#include "platform/web/web_keys.h"

// ---- what the page does for the backend (see page/kinelab-page.js) ----------------
// The bodies are JavaScript, which clang-format would break.
// clang-format off

// Show count changed rectangles on the page's canvas: rects holds x, y, width, height of each
// in canvas pixels, and pixels their canvas pixels one after the other (R, G, B, A). The canvas
// is the screen (screenWidth x screenHeight) enlarged prescaleX x prescaleY times, shown as the
// picture (pictureX, pictureY, pictureWidth, pictureHeight) of the screen's box, in device
// pixels.
EM_JS(void, kl_page_present, (const uint8_t* pixels, const int* rects, int count, int screenWidth,
                              int screenHeight, int prescaleX, int prescaleY, int pictureX,
                              int pictureY, int pictureWidth, int pictureHeight), {
  Module.kinelabPage.present(HEAPU8, pixels, HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4),
                             [screenWidth, screenHeight], [prescaleX, prescaleY],
                             [pictureX, pictureY, pictureWidth, pictureHeight]);
});
// The width (axis 0) or height (axis 1) of the screen's box on the page, in device pixels.
EM_JS(int, kl_page_box_size, (int axis), {
  return Module.kinelabPage.boxSize()[axis];
});
// Sound the square wave at hz (0 silences it), with its peak and the length of its ramps.
EM_JS(void, kl_page_tone, (unsigned hz, double peak, double rampSeconds), {
  Module.kinelabPage.tone(hz, peak, rampSeconds);
});
// Wait until the page gets input or ms milliseconds pass.
EM_ASYNC_JS(void, kl_page_wait_for_input, (int ms), {
  await Module.kinelabPage.waitForInput(ms);
});
// Wait ms milliseconds.
EM_ASYNC_JS(void, kl_page_sleep, (int ms), {
  await new Promise(done => setTimeout(done, ms));
});
// Let the browser run its own work (events, painting) and come back at once.
EM_ASYNC_JS(void, kl_page_yield, (), {
  await Module.kinelabPage.yieldToBrowser();
});
// Make the working folder /kinelab with what the browser's storage holds and what the page
// seeds it with, and make it the current directory.
EM_ASYNC_JS(void, kl_page_open_files, (), {
  const folder = '/kinelab';
  FS.mkdir(folder);
  await Module.kinelabPage.openFolder(FS, folder);
  FS.chdir(folder);
});
// Keep the bytes (size bytes at data) that are about to become the content of path (relative
// to the current directory) in the browser's storage, and wait until they are kept; 0 when
// the storage refused them.
EM_ASYNC_JS(int, kl_page_keep_file, (const char* path, const uint8_t* data, int size), {
  const bytes = HEAPU8.slice(data, data + size);
  return (await Module.kinelabPage.keepFile(FS.cwd(), UTF8ToString(path), bytes)) ? 1 : 0;
});
// The same without waiting, for the program's end, when it can no longer wait.
EM_JS(void, kl_page_keep_file_later, (const char* path, const uint8_t* data, int size), {
  Module.kinelabPage.keepFile(FS.cwd(), UTF8ToString(path), HEAPU8.slice(data, data + size));
});
// The runner's setting of that name (script, baseDirectory, finalShot), or "" for none.
EM_JS(char*, kl_page_runner_setting, (const char* name), {
  const runner = Module.kinelabPage.runner;
  const value = runner ? runner[UTF8ToString(name)] : undefined;
  const text = value === undefined || value === null ? "" : String(value);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// Whether the page plays a key script for the runner.
EM_JS(int, kl_page_has_runner, (), {
  return Module.kinelabPage.runner ? 1 : 0;
});
// One line of the runner's log.
EM_JS(void, kl_page_runner_log, (const char* line), {
  Module.kinelabPage.runnerLog(UTF8ToString(line));
});
// Dispatch a key event to the page, as a key pressed on the keyboard.
EM_JS(void, kl_page_play_key, (const char* key, const char* code, unsigned flags), {
  Module.kinelabPage.playKey(UTF8ToString(key), UTF8ToString(code), flags);
});
// Dispatch a pointer event to the page's canvas at the middle of the page pixel (x, y).
EM_JS(void, kl_page_play_pointer, (int kind, int x, int y, int button, int leftHeld, int notches), {
  Module.kinelabPage.playPointer(kind, x, y, button, leftHeld, notches);
});
// Hand a picture file (a screenshot, a recording, a figure) to the page: the runner writes it
// at path on the machine that runs it, the page downloads it; false when it could not.
EM_JS(int, kl_page_save_picture, (const char* path, const uint8_t* bytes, int length), {
  return Module.kinelabPage.savePicture(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length))
             ? 1 : 0;
});
// Whether a recording runs, for the page's REC; and what the page says about the last one
// ("" for nothing).
EM_JS(void, kl_page_recording, (int running, const char* note), {
  Module.kinelabPage.recording(running !== 0, UTF8ToString(note));
});

// clang-format on

namespace {

// Never present more often than a display refreshes, as in the window.
constexpr double kMinPresentIntervalMs = 16;
// Half period of the console's blinking (cursor and blinking characters), as on the PC.
constexpr uint64_t kBlinkHalfPeriodMs = 267;
// A program that keeps drawing or computing gives the browser its turn this often, so that
// the page paints and its events come in.
constexpr double kYieldIntervalMs = 16;
// A program that polls the keyboard without drawing or waiting for this long is waiting for a
// key: from then on each such poll waits for input, up to kIdlePollWaitMs, instead of spinning.
constexpr double kIdlePollAfterMs = 50;
constexpr int kIdlePollWaitMs = 20;
// A drawing that reads the pointer looks into its queue at every step, far more often than
// this.
constexpr uint64_t kPointerInUseMs = 250;
// How long a blocking read waits for input at most before it looks at the screen again.
constexpr int kIdleWaitMs = 1000;

std::string RunnerSetting(const char* name) {
  char* value = kl_page_runner_setting(name);
  std::string text = value;
  std::free(value);
  return text;
}

class WebBackend final : public Backend {
 public:
  WebBackend()
      : start_(emscripten_get_now()),
        outputWidth_(kl_page_box_size(0)),
        outputHeight_(kl_page_box_size(1)) {}

  // A run that plays a key script: the headless run's program clock, script and log, with
  // the page's screen and key events.
  void PlayScript(std::vector<ScriptStep> steps, const std::string& finalShot, bool hasDisplay) {
    HeadlessOptions options;
    options.hasDisplay = hasDisplay;
    options.script = std::move(steps);
    options.log = [](const std::string& line) {
      kl_page_runner_log(line.c_str());
      return true;
    };
    options.finalShotPath = finalShot;
    options.deliverKey = [](const std::string& bytes) {
      const std::optional<WebKeyEvent> event = WebKeyEventFor(bytes);
      if (event) kl_page_play_key(event->key.c_str(), event->code.c_str(), event->flags);
    };
    options.deliverPointer = [](const PointerEvent& event) {
      kl_page_play_pointer(event.kind, event.x, event.y, event.button, event.leftHeld ? 1 : 0,
                           event.wheel);
    };
    scripted_ = MakeHeadlessBackend(std::move(options));
  }

  // A runner's --no-display plays the machine without a usable display.
  bool HasDisplay() override { return scripted_ ? scripted_->HasDisplay() : true; }

  void Present(ScreenMode mode) override { UpdateScreen(mode, false); }

  void PumpInput(bool blocking) override {
    if (scripted_) {
      YieldWhenDue();
      scripted_->PumpInput(blocking);
      return;
    }
    if (blocking) {
      while (KeysWaiting() == 0) {
        UpdateScreen(CurrentScreenMode(), true);
        kl_page_wait_for_input(WaitTimeoutMs());
      }
      idleSince_ = RealNow();
      return;
    }
    Poll();
  }

  uint64_t NowMs() override {
    if (scripted_) return scripted_->NowMs();
    return static_cast<uint64_t>(RealNow() - start_);
  }

  void Delay(unsigned ms) override {
    workSincePoll_ = true;
    if (scripted_) {
      YieldWhenDue();
      scripted_->Delay(ms);
      return;
    }
    UpdateScreen(CurrentScreenMode(), true);
    if (ms > 0) {
      kl_page_sleep(static_cast<int>(ms));
      lastYield_ = RealNow();
    } else {
      YieldWhenDue();
    }
  }

  void Hold(unsigned ms) override {
    if (!scripted_) {
      Delay(ms);
      return;
    }
    // The script's keys wait for the held message as they do in the headless run.
    workSincePoll_ = true;
    YieldWhenDue();
    scripted_->Hold(ms);
  }

  void Tone(unsigned hz) override {
    if (scripted_) {
      scripted_->Tone(hz);
      return;
    }
    kl_page_tone(hz, wave_.Peak(), static_cast<double>(wave_.RampSamples()) / wave_.SampleRate());
  }

  void ConsoleLine(const std::string& utf8) override {
    if (scripted_) scripted_->ConsoleLine(utf8);
  }

  void Exit(int code) override {
    exiting_ = true;
    UpdateScreen(CurrentScreenMode(), true);
    if (scripted_) {
      scripted_->Exit(code);
      return;
    }
    // A recording still running when the program ends is downloaded, as Shift+F12 would.
    if (const std::optional<RecordingEnd> end = StopRecording()) TellRecordingEnd(*end);
    kl_page_tone(0, wave_.Peak(), 0);
  }

  bool StorePicture(const std::string& path, const std::string& bytes) override {
    return kl_page_save_picture(path.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<int>(bytes.size())) != 0;
  }

  bool KeepFile(const std::string& path, const std::string& bytes) override {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // The storage answers asynchronously, which the exit handlers can no longer wait for.
    if (exiting_) {
      kl_page_keep_file_later(path.c_str(), data, size);
      return true;
    }
    return kl_page_keep_file(path.c_str(), data, size) != 0;
  }

  // The page's Shift+F12: a recording starts, or the one running stops and is downloaded.
  void ToggleRecording() {
    if (const std::optional<RecordingEnd> end = StopRecording()) {
      TellRecordingEnd(*end);
      return;
    }
    if (StartRecording("kinelab-anim.gif")) kl_page_recording(1, "");
  }

  static void TellRecordingEnd(const RecordingEnd& end) {
    std::string note = end.written ? "" : TrUtf8("La GIF non è stata salvata.");
    if (end.budgetSpent) note = TrUtf8("Registrazione fermata: memoria piena.") + " " + note;
    kl_page_recording(0, note.c_str());
  }

  // A tap on the picture of a touch screen: a key where the program awaits one on the
  // graphics screen ("press a key" pages, the intro), that is wherever no drawing reads the
  // pointer (there a tap is a click). The key is Tab, which every "press a key" takes, no
  // question takes for yes and the line editor refuses.
  bool Tap() {
    if (CurrentScreenMode() != ScreenMode::Graphics || PointerReadWithin(kPointerInUseMs)) {
      return false;
    }
    PushKey(kKeyTab);
    return true;
  }

  // The screen's box on the page is now width x height device pixels: the picture is laid
  // out anew, and drawn again whole when its enlargement changes.
  void SetOutputSize(int width, int height) {
    outputWidth_ = width;
    outputHeight_ = height;
    if (presentedOnce_) Render(CurrentScreenMode(), BlinkOn());
  }

 private:
  double RealNow() const { return emscripten_get_now(); }

  bool BlinkOn() { return (NowMs() / kBlinkHalfPeriodMs) % 2 == 0; }

  int WaitTimeoutMs() {
    if (CurrentScreenMode() != ScreenMode::Console) return kIdleWaitMs;
    // Wake up for the next change of the blinking.
    const uint64_t now = NowMs();
    return static_cast<int>(kBlinkHalfPeriodMs - now % kBlinkHalfPeriodMs) + 1;
  }

  void YieldWhenDue() {
    if (RealNow() - lastYield_ < kYieldIntervalMs) return;
    UpdateScreen(CurrentScreenMode(), true);
    kl_page_yield();
    lastYield_ = RealNow();
  }

  // A keyboard poll that found the queue empty.
  void Poll() {
    const double now = RealNow();
    if (PointerEventsWaiting() > 0) workSincePoll_ = true;
    if (workSincePoll_) idleSince_ = now;
    workSincePoll_ = false;
    if (now - idleSince_ >= kIdlePollAfterMs) {
      UpdateScreen(CurrentScreenMode(), true);
      kl_page_wait_for_input(kIdlePollWaitMs);
      lastYield_ = RealNow();
      return;
    }
    YieldWhenDue();
  }

  // Present when something changed and the last present is at least one refresh ago, or
  // (flush) whatever change is still waiting to be shown.
  void UpdateScreen(ScreenMode mode, bool flush) {
    // A runner's script says in its log when a recording ended by itself; the page says it.
    if (!scripted_) {
      if (const std::optional<RecordingEnd> end = TakeRecordingEnd()) TellRecordingEnd(*end);
    }
    if (TakeScreenDirty()) {
      pending_ = true;
      workSincePoll_ = true;
    }
    if (mode != shownMode_) pending_ = true;
    const bool blinkOn = BlinkOn();
    if (mode == ScreenMode::Console && blinkOn != shownBlink_) pending_ = true;
    if (!pending_) return;
    const double now = RealNow();
    if (!flush && presentedOnce_ && now - lastPresent_ < kMinPresentIntervalMs) return;
    Render(mode, blinkOn);
    lastPresent_ = now;
  }

  // Put on the canvas what differs from what it shows (everything after a change of size,
  // of enlargement, or at the first picture).
  void Render(ScreenMode mode, bool blinkOn) {
    CurrentPicture(mode, blinkOn, next_);
    const ScreenLayout layout =
        ComputeScreenLayout(outputWidth_, outputHeight_, next_.width, next_.height);
    const bool everything = !presentedOnce_ || layout.prescaleX != shownLayout_.prescaleX ||
                            layout.prescaleY != shownLayout_.prescaleY;
    const std::vector<PixelRect> changed =
        everything ? std::vector<PixelRect>{{0, 0, next_.width, next_.height}}
                   : ChangedRects(shown_, next_);
    pixels_.clear();
    rects_.clear();
    for (const PixelRect& rect : changed) {
      AppendCanvasPixels(next_, rect, layout.prescaleX, layout.prescaleY, pixels_);
      rects_.insert(rects_.end(), {rect.x * layout.prescaleX, rect.y * layout.prescaleY,
                                   rect.width * layout.prescaleX, rect.height * layout.prescaleY});
    }
    // A new layout with the same enlargement only moves the picture.
    if (!changed.empty() || layout.x != shownLayout_.x || layout.y != shownLayout_.y ||
        layout.width != shownLayout_.width || layout.height != shownLayout_.height) {
      kl_page_present(pixels_.data(), rects_.data(), static_cast<int>(changed.size()), next_.width,
                      next_.height, layout.prescaleX, layout.prescaleY, layout.x, layout.y,
                      layout.width, layout.height);
    }
    std::swap(shown_, next_);
    shownLayout_ = layout;
    presentedOnce_ = true;
    pending_ = false;
    shownMode_ = mode;
    shownBlink_ = blinkOn;
  }

  std::unique_ptr<Backend> scripted_;
  double start_;
  double lastPresent_ = 0, lastYield_ = 0, idleSince_ = 0;
  bool presentedOnce_ = false, pending_ = false, workSincePoll_ = true, exiting_ = false;
  ScreenMode shownMode_ = ScreenMode::Console;
  bool shownBlink_ = true;
  // What the canvas shows, how, and the next picture with what differs in it.
  ScreenPicture shown_, next_;
  ScreenLayout shownLayout_;
  std::vector<uint8_t> pixels_;
  std::vector<int> rects_;
  // The screen's box on the page, in device pixels.
  int outputWidth_, outputHeight_;
  // The window's square wave: the page plays the same wave, peak and ramps.
  SquareWave wave_{48000};
};

WebBackend* gWebBackend = nullptr;

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  kl_page_open_files();
  auto backend = std::make_unique<WebBackend>();
  if (kl_page_has_runner()) {
    ScriptParse script = ParseKeyScript(RunnerSetting("script"), RunnerSetting("baseDirectory"));
    if (!script.error.empty()) {
      std::fprintf(stderr, "web-run: %s\n", script.error.c_str());
      std::exit(2);
    }
    backend->PlayScript(std::move(script.steps), RunnerSetting("finalShot"),
                        RunnerSetting("noDisplay") != "1");
    // The runner's --heap (whole bytes, checked by the runner), as kinelab-run's.
    if (const std::string heap = RunnerSetting("heap"); !heap.empty()) {
      SetHeapBudget(std::strtol(heap.c_str(), nullptr, 10));
    }
  }
  gWebBackend = backend.get();
  return backend;
}

// ---- what the page calls --------------------------------------------------------

extern "C" {

// A key pressed on the page (flags from WebKeyFlags); returns what it meant to the program,
// a WebKeyAction::Kind, so that the page knows whether the browser may have the key too.
EMSCRIPTEN_KEEPALIVE int kl_key_down(const char* key, const char* code, unsigned flags) {
  const WebKeyAction action = TranslateWebKey(key, code, flags);
  const bool repeat = (flags & kWebRepeat) != 0;
  switch (action.kind) {
    case WebKeyAction::kBytes:
      for (const char c : action.bytes) PushKey(static_cast<uint8_t>(c));
      break;
    case WebKeyAction::kText:
      PushTypedText(action.bytes);
      break;
    // The pictures the user takes are downloaded; the page numbers their names.
    case WebKeyAction::kScreenshot:
      if (!repeat) SaveScreenPng("kinelab-shot.png");
      break;
    case WebKeyAction::kRecord:
      if (!repeat && gWebBackend != nullptr) gWebBackend->ToggleRecording();
      break;
    case WebKeyAction::kFigure:
      if (!repeat) SaveScreenSvg("kinelab-fig.svg");
      break;
    default:
      break;
  }
  return action.kind;
}

// A pointer event on the picture (a PointerEvent::Kind) at (outputX, outputY) of the screen's
// box of outputWidth x outputHeight device pixels; button is kLeftButton, kMiddleButton or
// kRightButton. Queued only while the graphics screen is shown, in page pixels.
EMSCRIPTEN_KEEPALIVE void kl_pointer(int kind, double outputX, double outputY, int outputWidth,
                                     int outputHeight, int button, int leftHeld, int notches) {
  if (CurrentScreenMode() != ScreenMode::Graphics) return;
  const ScreenLayout layout =
      ComputeScreenLayout(outputWidth, outputHeight, kScreenWidth, kScreenHeight);
  const SourcePoint point = OutputToSource(layout, kScreenWidth, kScreenHeight, outputX, outputY);
  PointerEvent event;
  event.kind = static_cast<PointerEvent::Kind>(kind);
  event.x = point.x;
  event.y = point.y;
  event.button = static_cast<uint8_t>(button);
  event.leftHeld = leftHeld != 0;
  event.wheel = notches;
  PushPointerEvent(event);
}

// A tap on the picture; whether it was taken as a key.
EMSCRIPTEN_KEEPALIVE int kl_tap() {
  return gWebBackend != nullptr && gWebBackend->Tap() ? 1 : 0;
}

// The screen's box on the page is now width x height device pixels.
EMSCRIPTEN_KEEPALIVE void kl_output_size(int width, int height) {
  if (gWebBackend != nullptr) gWebBackend->SetOutputSize(width, height);
}

// Where a source of sourceWidth x sourceHeight pixels goes in a box of outputWidth x
// outputHeight pixels: x, y, width, height, prescaleX, prescaleY into out.
EMSCRIPTEN_KEEPALIVE void kl_screen_layout(int outputWidth, int outputHeight, int sourceWidth,
                                           int sourceHeight, int* out) {
  const ScreenLayout layout =
      ComputeScreenLayout(outputWidth, outputHeight, sourceWidth, sourceHeight);
  const int values[6] = {layout.x,      layout.y,         layout.width,
                         layout.height, layout.prescaleX, layout.prescaleY};
  for (int i = 0; i < 6; ++i) out[i] = values[i];
}

}  // extern "C"
