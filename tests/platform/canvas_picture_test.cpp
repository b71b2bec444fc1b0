// The canvas pixels of a changed rectangle of the screen, enlarged by whole numbers.
#include "platform/web/canvas_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(CanvasPixels, ARectangleIsEnlargedPixelByPixelInItsColours) {
  // A 4x3 picture whose pixel (x, y) has index 4y + x; the palette gives index i the colour
  // 0x0i0i0i + 0x100000 * i.
  ScreenPicture picture;
  picture.width = 4;
  picture.height = 3;
  for (int i = 0; i < 12; ++i) picture.indices.push_back(static_cast<uint8_t>(i));
  for (uint32_t i = 0; i < 16; ++i) picture.palette[i] = 0x100000 * i + 0x010101 * i;

  std::vector<uint8_t> out = {9, 9};  // what is there already stays
  AppendCanvasPixels(picture, {1, 1, 2, 2}, 2, 3, out);
  ASSERT_EQ(out.size(), 2u + 4 * 6 * 4);
  // Canvas pixel (cx, cy) of the 4x6 result shows picture pixel (1 + cx / 2, 1 + cy / 3).
  for (int cy = 0; cy < 6; ++cy) {
    for (int cx = 0; cx < 4; ++cx) {
      const uint32_t index = 4 * (1 + cy / 3) + 1 + cx / 2;
      const uint8_t* pixel = out.data() + 2 + (cy * 4 + cx) * 4;
      SCOPED_TRACE(testing::Message() << "canvas pixel " << cx << "," << cy);
      EXPECT_EQ(pixel[0], 0x11 * index & 0xFF);
      EXPECT_EQ(pixel[1], index);
      EXPECT_EQ(pixel[2], index);
      EXPECT_EQ(pixel[3], 0xFF);
    }
  }
  EXPECT_EQ(out[0], 9);
}

}  // namespace
