// The window backend on SDL's dummy video driver: what the window shows (read back from its
// surface, for each way of presenting), that only what changed is drawn and no more often
// than the display refreshes, F12 screenshots, keys from window events, waiting that costs
// nothing, the delay and closing the window.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/shared/screen_layout.h"
#include "support/fresh_program.h"
#include "support/gif.h"
#include "support/sound.h"
#include "support/svg.h"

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

  // Press F12 and let the next present save the screen at the window's picture size; read
  // it back.
  RgbPicture Shot(ScreenMode mode, const std::string& name) {
    PushKeyDown(SDLK_F12);
    B().PumpInput(false);
    B().Present(mode);
    RgbPicture picture = ReadRgbPicture(directory_ / name);
    EXPECT_GT(picture.width, 0) << name;
    return picture;
  }

  // Let a present fall due and happen: a refresh later, the window shows the screen.
  static void Show() { B().Delay(40); }

  // Open the window on the first present at the given size.
  static SDL_Window* OpenWindow(ScreenMode mode, int width, int height) {
    B().Present(mode);
    SDL_Window* window = Window();
    if (window != nullptr) SDL_SetWindowSize(window, width, height);
    B().PumpInput(false);
    Show();
    return window;
  }

  // What the window shows: its whole surface, or the centred 4:3 picture in it.
  static RgbPicture WindowPixels() {
    RgbPicture picture;
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    if (surface == nullptr) return picture;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (rgb == nullptr) return picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
    for (int y = 0; y < rgb->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch);
      for (int x = 0; x < rgb->w; ++x)
        picture.rgb[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(rgb);
    return picture;
  }
  static RgbPicture WindowPicture(int sourceWidth = kScreenWidth,
                                  int sourceHeight = kScreenHeight) {
    const RgbPicture whole = WindowPixels();
    const ScreenLayout layout =
        ComputeScreenLayout(whole.width, whole.height, sourceWidth, sourceHeight);
    RgbPicture picture;
    picture.width = layout.width;
    picture.height = layout.height;
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x)
        picture.rgb.push_back(whole.At(layout.x + x, layout.y + y));
    }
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

// Each way the window can present, as the program picks it or as asked for by name.
struct PathCase {
  const char* name;
  const char* renderDriver;  // SDL_RENDER_DRIVER, none when null
  const char* scaling;       // KINELAB_SCALING, none when null
  const char* report;        // what the window says it uses
};

void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

class SdlPresentTest : public SdlBackendTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  void SetUp() override {
    const PathCase& c = GetParam();
    if (c.renderDriver != nullptr) setenv("SDL_RENDER_DRIVER", c.renderDriver, 1);
    if (c.scaling != nullptr) setenv("KINELAB_SCALING", c.scaling, 1);
    setenv("KINELAB_WINDOW_REPORT", "1", 1);
    SdlBackendTest::SetUp();
  }
  void TearDown() override {
    SdlBackendTest::TearDown();
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("KINELAB_SCALING");
    unsetenv("KINELAB_WINDOW_REPORT");
  }
};

TEST_P(SdlPresentTest, UsesTheWayItIsAskedForOrPicksTheCheapest) {
  ::testing::internal::CaptureStderr();
  B().Present(ScreenMode::Console);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(GetParam().report), std::string::npos) << report;
}

TEST_P(SdlPresentTest, ShowsTheVisualPageLetterboxedAt4To3AndFollowsPageFlips) {
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 319, 349);
  SetFillStyle(SOLID_FILL, BLUE);
  Bar(320, 0, 639, 349);
  SetActivePage(1);
  SetFillStyle(SOLID_FILL, YELLOW);
  Bar(0, 0, 639, 349);
  SetActivePage(0);
  SetScreenMode(ScreenMode::Graphics);
  // A wide window: the picture is 800x600 between black bars.
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 1000, 600), nullptr);

  const RgbPicture window = WindowPixels();
  ASSERT_EQ(window.width, 1000);
  EXPECT_EQ(window.At(50, 300), Rgb(BLACK));
  EXPECT_EQ(window.At(950, 300), Rgb(BLACK));
  EXPECT_EQ(window.At(105, 5), Rgb(RED));
  EXPECT_EQ(window.At(490, 300), Rgb(RED));
  EXPECT_EQ(window.At(510, 300), Rgb(BLUE));
  EXPECT_EQ(window.At(895, 595), Rgb(BLUE));

  // The hidden page shows once it is made visual, with no other call than the present
  // that every poll and delay makes.
  SetVisualPage(1);
  Show();
  const RgbPicture flipped = WindowPicture();
  EXPECT_EQ(flipped.At(100, 100), Rgb(YELLOW));
  EXPECT_EQ(flipped.At(700, 500), Rgb(YELLOW));
}

