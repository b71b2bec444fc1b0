// Checks of the intro's screens shared by the in-process tests and the scripted runs: what a
// person sees of the title, the requirement and the loading notice, as palette indices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "intro/intro.h"
#include "platform/graphics.h"
#include "support/screen.h"

namespace introcheck {

// Where the letters of each row come to rest: the fall stops on the first frame past the
// end that is shown on page 0, so rows end at 1 + 15 * 15, 1 + 15 * 8 and 1 + 9 * 4.
constexpr int kRestY[3] = {226, 121, 37};

// Where the falling letters and the requirement line meet: above it only the title.
constexpr int kRequirementTop = 300;

// The band between the author's name and the requirement line, where the line asking for a
// key comes when the intro waited long.
constexpr kltest::Rect kKeyHintBand = {0, 262, 639, 331};

using kltest::CountColour;
using kltest::MiddleOfColour;
using kltest::PixelAt;
using kltest::PixelView;

// The requirement line: light green (or inverted by the sweep), on its base line at y = 340
// and centred on x = 320.
inline void ExpectRequirement(PixelView screen, int color) {
  const int all = CountColour(screen, {0, kRequirementTop, 639, 340}, color);
  EXPECT_GT(all, 200);
  EXPECT_EQ(CountColour(screen, {0, 341, 639, 349}, color), 0) << "text below its base line";
  EXPECT_NEAR(MiddleOfColour(screen, {0, kRequirementTop, 639, 340}, color), 320, 3);
}

// What stands on the screen at the end. swept: the sweep inverted the screen (the background
// is dark grey and the shadows black); title: the title letters fell (they may lie under
// the bottom shadow).
inline void ExpectLoadingNotice(PixelView screen, bool swept, bool title) {
  const int background = swept ? DARKGRAY : BLACK;
  const int shadow = swept ? BLACK : DARKGRAY;

  // The two white lines at the edges of the sweep.
  for (int y = 1; y <= 349; ++y) {
    ASSERT_EQ(PixelAt(screen, 0, y), WHITE) << y;
    ASSERT_EQ(PixelAt(screen, 636, y), WHITE) << y;
  }
  EXPECT_EQ(PixelAt(screen, 600, 200), background);
  EXPECT_EQ(PixelAt(screen, 50, 300), background);
  EXPECT_EQ(PixelAt(screen, 560, 90), background);

  // The double white frame and the magenta inside.
  for (int x : {100, 101, 539, 540}) EXPECT_EQ(PixelAt(screen, x, 175), WHITE) << x;
  for (int y : {80, 81, 269, 270}) EXPECT_EQ(PixelAt(screen, 320, y), WHITE) << y;
  EXPECT_EQ(PixelAt(screen, 102, 82), MAGENTA);
  EXPECT_EQ(PixelAt(screen, 538, 268), MAGENTA);
  EXPECT_EQ(PixelAt(screen, 110, 250), MAGENTA);
  EXPECT_EQ(PixelAt(screen, 530, 90), MAGENTA);

  // The shadows on the right and at the bottom, and the corners they leave free. Above the
  // author's row nothing else lies under the right one.
  EXPECT_EQ(CountColour(screen, {541, 90, 550, 220}, shadow), 10 * 131);
  const int bottomShadow = CountColour(screen, {110, 271, 540, 280}, shadow);
  if (title) {
    EXPECT_GT(bottomShadow, 431 * 10 * 3 / 4);
  } else {
    EXPECT_EQ(bottomShadow, 431 * 10);
    EXPECT_EQ(CountColour(screen, {541, 221, 550, 280}, shadow), 10 * 60);
  }
  EXPECT_EQ(PixelAt(screen, 545, 85), background);
  EXPECT_EQ(PixelAt(screen, 105, 275), background);
  EXPECT_EQ(PixelAt(screen, 555, 200), background);
  EXPECT_EQ(PixelAt(screen, 300, 285), background);

  // "Attendere :" and "sto caricando." in white, centred on x = 322 at y = 142 and 182:
  // nothing white elsewhere inside the frame.
  const int upper = CountColour(screen, {102, 82, 538, 161}, WHITE);
  const int lower = CountColour(screen, {102, 162, 538, 268}, WHITE);
  EXPECT_GT(upper, 100);
  EXPECT_GT(lower, 100);
  EXPECT_NEAR(MiddleOfColour(screen, {102, 82, 538, 161}, WHITE), 322, 3);
  EXPECT_NEAR(MiddleOfColour(screen, {102, 162, 538, 268}, WHITE), 322, 3);
  EXPECT_EQ(CountColour(screen, {102, 82, 538, 110}, WHITE), 0);
  EXPECT_EQ(CountColour(screen, {102, 215, 538, 268}, WHITE), 0);
}

}  // namespace introcheck
