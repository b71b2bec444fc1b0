// The screen every benchmark draws on: a fresh graphics context with the built-in driver and
// fonts, in the EGA/VGA mode of the program.
#pragma once

#include "platform/fonts.h"
#include "platform/graphics.h"

inline void StartBenchScreen() {
  ResetGraphicsForTests();
  RegisterBGIdriver(BuiltInDriverImage());
  for (int font = 1; font <= 4; ++font) RegisterBGIfont(BuiltInFontImage(font));
  int driver = DETECT;
  int mode = 0;
  InitGraph(driver, mode, "");
}

// The same screen with the scene's labels style: the small font, centred above its point.
inline void StartSceneScreen() {
  StartBenchScreen();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
}