TEST_P(SdlPresentTest, ShowsTheConsoleWithItsText) {
  TextColor(YELLOW);
  TextBackground(BLUE);
  GotoXY(1, 1);
  Write("\xDB\xDB\xDB\xDB");  // full blocks: solid yellow cells
  ASSERT_NE(OpenWindow(ScreenMode::Console, 640, 480), nullptr);
  const RgbPicture picture = WindowPicture(640, 400);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  // Four cells of 8x16 at the top left: 32 pixels wide, 16 * 480/400 high.
  EXPECT_EQ(picture.At(4, 4), Rgb(YELLOW));
  EXPECT_EQ(picture.At(28, 14), Rgb(YELLOW));
  EXPECT_EQ(picture.At(320, 240), Rgb(BLACK));
}

// Sharp scaling: at a size that is no whole multiple of the screen, every edge between
// two colours is still at most one blended pixel wide (a plain linear stretch smears it
// over two), and no source column is lost.
TEST_P(SdlPresentTest, KeepsEdgesSharpAtSizesThatAreNoWholeMultiple) {
  for (int x = 0; x < 640; x += 10) {
    SetFillStyle(SOLID_FILL, WHITE);
    Bar(x, 0, x + 4, 349);
  }
  SetScreenMode(ScreenMode::Graphics);
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 1000, 750), nullptr);
  const RgbPicture picture = WindowPicture();
  ASSERT_EQ(picture.width, 1000);
  int stripes = 0, blended = 0, longestBlend = 0;
  uint32_t last = 0;
  for (int x = 0; x < picture.width; ++x) {
    const uint32_t p = picture.At(x, 375);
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

// Drawn bit by bit, each bit presented as what changed, the window ends as a whole redraw
// of the same screen shows it.
TEST_P(SdlPresentTest, ShowsWhatChangedBitByBitAsAWholeRedrawWould) {
  SetScreenMode(ScreenMode::Graphics);
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 1120, 840), nullptr);
  for (int i = 0; i < 12; ++i) {
    SetColor(1 + i % 15);
    Line(20 * i, 7 * i, 639 - 31 * i, 349 - 5 * i);
    Circle(50 + 45 * i, 175, 3 + 2 * i);
    PutPixel(639 - i, i, YELLOW);
    Show();
  }
  const RgbPicture bitByBit = WindowPixels();
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(Window());
  SDL_PushEvent(&exposed);
  B().PumpInput(false);
  Show();
  const RgbPicture whole = WindowPixels();
  ASSERT_EQ(bitByBit.width, whole.width);
  for (std::size_t i = 0; i < whole.rgb.size(); ++i) {
    ASSERT_EQ(bitByBit.rgb[i], whole.rgb[i])
        << "window pixel " << i % whole.width << "," << i / whole.width;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SdlPresentTest,
    ::testing::Values(
        // The dummy display's only renderer draws on the processor: the window surface.
        PathCase{"PickedByItself", nullptr, nullptr, "window surface"},
        PathCase{"SoftwareRenderer", "software", nullptr, "renderer, scaled on the processor"},
        PathCase{"SoftwareRendererScalingItself", "software", "gpu",
                 "renderer, scaled on the renderer"}),
    [](const auto& info) { return std::string(info.param.name); });

