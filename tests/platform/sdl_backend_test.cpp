// The window backend on SDL's dummy video driver: what the window shows (read back
// through F12 screenshots), keys from window events, the delay and closing the window.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

uint32_t Rgb(int colour) {
  return PaletteRgb(colour) & 0xFFFFFF;
}

// The window backend in place of the fake; its shots go to the scratch folder.
class SdlBackendTest : public FreshProgram {
 protected:
  SdlBackendTest() : FreshProgram(Graphics::kOff) {}
  void SetUp() override {
    // No display is needed: the dummy drivers keep the window and the sound in memory.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FreshProgram::SetUp();
    SetBackend(MakeSdlBackend());
    ASSERT_TRUE(CurrentBackend().HasDisplay()) << SDL_GetError();
  }

  static Backend& B() { return CurrentBackend(); }

  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 100; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  static void PushKeyDown(SDL_Keycode key, uint16_t mods = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mods;
    SDL_PushEvent(&event);
  }

  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }

  // Press F12 and let the next present save the window's picture; read it back.
  RgbPicture Shot(ScreenMode mode, const std::string& name) {
    PushKeyDown(SDLK_F12);
    B().PumpInput(false);
    B().Present(mode);
    RgbPicture picture = ReadRgbPicture(directory_ / name);
    EXPECT_GT(picture.width, 0) << name;
    return picture;
  }

  static std::vector<int> TakeAllKeys() {
    std::vector<int> keys;
    uint8_t code = 0;
    while (TakeKey(code)) keys.push_back(code);
    return keys;
  }

  const fs::path directory_ = folder.path();
};

}  // namespace

TEST_F(SdlBackendTest, ShowsTheVisualPageLetterboxedAt4To3AndFollowsPageFlips) {
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 319, 349);
  SetFillStyle(SOLID_FILL, BLUE);
  Bar(320, 0, 639, 349);
  SetActivePage(1);
  SetFillStyle(SOLID_FILL, YELLOW);
  Bar(0, 0, 639, 349);
  SetActivePage(0);
  SetScreenMode(ScreenMode::Graphics);

  B().Present(ScreenMode::Graphics);
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr) << "the first present opens the window";
  // A wide window: the picture is 800x600 between black bars.
  SDL_SetWindowSize(window, 1000, 600);
  B().PumpInput(false);

  const RgbPicture shot = Shot(ScreenMode::Graphics, "kinelab-shot-000.png");
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  EXPECT_EQ(shot.At(5, 5), Rgb(RED));
  EXPECT_EQ(shot.At(390, 300), Rgb(RED));
  EXPECT_EQ(shot.At(410, 300), Rgb(BLUE));
  EXPECT_EQ(shot.At(795, 595), Rgb(BLUE));

  // The hidden page shows once it is made visual, with no other call than the present
  // that every poll makes.
  SetVisualPage(1);
  const RgbPicture flipped = Shot(ScreenMode::Graphics, "kinelab-shot-001.png");
  ASSERT_EQ(flipped.width, 800);
  EXPECT_EQ(flipped.At(100, 100), Rgb(YELLOW));
  EXPECT_EQ(flipped.At(700, 500), Rgb(YELLOW));
  EXPECT_TRUE(fs::exists(directory_ / "kinelab-shot-000.png")) << "the first shot is kept";
}

TEST_F(SdlBackendTest, ShowsTheConsoleWithItsText) {
  TextColor(YELLOW);
  TextBackground(BLUE);
  GotoXY(1, 1);
  Write("\xDB\xDB\xDB\xDB");  // full blocks: solid yellow cells
  B().Present(ScreenMode::Console);
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 640, 480);
  B().PumpInput(false);

  const RgbPicture shot = Shot(ScreenMode::Console, "kinelab-shot-000.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // Four cells of 8x16 at the top left: 32 pixels wide, 16 * 480/400 high.
  EXPECT_EQ(shot.At(4, 4), Rgb(YELLOW));
  EXPECT_EQ(shot.At(28, 14), Rgb(YELLOW));
  EXPECT_EQ(shot.At(320, 240), Rgb(BLACK));
}

