// Shared fixture of the drawing tests: a fresh program whose clock moves only when the program
// waits (polls cost no time), where a read that waits gets a blank key and Esc can be made to
// arrive at a chosen time; the settings of a new session and a cube to draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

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

  // What a new session would draw with; a test changes what it needs.
  ViewSettings settings = ViewSettingsOf(Session{});
  // The vertex counter of the solids a test builds.
  int16_t nextVertexId = 0;
};

// A cube of the given edge centred on the body origin: 8 vertices, 12 edges each listed once.
Solid MakeCube(double edge);

}  // namespace render_test
