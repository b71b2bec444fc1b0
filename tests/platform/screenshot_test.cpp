// Screenshots show what the screen shows: the visual page in the EGA palette, or the
// text console with its glyphs and colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform_fixture.h"
#include "png_picture.h"

namespace {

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
  RgbPicture shot = ReadRgbPicture(path_);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 350);
  EXPECT_EQ(shot.At(10, 20), PaletteRgb(LIGHTRED));
  EXPECT_EQ(shot.At(11, 20), PaletteRgb(BLACK));

  SetVisualPage(1);
  ASSERT_TRUE(SaveScreenPng(path_));
  shot = ReadRgbPicture(path_);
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
  RgbPicture shot = ReadRgbPicture(path_);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  for (int y = 368; y < 384; ++y) {
    for (int x = 632; x < 640; ++x) EXPECT_EQ(shot.At(x, y), PaletteRgb(YELLOW)) << x << "," << y;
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
