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
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/runtime.h"
#include "platform/screen_picture.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_layout.h"
#include "platform/sdl/square_wave.h"

namespace {

// Never present more often than a display refreshes: polling the keyboard in a loop then
// costs almost nothing, and an animation shows every frame a 60 Hz screen can show.
constexpr uint64_t kMinPresentIntervalMs = 16;
// Half period of the console's blinking (cursor and blinking characters), as on the PC.
constexpr uint64_t kBlinkHalfPeriodMs = 267;
// How long a blocking read sleeps between looks at the screen when nothing happens.
constexpr int kIdleWaitMs = 50;
constexpr int kAudioRate = 48000;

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

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(std::string title)
      : title_(std::move(title)), start_(std::chrono::steady_clock::now()) {}
  ~SdlBackend() override {
    // Halt has shut down already; a process ending any other way leaves it to the system.
    if (!processExiting) {
      Shutdown();
    } else if (audioDevice_ != 0) {
      // The sound thread may still run until the process is gone: keep its generator.
      static_cast<void>(wave_.release());
    }
  }

  bool HasDisplay() override { return InitVideo(); }

  void Present(ScreenMode mode) override {
    if (closing_) return;
    if (!EnsureWindow()) {
      TakeScreenDirty();
      return;
    }
    UpdateScreen(mode);
  }

