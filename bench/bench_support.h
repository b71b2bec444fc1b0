// The screen every benchmark draws on: the program as it starts (the tests' fake backend and
// fresh state, tests/support/program_state.h) with the graphics screen started from the
// built-in driver and fonts, in the EGA/VGA mode of the program.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "support/program_state.h"

inline void StartBenchScreen() {
  static kltest::FakeIo io;
  io = kltest::FakeIo{};
  kltest::StartFreshProgram(io);
  if (!kltest::StartBuiltInGraphics()) {
    std::fprintf(stderr, "the built-in driver and fonts did not start\n");
    std::exit(1);
  }
}

// The same screen with the scene's labels style: the small font, centred above its point.
inline void StartSceneScreen() {
  StartBenchScreen();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
}
