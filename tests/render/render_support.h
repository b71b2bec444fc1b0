// Shared fixture of the drawing tests: a fresh program whose clock moves only when the program
// waits (polls cost no time), where a read that waits gets a blank key and Esc can be made to
// arrive at a chosen time; the settings of a new session and a cube to draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "platform/console.h"
#include "render/view.h"
#include "support/fresh_program.h"
#include "support/motions.h"

namespace render_test {

// Program time moves only by Delay, so a loop paced at n ms per step has run exactly
// elapsed / n steps.
class RenderTest : public kltest::FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    SetUpFake();
  }
  // The program fresh again within the test, its fake set up as for the first drawing.
  void RestartDrawing() {
    Restart();
    SetUpFake();
  }

  // Polls let no time pass and take no step; a read past the script gets a blank.
  void SetUpFake() {
    fake.pollMs = 0;
    fake.pollsPerStep = 0;
    fake.keysRunOut = kltest::KeysRunOut::kGiveKey;
    fake.endKey = ' ';
  }
  // Esc arrives once the clock reaches ms (in place of an Esc not given yet).
  void EscAt(uint64_t ms) {
    fake.timedKeys.clear();
    fake.KeyAt(ms, kKeyEsc);
  }
  // The settings with that view and scale; the rest as settings holds them.
  ViewSettings View(ViewMode mode, int scale) const {
    ViewSettings view = settings;
    view.viewMode = mode;
    view.scale = scale;
    return view;
  }
  // The same with that body origin.
  ViewSettings View(ViewMode mode, int scale, const Vec3& bodyOrigin) const {
    ViewSettings view = View(mode, scale);
    view.bodyOrigin = bodyOrigin;
    return view;
  }

  // What a new session would draw with; a test changes what it needs.
  ViewSettings settings;
  // The vertex counter of the solids a test builds.
  int16_t nextVertexId = 0;
};

// A cube of the given edge centred on the body origin: 8 vertices, 12 edges each listed once.
Solid MakeCube(double edge);

// What to do at chosen times of the program clock while a drawing runs. Every poll of a
// drawing shows the screen; at each, the actions due by then run, in the order of their
// times, those of one time in the order given.
class Timeline {
 public:
  // Run the actions from the presents of the fake backend.
  void Attach(kltest::FakeIo& fake);
  // Forget every action and the polls counted.
  void ClearTimeline();

  void At(uint64_t ms, std::function<void()> action);
  // Queue the bytes as keys (the drawings read one a slot).
  void KeysAt(uint64_t ms, const std::string& bytes);
  // A left-button drag by (dx, dy) pixels.
  void DragAt(uint64_t ms, int dx, int dy);
  // A copy of the page on the screen into shot.
  void ShotAt(uint64_t ms, Page& shot);

  // The polls seen since the timeline was attached or cleared.
  long polls = 0;

 private:
  std::vector<std::pair<uint64_t, std::function<void()>>> actions_;
  std::size_t next_ = 0;
};

}  // namespace render_test