// On the window surface only what changed is drawn again, at most once a display refresh,
// and nothing at all while nothing changes: a mark painted into the window stays wherever
// the screen did not change since.
TEST_F(SdlBackendTest, DrawsOnlyWhatChangedAtMostOnceARefreshAndNothingWhenNothingChanges) {
  SetScreenMode(ScreenMode::Graphics);
  SDL_Window* window = OpenWindow(ScreenMode::Graphics, 1120, 840);
  ASSERT_NE(window, nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  const ScreenLayout layout = ComputeScreenLayout(surface->w, surface->h, 640, 350);
  const uint32_t mark = 0xFF00FF;
  // The window pixel at the centre of a screen pixel.
  auto shown = [&](int x, int y) {
    const int wx = layout.x + (2 * x + 1) * layout.width / (2 * 640);
    const int wy = layout.y + (2 * y + 1) * layout.height / (2 * 350);
    return static_cast<const uint32_t*>(surface->pixels)[wy * surface->pitch / 4 + wx] & 0xFFFFFF;
  };
  // A spot of three by three screen pixels, so that its centre is drawn unblended.
  auto spot = [](int x, int y) {
    SetFillStyle(SOLID_FILL, WHITE);
    Bar(x - 1, y - 1, x + 1, y + 1);
  };

  SDL_FillRect(surface, nullptr, mark);
  for (int i = 0; i < 5; ++i) {
    B().Present(ScreenMode::Graphics);
    Show();
  }
  EXPECT_EQ(shown(320, 175), mark) << "nothing changed, nothing drawn";

  spot(100, 100);
  Show();
  EXPECT_EQ(shown(100, 100), 0xFFFFFFu) << "the change is drawn";
  EXPECT_EQ(shown(320, 175), mark) << "the rest is not drawn again";

  // Two changes within one refresh: the second waits for the next one.
  spot(300, 300);
  B().Present(ScreenMode::Graphics);
  ASSERT_EQ(shown(300, 300), 0xFFFFFFu);
  spot(400, 50);
  B().Present(ScreenMode::Graphics);
  EXPECT_EQ(shown(400, 50), mark) << "presented twice within a refresh";
  Show();
  EXPECT_EQ(shown(400, 50), 0xFFFFFFu) << "the second change is shown a refresh later";
  EXPECT_EQ(shown(320, 175), mark);
}

// F12 saves the screen at the size the window shows it, in the screen's own colours: each
// pixel is the screen pixel under it, none blended.
TEST_F(SdlBackendTest, F12SavesTheScreenAtThePictureSizeInItsOwnColours) {
  for (int x = 0; x < 640; x += 10) {
    SetFillStyle(SOLID_FILL, x % 20 ? LIGHTRED : CYAN);
    Bar(x, 0, x + 4, 349);
  }
  SetScreenMode(ScreenMode::Graphics);
  SDL_Window* window = OpenWindow(ScreenMode::Graphics, 1000, 600);
  ASSERT_NE(window, nullptr);
  const RgbPicture shot = Shot(ScreenMode::Graphics, "kinelab-shot-000.png");
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  const Page& page = PageData(0);
  for (int y = 0; y < shot.height; y += 3) {
    for (int x = 0; x < shot.width; ++x) {
      const int colour = page[static_cast<std::size_t>(y * 350 / 600) * 640 + x * 640 / 800];
      ASSERT_EQ(shot.At(x, y), Rgb(colour)) << x << "," << y;
    }
  }
  // A second shot goes to the next free name.
  SetVisualPage(1);
  Show();
  const RgbPicture flipped = Shot(ScreenMode::Graphics, "kinelab-shot-001.png");
  EXPECT_EQ(flipped.At(400, 300), Rgb(BLACK));
  EXPECT_TRUE(fs::exists(directory_ / "kinelab-shot-000.png")) << "the first shot is kept";
}

// Pixels of the window picture's bottom-right corner, where the window tells its own state,
// that show a colour (a light red or yellow drawn over black, blended by the scaling).
int CornerPixelsOf(const RgbPicture& picture, uint32_t colour) {
  int count = 0;
  for (int y = picture.height - picture.height / 10; y < picture.height; ++y) {
    for (int x = picture.width / 2; x < picture.width; ++x) {
      const uint32_t p = picture.At(x, y);
      const auto near = [](uint32_t a, uint32_t b, int shift) {
        return std::abs(static_cast<int>((a >> shift) & 255) -
                        static_cast<int>((b >> shift) & 255)) < 40;
      };
      count += near(p, colour, 16) && near(p, colour, 8) && near(p, colour, 0);
    }
  }
  return count;
}

// Shift+F12 records what the window shows into kinelab-anim-NNN.gif until it is pressed
// again, with a red REC in the window's corner that neither the GIF nor an F12 shot holds;
// the corner then tells that the file was saved, for a while. Shift+F11 writes the picture
// as kinelab-fig-NNN.svg.
TEST_F(SdlBackendTest, ShiftF12RecordsAGifAndShiftF11SavesAFigure) {
  SetScreenMode(ScreenMode::Graphics);
  SetColor(WHITE);
  Line(0, 0, 639, 349);
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 800, 600), nullptr);
  const uint32_t red = Rgb(LIGHTRED), yellow = Rgb(YELLOW);
  EXPECT_EQ(CornerPixelsOf(WindowPicture(), red), 0);

  PushKeyDown(SDLK_F12, KMOD_LSHIFT);
  B().PumpInput(false);
  Show();
  EXPECT_GT(CornerPixelsOf(WindowPicture(), red), 20) << "REC in the corner";
  const RgbPicture shot = Shot(ScreenMode::Graphics, "kinelab-shot-000.png");
  EXPECT_EQ(CornerPixelsOf(shot, red), 0) << "the shot is the screen without the corner";
  // The program's delays present the screen, and the recording sees it there.
  for (int i = 1; i <= 3; ++i) {
    SetFillStyle(SOLID_FILL, i + 1);
    Bar(20 * i, 20, 20 * i + 15, 100);
    Delay(40);
  }
  PushKeyDown(SDLK_F12, KMOD_RSHIFT);
  B().PumpInput(false);
  Show();
  const DecodedGif gif = ReadGif(directory_ / "kinelab-anim-000.gif");
  ASSERT_EQ(gif.error, "");
  ASSERT_GE(gif.frames.size(), 4u);
  const Picture& last = gif.frames.back().picture;
  EXPECT_EQ(last.At(20 * 3 + 5, 50), 4) << "the last bar";
  EXPECT_EQ(CountColour(last, {320, 430, 639, 479}, LIGHTRED), 0) << "REC is not recorded";
  EXPECT_EQ(CornerPixelsOf(WindowPicture(), red), 0);
  EXPECT_GT(CornerPixelsOf(WindowPicture(), yellow), 20) << "the corner tells the file saved";

  PushKeyDown(SDLK_F11, KMOD_LSHIFT);
  B().PumpInput(false);
  Show();
  const std::string svg = ReadFile(directory_ / "kinelab-fig-000.svg");
  EXPECT_EQ(CountElements(svg, "line"), 1);
  EXPECT_EQ(CountElements(svg, "rect"), 1 + 3);
  B().Delay(3100);
  Show();
  EXPECT_EQ(CornerPixelsOf(WindowPicture(), yellow), 0) << "the note goes after a while";
}