// Sharp scaling: at a size that is no whole multiple of the screen, every edge between
// two colours is still at most one blended pixel wide (a plain linear stretch smears it
// over two), and no source column is lost.
TEST_F(SdlBackendTest, KeepsEdgesSharpAtSizesThatAreNoWholeMultiple) {
  for (int x = 0; x < 640; x += 10) {
    SetFillStyle(SOLID_FILL, WHITE);
    Bar(x, 0, x + 4, 349);
  }
  SetScreenMode(ScreenMode::Graphics);
  B().Present(ScreenMode::Graphics);
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 750);
  B().PumpInput(false);

  const RgbPicture shot = Shot(ScreenMode::Graphics, "kinelab-shot-000.png");
  ASSERT_EQ(shot.width, 1000);
  int stripes = 0, blended = 0, longestBlend = 0;
  uint32_t last = 0;
  for (int x = 0; x < shot.width; ++x) {
    const uint32_t p = shot.At(x, 375);
    if (p != 0x000000 && p != 0xFFFFFF) {
      longestBlend = std::max(longestBlend, ++blended);
    } else {
      blended = 0;
      if (p == 0xFFFFFF && last != 0xFFFFFF) ++stripes;
      last = p;
    }
  }
  EXPECT_LE(longestBlend, 1);
  EXPECT_EQ(stripes, 64) << "every white stripe shows pure white somewhere";
}

struct KeyEventsCase {
  const char* name;
  std::vector<std::pair<SDL_Keycode, uint16_t>> presses;  // each followed by its text, if any
  std::vector<const char*> texts;
  std::vector<int> expected;
};

// A key press and the text it types come as two events: each key is queued once.
TEST_F(SdlBackendTest, QueuesEachKeyOnceFromItsPressAndItsText) {
  const KeyEventsCase cases[] = {
      {"letter", {{SDLK_a, KMOD_NONE}}, {"a"}, {'a'}},
      {"accented letter", {{0xE8, KMOD_NONE}}, {"\xC3\xA8"}, {0x8A}},
      {"Alt-X", {{SDLK_x, KMOD_LALT}}, {"x"}, {0, 45}},
      {"Enter", {{SDLK_RETURN, KMOD_NONE}}, {""}, {13}},
      {"left arrow", {{SDLK_LEFT, KMOD_NONE}}, {""}, {0, 75}},
      {"F12 queues nothing", {{SDLK_F12, KMOD_NONE}}, {""}, {}},
      {"AltGr with \xC3\xA0 on an Italian keyboard", {{0xE0, KMOD_RALT}}, {"#"}, {'#'}},
      // AltGr with x on an Italian keyboard types "»", with e the euro sign, which code
      // page 437 lacks.
      {"AltGr with x", {{SDLK_x, KMOD_RALT}}, {"\xC2\xBB"}, {0xAF}},
      {"AltGr with e", {{SDLK_e, KMOD_RALT}}, {"\xE2\x82\xAC"}, {}},
      {"left Alt with \xC3\xA0", {{0xE0, KMOD_LALT}}, {"\xC3\xA0"}, {}},
  };
  for (const KeyEventsCase& c : cases) {
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      PushKeyDown(c.presses[i].first, c.presses[i].second);
      if (c.texts[i][0] != 0) PushText(c.texts[i]);
    }
    B().PumpInput(false);
    EXPECT_EQ(TakeAllKeys(), c.expected) << c.name;
  }
  // Typed text after an Alt combination is not swallowed.
  PushKeyDown(SDLK_x, KMOD_LALT);
  PushKeyDown(SDLK_b, KMOD_NONE);
  PushText("b");
  B().PumpInput(false);
  EXPECT_EQ(TakeAllKeys(), (std::vector<int>{0, 45, 'b'}));
}

