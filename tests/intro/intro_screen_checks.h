// Checks of the intro's screens shared by the in-process tests and the scripted runs: what a
// person sees of the title, the requirement and the loading notice, as palette indices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "intro/intro.h"
#include "platform/graphics.h"

namespace introcheck {

// A 640x350 screen as palette indices, row-major.
using Screen = std::vector<uint8_t>;

// Where the letters of each row come to rest: the fall stops on the first frame past the
// end that is shown on page 0, so rows end at 1 + 15 * 15, 1 + 15 * 8 and 1 + 9 * 4.
constexpr int kRestY[3] = {226, 121, 37};

// Where the falling letters and the requirement line meet: above it only the title.
constexpr int kRequirementTop = 300;

inline int Pixel(const Screen& screen, int x, int y) {
  return screen[y * kScreenWidth + x];
}

// Pixels of a colour inside the absolute rectangle (x1, y1)-(x2, y2).
inline int CountColour(const Screen& screen, int color, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += Pixel(screen, x, y) == color;
  return count;
}

// The middle between the leftmost and the rightmost pixel of a colour in the rectangle;
// -1 when there is none.
inline int MiddleOfColour(const Screen& screen, int color, int x1, int y1, int x2, int y2) {
  int left = -1, right = -1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (Pixel(screen, x, y) == color) {
        if (left < 0 || x < left) left = x;
        if (x > right) right = x;
      }
  return left < 0 ? -1 : (left + right) / 2;
}

// The requirement line: light green (or inverted by the sweep), on its base line at y = 340
// and centred on x = 320.
inline void ExpectRequirement(const Screen& screen, int color) {
  const int all = CountColour(screen, color, 0, kRequirementTop, 639, 340);
  EXPECT_GT(all, 200);
  EXPECT_EQ(CountColour(screen, color, 0, 341, 639, 349), 0) << "text below its base line";
  EXPECT_NEAR(MiddleOfColour(screen, color, 0, kRequirementTop, 639, 340), 320, 3);
}

// What stands on the screen at the end. swept: the sweep inverted the screen (the background
// is dark grey and the shadows black); title: the title letters fell (they may lie under
// the bottom shadow).
inline void ExpectLoadingNotice(const Screen& screen, bool swept, bool title) {
  const int background = swept ? DARKGRAY : BLACK;
  const int shadow = swept ? BLACK : DARKGRAY;

  // The two white lines at the edges of the sweep.
  for (int y = 1; y <= 349; ++y) {
    ASSERT_EQ(Pixel(screen, 0, y), WHITE) << y;
    ASSERT_EQ(Pixel(screen, 636, y), WHITE) << y;
  }
  EXPECT_EQ(Pixel(screen, 600, 200), background);
  EXPECT_EQ(Pixel(screen, 50, 300), background);
  EXPECT_EQ(Pixel(screen, 560, 90), background);

  // The double white frame and the magenta inside.
  for (int x : {100, 101, 539, 540}) EXPECT_EQ(Pixel(screen, x, 175), WHITE) << x;
  for (int y : {80, 81, 269, 270}) EXPECT_EQ(Pixel(screen, 320, y), WHITE) << y;
  EXPECT_EQ(Pixel(screen, 102, 82), MAGENTA);
  EXPECT_EQ(Pixel(screen, 538, 268), MAGENTA);
  EXPECT_EQ(Pixel(screen, 110, 250), MAGENTA);
  EXPECT_EQ(Pixel(screen, 530, 90), MAGENTA);

  // The shadows on the right and at the bottom, and the corners they leave free. Above the
  // author's row nothing else lies under the right one.
  EXPECT_EQ(CountColour(screen, shadow, 541, 90, 550, 220), 10 * 131);
  const int bottomShadow = CountColour(screen, shadow, 110, 271, 540, 280);
  if (title) {
    EXPECT_GT(bottomShadow, 431 * 10 * 3 / 4);
  } else {
    EXPECT_EQ(bottomShadow, 431 * 10);
    EXPECT_EQ(CountColour(screen, shadow, 541, 221, 550, 280), 10 * 60);
  }
  EXPECT_EQ(Pixel(screen, 545, 85), background);
  EXPECT_EQ(Pixel(screen, 105, 275), background);
  EXPECT_EQ(Pixel(screen, 555, 200), background);
  EXPECT_EQ(Pixel(screen, 300, 285), background);

  // "Attendere :" and "sto caricando." in white, centred on x = 322 at y = 142 and 182:
  // nothing white elsewhere inside the frame.
  const int upper = CountColour(screen, WHITE, 102, 82, 538, 161);
  const int lower = CountColour(screen, WHITE, 102, 162, 538, 268);
  EXPECT_GT(upper, 100);
  EXPECT_GT(lower, 100);
  EXPECT_NEAR(MiddleOfColour(screen, WHITE, 102, 82, 538, 161), 322, 3);
  EXPECT_NEAR(MiddleOfColour(screen, WHITE, 102, 162, 538, 268), 322, 3);
  EXPECT_EQ(CountColour(screen, WHITE, 102, 82, 538, 110), 0);
  EXPECT_EQ(CountColour(screen, WHITE, 102, 215, 538, 268), 0);
}

}  // namespace introcheck