  void PumpInput(bool blocking) override {
    if (closing_) return;
    // Without a display or a window no key comes from a keyboard: the console reads the
    // terminal instead.
    if (!InitVideo() || (blocking && !EnsureWindow())) {
      ReadTerminal(blocking);
      return;
    }
    HandlePendingEvents();
    if (!blocking) return;
    while (KeysWaiting() == 0) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, WaitTimeoutMs()) != 0) {
        HandleEvent(event);
        HandlePendingEvents();
      }
      UpdateScreen(CurrentScreenMode());
    }
  }

  uint64_t NowMs() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }

  void Delay(unsigned ms) override {
    const uint64_t deadline = NowMs() + ms;
    for (;;) {
      if (videoOk_ && !closing_) {
        HandlePendingEvents();
        UpdateScreen(CurrentScreenMode());
      }
      const uint64_t now = NowMs();
      if (now >= deadline) break;
      const uint64_t step = std::min<uint64_t>(deadline - now, videoOk_ ? 4 : deadline - now);
      std::this_thread::sleep_for(std::chrono::milliseconds(step));
    }
  }

  void Tone(unsigned hz) override {
    if (hz > 0) OpenAudio();
    if (audioDevice_ == 0) return;
    SDL_LockAudioDevice(audioDevice_);
    wave_->SetFrequency(hz);
    SDL_UnlockAudioDevice(audioDevice_);
  }

  // The console mirrors its lines to standard output itself.
  void ConsoleLine(const std::string&) override {}

  void Exit(int) override { Shutdown(); }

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
    // No vertical sync: a present that waited for the next refresh would make every
    // keyboard poll of a drawing loop wait too; the interval limit paces presents instead.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      windowFailed_ = true;
      return false;
    }
    SDL_StartTextInput();
    needsRedraw_ = true;
    return true;
  }

  // Keys from standard input, waiting a moment for them when blocking. When the input has
  // ended, no key can ever come: a read that waits for one ends the program with a message
  // instead of waiting for ever.
  void ReadTerminal(bool blocking) {
    if (!inputEnded_) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (poll(&input, 1, blocking ? kIdleWaitMs : 0) <= 0) return;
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

  int WaitTimeoutMs() {
    if (pendingDirty_ || needsRedraw_) return static_cast<int>(kMinPresentIntervalMs);
    return kIdleWaitMs;
  }

  void HandlePendingEvents() {
    SDL_Event event;
    while (!closing_ && SDL_PollEvent(&event) != 0) HandleEvent(event);
  }

  void HandleEvent(const SDL_Event& event) {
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
        DropTextures();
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
    if (renderer_ == nullptr ||
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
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
    }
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

  // Present when something changed and the last present is at least one refresh ago.
  void UpdateScreen(ScreenMode mode) {
    if (closing_ || window_ == nullptr) return;
    if (TakeScreenDirty()) pendingDirty_ = true;
    if (mode != shownMode_) pendingDirty_ = true;
    const uint64_t now = NowMs();
    const bool blinkOn = (now / kBlinkHalfPeriodMs) % 2 == 0;
    if (mode == ScreenMode::Console && blinkOn != shownBlink_) pendingDirty_ = true;
    if (!pendingDirty_ && !needsRedraw_ && !shotRequested_) return;
    if (presentedOnce_ && now - lastPresentMs_ < kMinPresentIntervalMs && !shotRequested_) return;
    Render(mode, blinkOn);
    presentedOnce_ = true;
    lastPresentMs_ = now;
    pendingDirty_ = needsRedraw_ = false;
    shownMode_ = mode;
    shownBlink_ = blinkOn;
  }

  void Render(ScreenMode mode, bool blinkOn) {
    CurrentPicture(mode, blinkOn, shown_);
    const int sourceWidth = shown_.width, sourceHeight = shown_.height;
    pixels_.resize(shown_.indices.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] = shown_.palette[shown_.indices[i] & 15];
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    ScreenLayout layout = ComputeScreenLayout(outputWidth, outputHeight, sourceWidth, sourceHeight);
    // Some renderers take only small textures: enlarge less rather than not at all.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      if (info.max_texture_width > 0) {
        layout.prescaleX = std::clamp(info.max_texture_width / sourceWidth, 1, layout.prescaleX);
      }
      if (info.max_texture_height > 0) {
        layout.prescaleY = std::clamp(info.max_texture_height / sourceHeight, 1, layout.prescaleY);
      }
    }

    if (!EnsureTexture(source_, sourceWidth, sourceHeight, SDL_TEXTUREACCESS_STREAMING,
                       SDL_ScaleModeNearest)) {
      return;
    }
    SDL_UpdateTexture(source_.texture, nullptr, pixels_.data(),
                      sourceWidth * static_cast<int>(sizeof(uint32_t)));

    SDL_Texture* shown = source_.texture;
    const bool prescaled =
        SDL_RenderTargetSupported(renderer_) &&
        EnsureTexture(prescaled_, sourceWidth * layout.prescaleX, sourceHeight * layout.prescaleY,
                      SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
        SDL_SetRenderTarget(renderer_, prescaled_.texture) == 0;
    if (prescaled) {
      // Nearest-neighbour enlargement by whole factors on the renderer, then one linear
      // step to the picture size: sharp pixels without uneven widths.
      SDL_RenderCopy(renderer_, source_.texture, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = prescaled_.texture;
    } else {
      SDL_SetTextureScaleMode(source_.texture, SDL_ScaleModeLinear);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture{layout.x, layout.y, layout.width, layout.height};
    SDL_RenderCopy(renderer_, shown, nullptr, &picture);
    if (shotRequested_) {
      shotRequested_ = false;
      SaveShot(layout);
    }
    SDL_RenderPresent(renderer_);
  }

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  bool EnsureTexture(Texture& t, int width, int height, int access, SDL_ScaleMode scale) {
    if (t.texture != nullptr && t.width == width && t.height == height) return true;
    if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, width, height);
    t.width = width;
    t.height = height;
    if (t.texture == nullptr) return false;
    SDL_SetTextureScaleMode(t.texture, scale);
    return true;
  }

  void DropTextures() {
    for (Texture* t : {&source_, &prescaled_}) {
      if (t->texture != nullptr) SDL_DestroyTexture(t->texture);
      *t = Texture{};
    }
  }

  // The screen at the size the window shows it, each pixel the colour of the screen pixel
  // under its centre, into the first free kinelab-shot-NNN.png of the working directory.
  void SaveShot(const ScreenLayout& layout) {
    if (layout.width <= 0 || layout.height <= 0 || shown_.width <= 0) return;
    ScreenPicture shot;
    shot.width = layout.width;
    shot.height = layout.height;
    shot.palette = shown_.palette;
    shot.indices.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
      const int sy = static_cast<int>(static_cast<long>(y) * shown_.height / shot.height);
      for (int x = 0; x < shot.width; ++x) {
        const int sx = static_cast<int>(static_cast<long>(x) * shown_.width / shot.width);
        shot.indices[static_cast<std::size_t>(y) * shot.width + x] =
            shown_.indices[static_cast<std::size_t>(sy) * shown_.width + sx];
      }
    }
    for (int n = 0; n < 1000; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "kinelab-shot-%03d.png", n);
      std::error_code error;
      if (std::filesystem::exists(name, error) || error) continue;
      WriteIndexedPng(name, shot);
      return;
    }
  }

  static void AudioCallback(void* user, Uint8* stream, int length) {
    auto* wave = static_cast<SquareWave*>(user);
    wave->Render(reinterpret_cast<float*>(stream),
                 static_cast<std::size_t>(length) / sizeof(float));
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
    wave_ = std::make_unique<SquareWave>(kAudioRate);
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms: a 40 ms beep keeps its length
    want.callback = &AudioCallback;
    want.userdata = wave_.get();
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
    DropTextures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoOk_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOk_ = false;
  }

  std::string title_;
  std::chrono::steady_clock::time_point start_;
  bool videoTried_ = false, videoOk_ = false, windowFailed_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Texture source_, prescaled_;
  // What the window shows, as indices and in RGB.
  ScreenPicture shown_;
  std::vector<uint32_t> pixels_;
  bool closing_ = false;
  bool pendingDirty_ = false, needsRedraw_ = false, shotRequested_ = false;
  bool presentedOnce_ = false;
  uint64_t lastPresentMs_ = 0;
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
  std::unique_ptr<SquareWave> wave_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return MakeSdlBackend("kinelab");
}

std::unique_ptr<Backend> MakeSdlBackend(const std::string& windowTitle) {
  return std::make_unique<SdlBackend>(windowTitle);
}
