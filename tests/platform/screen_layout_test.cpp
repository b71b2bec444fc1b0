// Where the screen goes in the window: a centred 4:3 picture and the whole-number
// enlargement the sharp scaling starts from.
#include "platform/shared/screen_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct LayoutCase {
  int windowWidth, windowHeight;
  int sourceWidth, sourceHeight;
  ScreenLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.windowWidth << "x" << c.windowHeight << " showing " << c.sourceWidth << "x"
      << c.sourceHeight;
}

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(ScreenLayoutTest, CentresA4To3PictureAndPrescalesByTheSmallestSufficientFactor) {
  const LayoutCase& c = GetParam();
  const ScreenLayout got =
      ComputeScreenLayout(c.windowWidth, c.windowHeight, c.sourceWidth, c.sourceHeight);
  EXPECT_EQ(got.x, c.expected.x);
  EXPECT_EQ(got.y, c.expected.y);
  EXPECT_EQ(got.width, c.expected.width);
  EXPECT_EQ(got.height, c.expected.height);
  EXPECT_EQ(got.prescaleX, c.expected.prescaleX);
  EXPECT_EQ(got.prescaleY, c.expected.prescaleY);

  // Whatever the window: inside it, centred to a pixel, 4:3 to a pixel, touching two
  // opposite edges.
  EXPECT_GE(got.x, 0);
  EXPECT_GE(got.y, 0);
  EXPECT_LE(got.x + got.width, c.windowWidth);
  EXPECT_LE(got.y + got.height, c.windowHeight);
  EXPECT_LE(std::abs((c.windowWidth - got.x - got.width) - got.x), 1);
  EXPECT_LE(std::abs((c.windowHeight - got.y - got.height) - got.y), 1);
  EXPECT_LE(std::abs(got.width * 3 - got.height * 4), 4);
  EXPECT_TRUE(got.width == c.windowWidth || got.height == c.windowHeight);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(
                             // The graphics screen at its natural 4:3 size: wide pixels already,
                             // tall ones need two rows per row.
                             LayoutCase{640, 480, 640, 350, {0, 0, 640, 480, 1, 2}},
                             // Twice that: 1280 = 2 x 640, 960 needs three rows of 350.
                             LayoutCase{1280, 960, 640, 350, {0, 0, 1280, 960, 2, 3}},
                             // A wide full-HD screen: bars left and right.
                             LayoutCase{1920, 1080, 640, 350, {240, 0, 1440, 1080, 3, 4}},
                             // A tall window: bars above and below.
                             LayoutCase{800, 1000, 640, 350, {0, 200, 800, 600, 2, 2}},
                             // Odd sizes keep the picture centred to a pixel.
                             LayoutCase{1001, 751, 640, 350, {0, 0, 1001, 750, 2, 3}},
                             LayoutCase{1367, 768, 640, 350, {171, 0, 1024, 768, 2, 3}},
                             // The console at 640x400 on the same window.
                             LayoutCase{1280, 960, 640, 400, {0, 0, 1280, 960, 2, 3}},
                             LayoutCase{640, 480, 640, 400, {0, 0, 640, 480, 1, 2}},
                             // Smaller than the source: shrink only, no enlargement.
                             LayoutCase{320, 240, 640, 350, {0, 0, 320, 240, 1, 1}}),
                         [](const auto& info) {
                           const LayoutCase& c = info.param;
                           return "Window" + std::to_string(c.windowWidth) + "x" +
                                  std::to_string(c.windowHeight) + "Showing" +
                                  std::to_string(c.sourceWidth) + "x" +
                                  std::to_string(c.sourceHeight);
                         });

TEST(ScreenLayoutEdgeTest, EmptyWindowGivesAnEmptyPicture) {
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 480}, std::pair{640, -1}}) {
    const ScreenLayout got = ComputeScreenLayout(w, h, 640, 350);
    EXPECT_EQ(got.width * got.height, 0) << w << "x" << h;
    EXPECT_GE(got.prescaleX, 1);
    EXPECT_GE(got.prescaleY, 1);
  }
}

TEST(ScreenLayoutEdgeTest, HugeWindowKeepsTheTextureWithinRendererLimits) {
  const ScreenLayout got = ComputeScreenLayout(16000, 12000, 640, 350);
  EXPECT_EQ(got.width, 16000);
  EXPECT_LE(640 * got.prescaleX, 8192);
  EXPECT_LE(350 * got.prescaleY, 8192);
  EXPECT_GE(got.prescaleY, 2);
}

namespace {

struct PointCase {
  const char* what;
  int windowWidth, windowHeight;
  double x, y;  // a point of the window (renderer output)
  int pageX, pageY;
};

}  // namespace

// The way back, from a point of the window to the page pixel under it: the pointer must
// land on the pixel the person sees under it, bars and uneven scale factors included.
TEST(ScreenLayoutPointTest, APointOfTheWindowFindsThePagePixelUnderIt) {
  const PointCase cases[] = {
      {"natural size: pixel 0 spans rows 0 up to 480/350", 640, 480, 0.5, 1.3, 0, 0},
      {"natural size: the bottom-right pixel", 640, 480, 639.5, 479.5, 639, 349},
      {"natural size: the row below the first", 640, 480, 0.5, 480.0 / 350 + 0.01, 0, 1},
      {"bars left and right: the picture's first column", 1920, 1080, 240.5, 0.5, 0, 0},
      {"bars left and right: the middle", 1920, 1080, 960.0, 540.0, 320, 175},
      {"bars left and right: in the left bar", 1920, 1080, 100.0, 540.0, -63, 175},
      {"bars left and right: in the right bar", 1920, 1080, 1800.0, 540.0, 693, 175},
      {"bars above and below: above the picture", 800, 1000, 400.0, 100.0, 320, -59},
      {"bars above and below: the last row", 800, 1000, 0.5, 799.9, 0, 349},
  };
  for (const PointCase& c : cases) {
    const ScreenLayout layout = ComputeScreenLayout(c.windowWidth, c.windowHeight, 640, 350);
    const SourcePoint p = OutputToSource(layout, 640, 350, c.x, c.y);
    EXPECT_EQ(p.x, c.pageX) << c.what;
    EXPECT_EQ(p.y, c.pageY) << c.what;
  }
}

// Every page pixel is found again from the middle of where the layout draws it.
TEST(ScreenLayoutPointTest, ThePictureOfEveryPixelLeadsBackToIt) {
  for (const int width : {640, 1000, 1366, 1919}) {
    const int height = width * 9 / 16 + 7;
    const ScreenLayout layout = ComputeScreenLayout(width, height, 640, 350);
    const double sx = static_cast<double>(layout.width) / 640;
    const double sy = static_cast<double>(layout.height) / 350;
    for (int x = 0; x < 640; x += 7) {
      for (int y = 0; y < 350; y += 5) {
        const SourcePoint p =
            OutputToSource(layout, 640, 350, layout.x + (x + 0.5) * sx, layout.y + (y + 0.5) * sy);
        ASSERT_EQ(p.x, x) << width << "x" << height;
        ASSERT_EQ(p.y, y) << width << "x" << height;
      }
    }
  }
}