// A recording still running when the program ends is written all the same.
TEST_F(SdlBackendTest, ARecordingRunningAtTheEndIsWritten) {
  SetScreenMode(ScreenMode::Graphics);
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 640, 480), nullptr);
  PushKeyDown(SDLK_F12, KMOD_LSHIFT);
  B().PumpInput(false);
  Delay(40);
  SetColor(YELLOW);
  Line(0, 0, 639, 349);
  Delay(40);
  B().Exit(0);
  const DecodedGif gif = ReadGif(directory_ / "kinelab-anim-000.gif");
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.frames.size(), 2u);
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
  ASSERT_NE(OpenWindow(ScreenMode::Graphics, 1000, 600), nullptr);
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

// A loop that does nothing but poll the keyboard sleeps at its polls instead of spinning,
// and still sees a key at once; a loop that waits between its polls is not slowed down by
// them.
TEST_F(SdlBackendTest, PollingForAKeyCostsNextToNothingAndAPacedLoopKeepsItsPace) {
  using namespace std::chrono;
  SetScreenMode(ScreenMode::Graphics);
  B().Present(ScreenMode::Graphics);
  ASSERT_NE(Window(), nullptr);
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  // A key typed 300 ms into the loop, from another thread as a window system delivers it.
  const auto start = steady_clock::now();
  std::thread typist([] {
    std::this_thread::sleep_for(milliseconds(300));
    PushKeyDown(SDLK_ESCAPE);
  });
  const double cpuStart = cpuMs();
  long polls = 0;
  while (!KeyPressed()) ++polls;
  const double used = cpuMs() - cpuStart;
  const auto waited = duration_cast<milliseconds>(steady_clock::now() - start).count();
  typist.join();
  EXPECT_EQ(ReadKey(), kKeyEsc);
  // Spinning would use the whole 300 ms, sleeping at the polls leaves a few.
  EXPECT_LT(used, 15.0) << polls << " polls";
  EXPECT_GE(waited, 300);
  // Seen within a refresh or so (the waits do not grow past one), even on a busy machine.
  EXPECT_LT(waited, 300 + 150);

  // Two milliseconds of delay and a poll, a hundred times: the polls come after the program
  // waited, and return at once (sleeping a millisecond each would be 100 ms).
  steady_clock::duration inPolls{};
  for (int i = 0; i < 100; ++i) {
    Delay(2);
    const auto poll = steady_clock::now();
    EXPECT_FALSE(KeyPressed());
    inPolls += steady_clock::now() - poll;
  }
  EXPECT_LT(duration_cast<milliseconds>(inPolls).count(), 30);
}

