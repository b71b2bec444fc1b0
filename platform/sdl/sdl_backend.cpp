#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/recorder.h"
#include "platform/runtime.h"
#include "platform/screen_picture.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_presenter.h"
#include "platform/shared/screen_layout.h"
#include "platform/shared/square_wave.h"
#include "platform/svg.h"
#include "platform/translation.h"

namespace {

using Clock = std::chrono::steady_clock;

// The refresh rate assumed where the display does not tell its own: the window never
// presents more often than the display refreshes.
constexpr int kDefaultRefreshHz = 60;
// Half period of the console's blinking (cursor and blinking characters), as on the PC.
constexpr uint64_t kBlinkHalfPeriodMs = 267;
// How long the status corner tells that a picture was saved.
constexpr auto kNoteTime = std::chrono::seconds(3);
// The colours of the status corner: the recording's mark, and a file saved or not.
constexpr uint8_t kRecordingColour = 12;  // light red
constexpr uint8_t kNoteColour = 14;       // yellow
// How long a wait sleeps at most between looks at the window's events when nothing happens.
constexpr auto kIdleWait = std::chrono::milliseconds(50);
// How long a keyboard poll that finds nothing, in a loop that does nothing but poll, waits
// for input at first; the waits double from there up to a display refresh.
constexpr int kFirstPollWaitMs = 1;
constexpr int kAudioRate = 48000;
constexpr int kAudioSamples = 512;  // a request for sound every 10.7 ms
// How far the sound runs behind the program: one request's worth and a margin for a device
// or a program thread that comes late.
constexpr double kAudioLatencyMs = 1000.0 * kAudioSamples / kAudioRate + 10.0;

int64_t Nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Set once the process is ending through exit(). The window system can end the process
// that way itself (Xlib does when the display connection is lost); SDL must then not be
// shut down from a destructor, since talking to a dead display never returns.
std::atomic<bool> processExiting{false};

// Register the flag's setter after the platform's own static state exists, so that it runs
// before that state (and the backend in it) is destroyed.
void WatchProcessExit() {
  static const bool registered = [] {
    std::atexit([] { processExiting = true; });
    return true;
  }();
  (void)registered;
}

// Standard error goes to /dev/null while this lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Name the windows' class after the program's AppStream ID, as the menu entry's StartupWMClass
// does, so that a taskbar ties the windows to the entry: the X11 class and the Wayland
// application ID, which SDL takes from the environment when its video starts. A class the
// user set for the window system is kept.
void NameWindowClass() {
  setenv("SDL_VIDEO_X11_WMCLASS", KINELAB_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", KINELAB_APP_ID, 0);
}

// Give the window the menu entry's icon (where the window system shows one).
void SetWindowIcon(SDL_Window* window) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!DecodePngRgba(kWindowIconPng, kWindowIconPngSize, rgba, width, height)) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(std::string title) : title_(std::move(title)), start_(Clock::now()) {}
  ~SdlBackend() override {
    // Halt has shut down already; a process ending any other way leaves it to the system.
    if (!processExiting) {
      Shutdown();
    } else {
      // The sound thread may still run until the process is gone: keep its generator, and
      // leave the window to the system as well.
      if (audioDevice_ != 0) static_cast<void>(tones_.release());
      static_cast<void>(presenter_.release());
    }
  }

  bool HasDisplay() override { return InitVideo(); }

  void Present(ScreenMode mode) override {
    if (closing_) return;
    const Clock::time_point start = Clock::now();
    if (!EnsureWindow()) {
      TakeScreenDirty();
      return;
    }
    UpdateScreen(mode);
    // A delay asked for right after this present counts from its start (Delay presents
    // before it waits).
    presentStart_ = start;
    presentWork_ = ThreadTime();
    presentedLast_ = true;
  }

