// Screenshots show what the screen shows: the visual page in the EGA palette, or the
// text console with its glyphs and colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class ScreenshotTest : public FreshProgram {
 protected:
  ScreenshotTest() : FreshProgram(Graphics::kOff) {}
  const std::string path_ = (folder / "shot.png").string();
};

TEST_F(ScreenshotTest, GraphicsShotIsTheVisualPage) {
  ASSERT_NO_FATAL_FAILURE(StartBuiltInGraphics());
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

// The one writer that screenshots and the window's F12 pictures go through: an indexed
// picture comes back with every pixel in the colour of its index, at any width (two pixels a
// byte, the last one alone when the width is odd).
TEST_F(ScreenshotTest, IndexedPictureComesBackPixelForPixel) {
  ScreenPicture picture;
  picture.width = 3;
  picture.height = 2;
  picture.indices = {0, 1, 2, 15, 14, 1};
  for (int i = 0; i < 16; ++i) picture.palette[static_cast<size_t>(i)] = 0x010203u * i;
  picture.palette[1] = 0xFF0000;
  picture.palette[15] = 0x123456;
  ASSERT_TRUE(WriteIndexedPng(path_, picture));
  const RgbPicture back = ReadRgbPicture(path_);
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.rgb,
            (std::vector<uint32_t>{0x000000, 0xFF0000, 0x020406, 0x123456, 0x0E1C2A, 0xFF0000}));
}

TEST_F(ScreenshotTest, IndexedPictureThatCannotBeWrittenFails) {
  struct Case {
    const char* what;
    std::string path;
    int width, height;
    std::size_t pixels;
  };
  const Case cases[] = {
      {"fewer pixels than the size", path_, 3, 2, 5},
      {"no width", path_, 0, 2, 6},
      {"no such folder", "/nonexistent-dir/picture.png", 3, 2, 6},
      {"a full device", "/dev/full", 3, 2, 6},
  };
  for (const Case& c : cases) {
    if (c.path == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
    ScreenPicture picture;
    picture.width = c.width;
    picture.height = c.height;
    picture.indices.resize(c.pixels);
    EXPECT_FALSE(WriteIndexedPng(c.path, picture)) << c.what;
  }
}

}  // namespace
