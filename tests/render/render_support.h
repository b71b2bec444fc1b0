// Shared fixture of the drawing tests: a fresh screen, the built-in fonts, the settings of
// a new session and a scripted backend whose clock only moves when the program waits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/model.h"
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "render/view.h"

namespace render_test {

// Program time moves only by Delay, so a loop paced at n ms per step has run exactly
// elapsed / n steps. Esc can be queued once the clock reaches a chosen time, and a
// blocking read can be answered by a callback.
class ScriptBackend : public Backend {
 public:
  bool HasDisplay() override { return true; }
  void Present(ScreenMode) override {
    ++presents;
    if (onPresent) onPresent();
  }
  void PumpInput(bool blocking) override {
    if (!escQueued && now >= escAtMs) {
      escQueued = true;
      PushKey(27);
      return;
    }
    if (blocking) {
      if (onBlockingRead) onBlockingRead();
      PushKey(blockingKey);
    }
  }
  uint64_t NowMs() override { return now; }
  void Delay(unsigned ms) override { now += ms; }
  void Tone(unsigned) override {}
  void ConsoleLine(const std::string&) override {}
  void Exit(int) override {}

  uint64_t now = 0;
  uint64_t escAtMs = UINT64_MAX;
  bool escQueued = false;
  uint8_t blockingKey = ' ';
  long presents = 0;
  std::function<void()> onPresent;
  std::function<void()> onBlockingRead;
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsForTests();
    RegisterBGIdriver(BuiltInDriverImage());
    for (int font = 1; font <= 4; ++font) {
      if (const uint8_t* image = BuiltInFontImage(font)) RegisterBGIfont(image);
    }
    int driver = VGA, mode = VGAMED;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    auto script = std::make_unique<ScriptBackend>();
    backend = script.get();
    SetBackend(std::move(script));
    while (KeysWaiting() > 0) ReadKeyForTests();
  }

  static void ReadKeyForTests();
  // The settings with that view and scale; the rest as settings holds them.
  ViewSettings View(ViewMode mode, int scale) const {
    ViewSettings view = settings;
    view.mode = mode;
    view.scale = scale;
    return view;
  }
  // The same with that body origin.
  ViewSettings View(ViewMode mode, int scale, const Vec3& bodyOrigin) const {
    ViewSettings view = View(mode, scale);
    view.bodyOrigin = bodyOrigin;
    return view;
  }

  ScriptBackend* backend = nullptr;
  // What a new session would draw with; a test changes what it needs.
  ViewSettings settings = ViewSettingsOf(Session{});
  // The vertex counter of the solids a test builds.
  int16_t nextVertexId = 0;
};

// Number of pixels of a colour in the absolute rectangle of a page.
int CountColour(int page, int x1, int y1, int x2, int y2, int colour);
// Number of pixels that are not black in the absolute rectangle of a page.
int CountInk(int page, int x1, int y1, int x2, int y2);
// A copy of a page as it is now.
Page Snapshot(int page);
// The first pixel of the rectangle where two pages differ, as "(x, y): a != b", or "".
std::string FirstDifference(const Page& a, const Page& b, int x1, int y1, int x2, int y2);
// What a text looks like on an empty page: drawn on a scratch page with the given style,
// colour and viewport top, then read back (the active page and settings are kept).
Page TextAlone(int font, int size, int horiz, int vert, int colour, int viewportTop, int x, int y,
               const std::string& text);

// A motion whose six laws are all "At+B" with the given A (B = 0).
Motion LinearMotion(double vx, double vy, double vz, double precession, double nutation,
                    double rotation);

}  // namespace render_test

namespace render_test {

// A cube of the given edge centred on the body origin: 8 vertices, 12 edges each listed once.
Solid MakeCube(double edge);

}  // namespace render_test