  void PumpInput(bool blocking) override {
    presentedLast_ = false;
    GoOnWithTone();
    last_ = Step::kOther;
    if (closing_) return;
    // Without a display or a window no key comes from a keyboard: the console reads the
    // terminal instead.
    if (!InitVideo() || (blocking && !EnsureWindow())) {
      ReadTerminal(blocking ? static_cast<int>(kIdleWait.count()) : IdlePollWaitMs(), blocking);
      return;
    }
    HandlePendingEvents();
    if (!blocking) {
      if (KeysWaiting() == 0) EmptyPoll();
      return;
    }
    while (KeysWaiting() == 0 && !closing_) {
      WaitForEvent(WaitTimeout());
      UpdateScreen(CurrentScreenMode());
    }
  }

  uint64_t NowMs() override {
    // A loop that reads the clock waits for a time: its polls must not sleep long.
    active_ = true;
    presentedLast_ = false;
    GoOnWithTone();
    last_ = Step::kOther;
    return ElapsedMs();
  }

  // The recorder's look at the clock: the program is not told to be busy by it.
  uint64_t PeekNowMs() override { return ElapsedMs(); }

  // The time passes exactly (a tone lasts as long as asked), and the window is looked after
  // meanwhile: its events and the presents that fall due.
  void Delay(unsigned ms) override {
    active_ = true;
    GoOnWithTone();
    Clock::time_point start = OnTimeline(Step::kDelay);
    if (presentedLast_ && ThreadTime() - presentWork_ < kTimelineWork) {
      start = std::min(start, presentStart_);
    }
    presentedLast_ = false;
    const Clock::time_point deadline = start + std::chrono::milliseconds(ms);
    // A tone that sounds as a delay starts right after it is stopped at the delay's end in
    // advance, as a beep stops there: the stop then sounds on time even when this thread
    // wakes late. If the program goes on with anything but a tone, the tone goes on from
    // that same moment.
    if (last_ == Step::kTone && start == timeline_ && soundingHz_ > 0) {
      ToneEvent(deadline, 0);
      stoppedAhead_ = true;
    }
    // Once the delay has begun, a present that would not be done before its end is left to
    // the program's next call, so that the delay does not last longer for it.
    bool presentLeft = false;
    for (bool first = true;; first = false) {
      if (videoOk_ && !closing_) {
        HandlePendingEvents();
        presentLeft = !first && deadline - Clock::now() <= presentCost_;
        if (!presentLeft) UpdateScreen(CurrentScreenMode());
      }
      const Clock::time_point now = Clock::now();
      if (now >= deadline) break;
      Clock::time_point wake = std::min(deadline, now + kIdleWait);
      if (window_ != nullptr && !closing_ && !presentLeft) {
        wake = std::min(wake, NextScreenChange(now));
      }
      std::this_thread::sleep_until(std::max(wake, now + std::chrono::microseconds(100)));
    }
    Mark(Step::kDelay, deadline);
    // How late this thread wakes, remembered for a while (a tone's stop comes after a delay).
    wakeLateness_ =
        std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - deadline),
                 wakeLateness_ * 99 / 100);
  }

  void Tone(unsigned hz) override {
    active_ = true;
    presentedLast_ = false;
    // The first tone opens the sound device, which can take a while: the tone starts once
    // it is open, and lasts as long as asked from there.
    if (hz > 0) OpenAudio();
    Mark(Step::kTone, OnTimeline(Step::kTone));
    stoppedAhead_ = false;  // the program says itself what follows the delay
    soundingHz_ = hz;
    ToneEvent(timeline_, hz);
  }

  // The console mirrors its lines to standard output itself.
  void ConsoleLine(const std::string&) override {
    presentedLast_ = false;
    GoOnWithTone();
  }

  void Exit(int) override {
    // A recording still running when the program ends is written, as Shift+F12 would.
    StopRecording();
    Shutdown();
  }

 private:
  bool InitVideo() {
    if (!videoTried_) {
      videoTried_ = true;
      WatchProcessExit();
      {
        // The window systems SDL probes on the way print their complaints (Wayland without
        // XDG_RUNTIME_DIR above all); a missing display is no error for this program, which
        // says so in its own words.
        QuietStderr quiet;
        NameWindowClass();
        videoOk_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      }
      // Without a window system SDL falls back to drivers that show nothing; a window
      // nobody sees would wait for keys nobody can type, so that is no display, unless
      // such a driver was asked for by name.
      if (videoOk_ && ShowsNothing(SDL_GetCurrentVideoDriver()) &&
          SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoOk_ = false;
      }
    }
    return videoOk_;
  }

  static bool ShowsNothing(const char* driver) {
    if (driver == nullptr) return true;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
  }

  bool EnsureWindow() {
    if (window_ != nullptr) return true;
    if (windowFailed_ || !InitVideo()) return false;
    int width = 960, height = 720;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      // The largest of a few comfortable 4:3 sizes that leaves room for the desktop.
      for (const int w : {1280, 1120, 960, 800, 640}) {
        if (w <= desktop.w * 9 / 10 && w * 3 / 4 <= desktop.h * 9 / 10) {
          width = w;
          height = w * 3 / 4;
          break;
        }
      }
    }
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
      windowFailed_ = true;
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SetWindowIcon(window_);
    presenter_ = WindowPresenter::Create(window_);
    if (presenter_ == nullptr) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      windowFailed_ = true;
      return false;
    }
    SDL_DisplayMode display{};
    const int hz = SDL_GetWindowDisplayMode(window_, &display) == 0 && display.refresh_rate > 0
                       ? display.refresh_rate
                       : kDefaultRefreshHz;
    refreshInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
    if (const char* report = std::getenv("KINELAB_WINDOW_REPORT"); report != nullptr) {
      std::fprintf(stderr, "kinelab window: %s%s%s, %d Hz\n", PathName(presenter_->Path()),
                   presenter_->RendererName().empty() ? "" : ", renderer ",
                   presenter_->RendererName().c_str(), hz);
    }
    SDL_StartTextInput();
    needsRedraw_ = true;
    return true;
  }

  // Keys from standard input, waiting up to waitMs for them. When the input has ended, no key
  // can ever come: a read that waits for one (blocking) ends the program with a message
  // instead of waiting for ever.
  void ReadTerminal(int waitMs, bool blocking) {
    if (inputEnded_ && !blocking) {
      // Nothing more will come: a poll only lets the time pass.
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
      return;
    }
    if (!inputEnded_) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (poll(&input, 1, waitMs) <= 0) return;
      char buffer[256];
      const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got > 0) {
        terminalText_.append(buffer, static_cast<std::size_t>(got));
        QueueTerminalInput(terminalText_);
        return;
      }
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
      inputEnded_ = true;
    }
    if (!blocking || KeysWaiting() > 0) return;
    FlushConsoleLine();
    std::fprintf(stderr, "%s: the input ended while the program waited for a key\n",
                 program_invocation_short_name);
    Halt(1);
  }

  static const char* PathName(PresentPath path) {
    switch (path) {
      case PresentPath::kWindowSurface:
        return "window surface";
      case PresentPath::kRendererCpuScaling:
        return "renderer, scaled on the processor";
      case PresentPath::kRendererGpuScaling:
        return "renderer, scaled on the renderer";
    }
    return "";
  }

  // When the picture in the window next needs drawing without the program drawing: a change
  // that waits for its refresh slot, or the console's next blink.
  Clock::time_point NextScreenChange(Clock::time_point now) const {
    Clock::time_point next = Clock::time_point::max();
    if (pendingDirty_ || needsRedraw_) next = std::max(now, nextPresent_);
    // A note in the status corner goes when its time is over.
    if (!note_.empty()) next = std::min(next, std::max(now, noteUntil_));
    if (CurrentScreenMode() == ScreenMode::Console) {
      const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
      const auto phase = std::chrono::milliseconds(kBlinkHalfPeriodMs);
      next = std::min(next, start_ + (sinceStart / phase + 1) * phase);
    }
    return next;
  }

  int RefreshMs() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(refreshInterval_).count();
    return std::max(1, static_cast<int>(ms));
  }

  // How long a blocking read sleeps before it looks at the input and the screen again: a
  // display refresh at most, so that a key is seen within one.
  int WaitTimeout() const {
    const Clock::time_point now = Clock::now();
    const auto wait = NextScreenChange(now) - now;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    return static_cast<int>(std::clamp<long long>(ms, 1, RefreshMs()));
  }

  // Sleep timeoutMs, then take the window's events. SDL's own wait is not used: when its
  // time runs out it leaves the window behind as the one to wake (SDL 2.26), and an event
  // queued later, as closing the window queues one, then sends a wake-up to a window that
  // may be gone, an error that Xlib ends the program on.
  void WaitForEvent(int timeoutMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    HandlePendingEvents();
  }

  // A keyboard poll found nothing. A loop that does nothing but poll would spin: when the
  // program did nothing since its last poll (no drawing, no delay, no look at the clock, no
  // input), the poll sleeps, a millisecond at first and twice as long each time up to a
  // display refresh, so that such a loop costs next to nothing and still sees a key within
  // a refresh. A loop that does something between its polls keeps its pace.
  void EmptyPoll() {
    const int wait = IdlePollWaitMs();
    if (window_ == nullptr || closing_ || wait == 0) return;
    WaitForEvent(wait);
    UpdateScreen(CurrentScreenMode());
  }

  // How long an empty poll sleeps: nothing after a poll that came after work, then a
  // millisecond doubling up to a refresh (the terminal's input is polled the same way).
  int IdlePollWaitMs() {
    const bool idle = !active_;
    active_ = false;  // input that comes while waiting sets it again
    pollWaitMs_ = idle ? std::clamp(pollWaitMs_ * 2, kFirstPollWaitMs, RefreshMs()) : 0;
    return pollWaitMs_;
  }

  // Tones and the delays between them keep one timeline, so that a thread woken late by a
  // busy machine, or held up by opening the sound device or by a present, does not lengthen
  // a tone: a delay right after a tone counts from the tone's time (a start, a delay and a
  // stop last the delay exactly), and a tone right after a delay, with hardly any work of
  // the program's own in between, is timed at the end the delay was asked for. Anything
  // else in between (input, a look at the clock, work), or a gap longer than this, starts
  // the timeline again from the clock.
  static constexpr auto kTimelineSlack = std::chrono::milliseconds(100);
  static constexpr auto kTimelineWork = std::chrono::milliseconds(2);
  enum class Step { kOther, kDelay, kTone };

  // Processor time this thread has used.
  static std::chrono::nanoseconds ThreadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }

  // When a step of this kind happens, on the timeline.
  Clock::time_point OnTimeline(Step step) const {
    const Clock::time_point now = Clock::now();
    const bool follows = last_ == Step::kTone || (last_ == Step::kDelay && step == Step::kTone &&
                                                  ThreadTime() - timelineWork_ < kTimelineWork);
    if (follows && now >= timeline_ && now - timeline_ < kTimelineSlack) return timeline_;
    return now;
  }

  // Hand a tone's start or stop at time t over to the sound thread.
  void ToneEvent(Clock::time_point t, unsigned hz) {
    if (audioDevice_ == 0) return;
    SDL_LockAudioDevice(audioDevice_);
    tones_->ExpectLateness(wakeLateness_.count());
    tones_->Add(Nanoseconds(t), hz, Nanoseconds(Clock::now()));
    SDL_UnlockAudioDevice(audioDevice_);
  }

  // The program did not stop the tone that was stopped ahead at the end of its delay: it
  // sounds on from there.
  void GoOnWithTone() {
    if (!stoppedAhead_) return;
    stoppedAhead_ = false;
    ToneEvent(timeline_, soundingHz_);
  }

  // Put a step on the timeline at time t.
  void Mark(Step step, Clock::time_point t) {
    last_ = step;
    timeline_ = t;
    timelineWork_ = ThreadTime();
  }

  uint64_t ElapsedMs() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }

  void HandlePendingEvents() {
    SDL_Event event;
    while (!closing_ && SDL_PollEvent(&event) != 0) HandleEvent(event);
  }

  void HandleEvent(const SDL_Event& event) {
    active_ = true;
    switch (event.type) {
      case SDL_QUIT:
        CloseRequested();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            needsRedraw_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        needsRedraw_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (presenter_ != nullptr) presenter_->DropTextures();
        needsRedraw_ = true;
        break;
      case SDL_KEYDOWN:
        HandleKey(event.key);
        break;
      case SDL_TEXTINPUT:
        // The key press already delivered what this key means (Alt-X, Enter, ...).
        if (!swallowText_) PushTypedText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
        HandlePointer(event);
        break;
      default:
        break;
    }
  }

  // Mouse (and touch, which SDL also reports as a mouse) into the pointer queue, in page
  // pixels. Only the graphics screen has pages to point at.
  void HandlePointer(const SDL_Event& event) {
    if (CurrentScreenMode() != ScreenMode::Graphics || window_ == nullptr) return;
    PointerEvent pointer;
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        pointer.kind =
            event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::kButtonDown : PointerEvent::kButtonUp;
        // SDL numbers the left, middle and right buttons 1, 2, 3 as we do; others are not used.
        if (event.button.button > kRightButton) return;
        pointer.button = event.button.button;
        ToPage(event.button.x, event.button.y, pointer);
        break;
      case SDL_MOUSEMOTION:
        pointer.kind = PointerEvent::kMotion;
        pointer.leftHeld = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        ToPage(event.motion.x, event.motion.y, pointer);
        break;
      case SDL_MOUSEWHEEL: {
        // A touchpad scrolls in fractions of a notch: they add up to whole ones.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        wheelRest_ += sign * event.wheel.preciseY;
        const int notches = static_cast<int>(wheelRest_);
        if (notches == 0) return;
        wheelRest_ -= static_cast<float>(notches);
        pointer.kind = PointerEvent::kWheel;
        pointer.wheel = notches;
        ToPage(event.wheel.mouseX, event.wheel.mouseY, pointer);
        break;
      }
      default:
        return;
    }
    PushPointerEvent(pointer);
  }

  // The page pixel under a point of the window. Window coordinates are scaled to the
  // renderer's output first (they differ on a high-density display), then the letterbox
  // of the picture is undone as Render laid it out.
  void ToPage(int windowX, int windowY, PointerEvent& pointer) {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (presenter_ == nullptr || !presenter_->OutputSize(outputWidth, outputHeight)) {
      outputWidth = windowWidth;
      outputHeight = windowHeight;
    }
    const double sx = windowWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(outputHeight) / windowHeight : 1.0;
    const ScreenLayout layout =
        ComputeScreenLayout(outputWidth, outputHeight, kScreenWidth, kScreenHeight);
    // The middle of the window pixel, so that a point on a pixel's edge is not a pixel off.
    const SourcePoint p = OutputToSource(layout, kScreenWidth, kScreenHeight, (windowX + 0.5) * sx,
                                         (windowY + 0.5) * sy);
    pointer.x = p.x;
    pointer.y = p.y;
  }

  void HandleKey(const SDL_KeyboardEvent& key) {
    const KeyAction action = TranslateKey(key.keysym.sym, key.keysym.mod);
    swallowText_ = action.kind != KeyAction::kNone;
    switch (action.kind) {
      case KeyAction::kNone:
        break;
      case KeyAction::kBytes:
        if (action.count == 1) PushKey(action.bytes[0]);
        if (action.count == 2) PushExtendedKey(action.bytes[1]);
        break;
      case KeyAction::kToggleFullscreen:
        if (key.repeat == 0 && window_ != nullptr) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          needsRedraw_ = true;
        }
        break;
      case KeyAction::kScreenshot:
        if (key.repeat == 0) shotRequested_ = true;
        break;
      case KeyAction::kRecord:
        if (key.repeat == 0) ToggleRecording();
        break;
      case KeyAction::kFigure:
        if (key.repeat == 0) SaveFigure();
        break;
    }
  }

  // Shift+F12: a recording starts into the first free kinelab-anim-NNN.gif of the working
  // folder, or the one running stops and is written there.
  void ToggleRecording() {
    if (const std::optional<RecordingEnd> end = StopRecording()) {
      TellRecordingEnd(*end);
      return;
    }
    const std::string name = FirstFreeName("kinelab-anim-", ".gif");
    if (name.empty() || !StartRecording(name)) {
      Note(Tr("Nessun nome libero per la GIF"));
      return;
    }
    pendingDirty_ = true;
  }

  void TellRecordingEnd(const RecordingEnd& end) {
    const std::string saved = Saved(end.written, end.path);
    Note(end.budgetSpent ? FillIn(Tr("Memoria piena: %s"), {saved}) : saved);
  }

  // That a picture file was saved, or not.
  static std::string Saved(bool saved, const std::string& name) {
    return FillIn(saved ? Tr("Salvato %s") : Tr("Non salvato %s"), {name});
  }

  // Shift+F11: the picture as an SVG figure, in the first free kinelab-fig-NNN.svg.
  void SaveFigure() {
    const std::string name = FirstFreeName("kinelab-fig-", ".svg");
    if (name.empty()) {
      Note(Tr("Nessun nome libero per la figura"));
      return;
    }
    Note(Saved(SaveScreenSvg(name), name));
  }

  // Tell something in the status corner for a while.
  void Note(const std::string& cp437) {
    note_ = cp437;
    noteUntil_ = Clock::now() + kNoteTime;
    pendingDirty_ = true;
  }

  // What the status corner shows now, and in which colour; empty for nothing.
  std::string CornerNote(Clock::time_point now, uint8_t& colour) {
    if (const std::optional<RecordingEnd> end = TakeRecordingEnd()) TellRecordingEnd(*end);
    if (!note_.empty() && now < noteUntil_) {
      colour = kNoteColour;
      return note_;
    }
    note_.clear();
    colour = kRecordingColour;
    return IsRecording() ? "REC" : "";
  }

  // Closing the window ends the program with exit code 0, with the farewell the program
  // chose (kinelab says what Alt-X in its main menu says).
  void CloseRequested() {
    if (closing_) return;
    closing_ = true;
    CloseGraph();
    ClrScr();
    if (!CloseFarewell().empty()) WriteLn(CloseFarewell());
    Halt(0);
  }

  // Present what changed, when something did and the last present is at least one refresh
  // ago; a change that makes no pixel different shows nothing.
  void UpdateScreen(ScreenMode mode) {
    if (closing_ || window_ == nullptr) return;
    if (TakeScreenDirty()) {
      pendingDirty_ = true;
      active_ = true;
    }
    if (mode != shownMode_) pendingDirty_ = true;
    const Clock::time_point now = Clock::now();
    const bool blinkOn = (ElapsedMs() / kBlinkHalfPeriodMs) % 2 == 0;
    if (mode == ScreenMode::Console && blinkOn != shownBlink_) pendingDirty_ = true;
    uint8_t noteColour = 0;
    const std::string note = CornerNote(now, noteColour);
    if (note != shownNote_) pendingDirty_ = true;
    if (!pendingDirty_ && !needsRedraw_ && !shotRequested_) return;
    if (presentedOnce_ && now < nextPresent_ && !shotRequested_) return;
    CurrentPicture(mode, blinkOn, next_);
    // F12 saves the screen, never what the status corner says over it.
    if (shotRequested_) shot_ = next_;
    if (!note.empty()) StampCornerNote(next_, note, noteColour);
    const bool everything = needsRedraw_ || !presentedOnce_;
    const std::vector<PixelRect> changed =
        everything ? std::vector<PixelRect>{} : ChangedRects(shown_, next_);
    if (everything || !changed.empty()) {
      presenter_->Present(next_, changed, everything);
      nextPresent_ = now + refreshInterval_;
      // What the next present will cost is judged by the last one of changes only: drawing
      // the whole window again (at the start, after a resize) is rare and costs much more.
      if (!everything) {
        presentCost_ = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - now);
      }
    }
    std::swap(shown_, next_);
    presentedOnce_ = true;
    pendingDirty_ = needsRedraw_ = false;
    shownMode_ = mode;
    shownBlink_ = blinkOn;
    shownNote_ = note;
    if (shotRequested_) {
      shotRequested_ = false;
      SaveShot();
    }
  }

  // The screen at the size the window shows it, each pixel the colour of the screen pixel
  // under its centre, into the first free kinelab-shot-NNN.png of the working directory.
  void SaveShot() {
    const ScreenLayout& layout = presenter_->Layout();
    if (layout.width <= 0 || layout.height <= 0 || shot_.width <= 0) return;
    ScreenPicture shot;
    shot.width = layout.width;
    shot.height = layout.height;
    shot.palette = shot_.palette;
    shot.indices.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
      const int sy = static_cast<int>(static_cast<long>(y) * shot_.height / shot.height);
      for (int x = 0; x < shot.width; ++x) {
        const int sx = static_cast<int>(static_cast<long>(x) * shot_.width / shot.width);
        shot.indices[static_cast<std::size_t>(y) * shot.width + x] =
            shot_.indices[static_cast<std::size_t>(sy) * shot_.width + sx];
      }
    }
    const std::string name = FirstFreeName("kinelab-shot-", ".png");
    if (!name.empty()) WriteIndexedPng(name, shot);
  }

  static void AudioCallback(void* user, Uint8* stream, int length) {
    const int64_t now = Nanoseconds(Clock::now());
    auto* tones = static_cast<ToneSequencer*>(user);
    tones->Render(reinterpret_cast<float*>(stream),
                  static_cast<std::size_t>(length) / sizeof(float), now);
  }

  // Open the sound output on the first tone; without a device the speaker is silent.
  void OpenAudio() {
    if (audioTried_) return;
    audioTried_ = true;
    WatchProcessExit();
    // The sound libraries tried on the way (ALSA above all) print pages of complaints when
    // the machine has no sound card; a missing speaker is no error for this program.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kAudioSamples;
    want.callback = &AudioCallback;
    tones_ = std::make_unique<ToneSequencer>(kAudioRate, kAudioLatencyMs);
    want.userdata = tones_.get();
    SDL_AudioSpec have{};
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
  }

  void Shutdown() {
    closing_ = true;
    if (audioDevice_ != 0) {
      SDL_CloseAudioDevice(audioDevice_);
      audioDevice_ = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    presenter_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoOk_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOk_ = false;
  }

  std::string title_;
  Clock::time_point start_;
  bool videoTried_ = false, videoOk_ = false, windowFailed_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  // What the window shows, the picture made to replace it, and the screen for F12.
  ScreenPicture shown_, next_, shot_;
  // What the status corner tells for a while (code page 437) and until when, and what it
  // showed at the last present.
  std::string note_, shownNote_;
  Clock::time_point noteUntil_{};
  bool closing_ = false;
  bool pendingDirty_ = false, needsRedraw_ = false, shotRequested_ = false;
  bool presentedOnce_ = false;
  Clock::duration refreshInterval_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kDefaultRefreshHz;
  Clock::time_point nextPresent_{};
  // Whether the program did anything but poll since its last keyboard poll, and how long
  // the last empty poll waited.
  bool active_ = true;
  int pollWaitMs_ = 0;
  // The last tone or delay on the timeline, and the time it stands at.
  Step last_ = Step::kOther;
  Clock::time_point timeline_{};
  std::chrono::nanoseconds timelineWork_{};
  // How late the thread has woken from its delays lately, and how long the last present of
  // changes took.
  std::chrono::nanoseconds wakeLateness_{};
  std::chrono::nanoseconds presentCost_{};
  // When the last call of the program's present began, and whether nothing came since.
  Clock::time_point presentStart_{};
  std::chrono::nanoseconds presentWork_{};
  bool presentedLast_ = false;
  // The pitch sounding, and whether it was stopped ahead at the end of the last delay.
  unsigned soundingHz_ = 0;
  bool stoppedAhead_ = false;
  ScreenMode shownMode_ = ScreenMode::Console;
  bool shownBlink_ = true;
  bool swallowText_ = false;
  float wheelRest_ = 0.0f;
  // Standard input, read for keys when there is no window: what has not become keys yet,
  // and whether it has ended.
  std::string terminalText_;
  bool inputEnded_ = false;
  bool audioTried_ = false;
  SDL_AudioDeviceID audioDevice_ = 0;
  std::unique_ptr<ToneSequencer> tones_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return MakeSdlBackend("kinelab");
}

std::unique_ptr<Backend> MakeSdlBackend(const std::string& windowTitle) {
  return std::make_unique<SdlBackend>(windowTitle);
}
