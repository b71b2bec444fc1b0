// Screenshots show what the screen shows: the visual page in the EGA palette, or the
// text console with its glyphs and colours.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform_fixture.h"

namespace {

struct Image {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(unsigned x, unsigned y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  }
};

Image ReadPng(const std::string& path) {
  Image out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return Image{};
  out.width = image.width;
  out.height = image.height;
  return out;
}

class ScreenshotTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ResetGraphicsForTests();
    SetScreenMode(ScreenMode::Console);
    path_ = "/tmp/kinelab-shot-" + std::to_string(getpid()) + ".png";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    ResetGraphicsForTests();
    SetScreenMode(ScreenMode::Console);
    PlatformTest::TearDown();
  }
  std::string path_;
};

TEST_F(ScreenshotTest, GraphicsShotIsTheVisualPage) {
  ASSERT_GE(RegisterBGIdriver(BuiltInDriverImage()), 0);
  int driver = DETECT, mode = 0;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  SetActivePage(0);
  PutPixel(10, 20, LIGHTRED);
  SetActivePage(1);
  PutPixel(10, 20, YELLOW);
  PutPixel(639, 349, LIGHTCYAN);

  ASSERT_TRUE(SaveScreenPng(path_));
  Image shot = ReadPng(path_);
  ASSERT_EQ(shot.width, 640u);
  ASSERT_EQ(shot.height, 350u);
  EXPECT_EQ(shot.At(10, 20), PaletteRgb(LIGHTRED));
  EXPECT_EQ(shot.At(11, 20), PaletteRgb(BLACK));

  SetVisualPage(1);
  ASSERT_TRUE(SaveScreenPng(path_));
  shot = ReadPng(path_);
  EXPECT_EQ(shot.At(10, 20), PaletteRgb(YELLOW));
  EXPECT_EQ(shot.At(639, 349), PaletteRgb(LIGHTCYAN));
  CloseGraph();
}

TEST_F(ScreenshotTest, ConsoleShotDrawsTheCellsWithTheirColours) {
  GotoXY(80, 24);
  TextColor(YELLOW);
  Write("\xdb");  // a full block fills its whole 8x16 cell
  GotoXY(1, 1);
  TextColor(WHITE);
  TextBackground(BLUE);
  Write(" ");
  ASSERT_TRUE(SaveScreenPng(path_));
  Image shot = ReadPng(path_);
  ASSERT_EQ(shot.width, 640u);
  ASSERT_EQ(shot.height, 400u);
  for (unsigned y = 368; y < 384; ++y) {
    for (unsigned x = 632; x < 640; ++x)
      EXPECT_EQ(shot.At(x, y), PaletteRgb(YELLOW)) << x << "," << y;
  }
  EXPECT_EQ(shot.At(631, 370), PaletteRgb(BLACK));
  EXPECT_EQ(shot.At(639, 390), PaletteRgb(BLACK));
  EXPECT_EQ(shot.At(0, 0), PaletteRgb(BLUE)) << "a blank shows its background";
  EXPECT_EQ(shot.At(7, 15), PaletteRgb(BLUE));
  EXPECT_EQ(shot.At(8, 0), PaletteRgb(BLACK));
}

TEST_F(ScreenshotTest, UnwritablePathFails) {
  EXPECT_FALSE(SaveScreenPng("/nonexistent-dir/shot.png"));
}

}  // namespace