// The mouse in a wide window: the picture is 800x600 between bars 100 pixels wide, so a
// window point finds its page pixel only with the bar and the scale undone.
TEST_F(SdlBackendTest, QueuesMouseEventsInPagePixels) {
  SetScreenMode(ScreenMode::Graphics);
  B().Present(ScreenMode::Graphics);
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 600);
  B().PumpInput(false);
  ClearPointerEvents();

  auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;  // the first column of the picture
  down.button.y = 0;
  push(down);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.state = SDL_BUTTON_LMASK;
  motion.motion.x = 899;  // the last column and row of the picture
  motion.motion.y = 599;
  push(motion);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_RIGHT;
  up.button.x = 50;  // in the left bar
  up.button.y = 300;
  push(up);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.mouseX = 500;
  wheel.wheel.mouseY = 300;
  push(wheel);
  // A flipped wheel (natural scrolling) turned away from the user, in two half steps.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.y = 0;
  wheel.wheel.preciseY = 0.5f;
  push(wheel);
  push(wheel);
  B().PumpInput(false);

  std::vector<PointerEvent> events;
  PointerEvent e;
  while (TakePointerEvent(e)) events.push_back(e);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, PointerEvent::kButtonDown);
  EXPECT_EQ(events[0].button, kLeftButton);
  EXPECT_EQ(events[0].x, 0);
  EXPECT_EQ(events[0].y, 0);
  EXPECT_EQ(events[1].kind, PointerEvent::kMotion);
  EXPECT_TRUE(events[1].leftHeld);
  EXPECT_EQ(events[1].x, 639);
  EXPECT_EQ(events[1].y, 349);
  EXPECT_EQ(events[2].kind, PointerEvent::kButtonUp);
  EXPECT_EQ(events[2].button, kRightButton);
  EXPECT_EQ(events[2].x, -40) << "outside the picture, not clamped";
  EXPECT_EQ(events[2].y, 175);
  EXPECT_EQ(events[3].kind, PointerEvent::kWheel);
  EXPECT_EQ(events[3].wheel, 1);
  EXPECT_EQ(events[3].x, 320);
  EXPECT_EQ(events[3].y, 175);
  EXPECT_EQ(events[4].kind, PointerEvent::kWheel);
  EXPECT_EQ(events[4].wheel, -1);

  // The text console has no page to point at.
  SetScreenMode(ScreenMode::Console);
  push(down);
  B().PumpInput(false);
  EXPECT_EQ(PointerEventsWaiting(), 0);
}

TEST_F(SdlBackendTest, ReadKeyWaitsForAWindowKey) {
  PushKeyDown(SDLK_ESCAPE);
  EXPECT_EQ(ReadKey(), 27);
  PushKeyDown(SDLK_DOWN);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 80);
}

TEST_F(SdlBackendTest, DelayLetsTheTimePassAndKeepsKeysTypedMeanwhile) {
  const uint64_t before = B().NowMs();
  PushKeyDown(SDLK_F1);
  B().Delay(30);
  EXPECT_GE(B().NowMs() - before, 30u);
  EXPECT_EQ(TakeAllKeys(), (std::vector<int>{0, 59}));
}

// Closing the window ends the program with code 0 and the farewell line the program set;
// a program that set none (the intro) ends without a word.
TEST_F(SdlBackendTest, ClosingTheWindowEndsWithCodeZeroAndTheProgramsFarewell) {
  // The child is forked right here, so that it writes where this test reads.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const std::string farewell : {"      Goodbye....", ""}) {
    SCOPED_TRACE("farewell \"" + farewell + "\"");
    const fs::path out = directory_ / "stdout.txt";
    SetCloseFarewell(farewell);
    EXPECT_EXIT(
        {
          if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::_Exit(9);
          SetScreenMode(ScreenMode::Graphics);
          B().Present(ScreenMode::Graphics);
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          B().PumpInput(false);
          std::_Exit(8);  // not reached: closing ends the program
        },
        ::testing::ExitedWithCode(0), "");
    SetCloseFarewell("");
    const std::string text = ReadFile(out);
    if (farewell.empty()) {
      EXPECT_EQ(text.find("Goodbye"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(farewell + "\n"), std::string::npos) << text;
    }
  }
}

// Where no window system is reachable SDL would fall back to a driver that shows nothing:
// that too is no display, while the same driver asked for by name is used.
TEST(SdlBackendNoDisplayTest, ADriverThatShowsNothingIsADisplayOnlyWhenAskedFor) {
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  SetBackend(MakeSdlBackend());
  if (CurrentBackend().HasDisplay()) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_TRUE(driver != "offscreen" && driver != "dummy" && driver != "evdev") << driver;
  }
  SetBackend(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SetBackend(MakeSdlBackend());
  EXPECT_TRUE(CurrentBackend().HasDisplay());
  SetBackend(nullptr);
  unsetenv("SDL_VIDEODRIVER");
  if (display != nullptr) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// Without a window system the backend says so, the graphics screen is not found, and
// nothing waits for a window that cannot open.
TEST(SdlBackendNoDisplayTest, ReportsNoDisplayAndOpensNoWindow) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  ResetGraphicsForTests();
  ClearKeys();
  SetBackend(MakeSdlBackend());
  EXPECT_FALSE(CurrentBackend().HasDisplay());
  int driver = DETECT, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, grNotDetected);
  CurrentBackend().Present(ScreenMode::Console);
  CurrentBackend().PumpInput(false);
  CurrentBackend().Delay(1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(KeysWaiting(), 0);
  SetBackend(nullptr);
  unsetenv("SDL_VIDEODRIVER");
}