// The delay lasts what it is asked for, never less, and not a millisecond more when the
// machine lets it (the shortest of a few), whether or not the window is presented meanwhile:
// a tone is as long as the delay between its start and its stop.
TEST_F(SdlBackendTest, DelayLastsWhatItIsAskedFor) {
  using namespace std::chrono;
  SetScreenMode(ScreenMode::Graphics);
  B().Present(ScreenMode::Graphics);
  ASSERT_NE(Window(), nullptr);
  for (const unsigned ms : {1u, 6u, 12u, 23u}) {
    std::vector<double> lasted;
    for (int i = 0; i < 9; ++i) {
      SetColor(i % 15 + 1);
      Line(0, i, 639, 349 - i);  // something to present during the delay
      const auto start = steady_clock::now();
      Delay(ms);
      lasted.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
    }
    std::sort(lasted.begin(), lasted.end());
    EXPECT_GE(lasted.front(), ms) << "never shorter";
    EXPECT_LT(lasted.front(), ms + 1.0) << "a " << ms << " ms delay";
  }
}

// Through a sound card that writes what it plays into a file: a tone lasts the delays the
// program waits between its start and its stop, and a tone the program leaves sounding past a
// delay sounds on without a break.
TEST_F(SdlBackendTest, ATonePlaysForTheDelaysBetweenItsStartAndItsStop) {
  const fs::path file = directory_ / "sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Beep(440, 30);  // start, delay, stop
  Delay(50);
  Sound(440);  // two delays, the tone sounding on between them
  Delay(20);
  Delay(20);
  NoSound();
  Delay(50);
  Sound(440);  // a delay, a look at the keyboard and another delay before the stop
  Delay(25);
  EXPECT_FALSE(KeyPressed());
  Delay(15);
  NoSound();
  Delay(50);
  SetBackend(nullptr);  // the device is closed and the file complete
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  const std::vector<SoundHeard> sounds = SoundsIn(samples, 48000);
  ASSERT_EQ(sounds.size(), 3u);
  // A tone sounds until its fade out ends, 4 ms after its stop. The beep lasts its delay
  // exactly; the others at least both their delays (a late wake-up between two delays
  // lengthens them as it lengthens the program's own wait).
  const auto ms = [&](std::size_t i) { return sounds[i].Samples() / 48.0 - 4.0; };
  EXPECT_NEAR(ms(0), 30, 1.0);
  EXPECT_GE(ms(1), 39.0) << "sounding on through the second delay";
  EXPECT_GE(ms(2), 39.0) << "sounding on after the look at the keyboard";
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(sounds[i].hz, 440, 40) << "tone " << i;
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
