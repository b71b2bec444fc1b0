// Images: their size, taking and putting them back in the five modes.
#include <cstring>
#include <vector>

#include "platform/heap.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

using ImageTest = FreshProgram;

// An image block taken from the heap budget, as the widgets take theirs.
class HeapImage {
 public:
  HeapImage(int x1, int y1, int x2, int y2) : size_(ImageSize(x1, y1, x2, y2)) {
    block_ = GetMem(size_);
    GetImage(x1, y1, x2, y2, block_);
  }
  ~HeapImage() { FreeMem(block_, size_); }
  HeapImage(const HeapImage&) = delete;
  HeapImage& operator=(const HeapImage&) = delete;
  const void* data() const { return block_; }

 private:
  unsigned size_;
  void* block_;
};

TEST_F(ImageTest, ImageSizeCoversEverythingGetImageWrites) {
  const Rect rects[] = {
      {0, 0, 0, 0},     {10, 10, 11, 10},     {5, 7, 9, 7},       {100, 200, 600, 290},
      {0, 0, 639, 349}, {600, 300, 639, 349}, {-20, -10, 30, 20},  // partly off the screen
  };
  Scribble();
  constexpr size_t kGuard = 64;
  for (const Rect& r : rects) {
    SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) +
                 "," + std::to_string(r.y2));
    const unsigned size = ImageSize(r.x1, r.y1, r.x2, r.y2);
    std::vector<uint8_t> block(size + kGuard, 0xA5);
    GetImage(r.x1, r.y1, r.x2, r.y2, block.data());
    for (size_t i = size; i < block.size(); ++i) ASSERT_EQ(block[i], 0xA5) << "byte " << i;
    // Compact: header and half a byte a pixel, rounded up per row.
    const unsigned w = r.x2 - r.x1 + 1;
    const unsigned h = r.y2 - r.y1 + 1;
    EXPECT_LE(size, 4 + h * ((w + 1) / 2));
  }
  // The input box of the dialogs must fit the 16-bit size its owner keeps.
  EXPECT_LT(ImageSize(80, 120, 580, 210), 65536u);
}

TEST_F(ImageTest, CopyPutRestoresASavedRectangleExactly) {
  Scribble();
  const Page before = Snapshot();
  const Rect box{80, 120, 580, 210};  // 501 x 91, odd width
  HeapImage saved(box.x1, box.y1, box.x2, box.y2);
  SetFillStyle(SOLID_FILL, LIGHTRED);
  Bar(box.x1, box.y1, box.x2, box.y2);
  SetColor(WHITE);
  Rectangle(box.x1, box.y1, box.x2, box.y2);
  PutImage(box.x1, box.y1, saved.data(), COPY_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");
}

TEST_F(ImageTest, XorPutClearsItsOwnPlaceAndTwiceRestoresTheScreen) {
  Scribble();
  const Page before = Snapshot();
  const Rect box{541, 210, 551, 290};
  HeapImage image(box.x1, box.y1, box.x2, box.y2);
  PutImage(box.x1, box.y1, image.data(), XOR_PUT);
  EXPECT_EQ(CountColour(Snapshot(), box, BLACK), (box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1));
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), box), "");
  PutImage(box.x1, box.y1, image.data(), XOR_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");

  // A shadow block put twice elsewhere undoes itself too.
  SetActivePage(1);
  ClearDevice();
  SetFillStyle(SOLID_FILL, DARKGRAY);
  Bar(0, 0, 100, 10);
  HeapImage shadow(0, 0, 100, 10);
  SetActivePage(0);
  PutImage(110, 281, shadow.data(), XOR_PUT);
  EXPECT_EQ(PixelAt(Snapshot(), 110, 281), PixelAt(before, 110, 281) ^ DARKGRAY);
  PutImage(110, 281, shadow.data(), XOR_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");
}

TEST_F(ImageTest, PutModesCombineEachPixel) {
  struct ModeCase {
    int mode;
    int screen, image, expected;
  };
  const ModeCase cases[] = {
      {COPY_PUT, 0b1010, 0b0110, 0b0110}, {XOR_PUT, 0b1010, 0b0110, 0b1100},
      {OR_PUT, 0b1010, 0b0110, 0b1110},   {AND_PUT, 0b1010, 0b0110, 0b0010},
      {NOT_PUT, 0b1010, 0b0110, 0b1001},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ClearDevice();
    SetFillStyle(SOLID_FILL, c.image);
    Bar(0, 0, 4, 2);
    HeapImage image(0, 0, 4, 2);
    SetFillStyle(SOLID_FILL, c.screen);
    Bar(100, 100, 110, 110);
    PutImage(102, 103, image.data(), c.mode);
    const Page page = Snapshot();
    EXPECT_EQ(CountColour(page, {102, 103, 106, 105}, c.expected), 15);
    EXPECT_EQ(PixelAt(page, 101, 103), c.screen);
    EXPECT_EQ(PixelAt(page, 107, 103), c.screen);
    EXPECT_EQ(PixelAt(page, 102, 106), c.screen);
  }
}

TEST_F(ImageTest, ImagesMoveWithTheViewportAndReadBlackOffTheScreen) {
  SetFillStyle(SOLID_FILL, YELLOW);
  Bar(0, 0, 9, 9);
  SetViewPort(300, 100, 639, 349, true);
  HeapImage offScreen(-310, -110, -291, -91);  // (-10, -10)-(9, 9) on the screen
  PutImage(0, 0, offScreen.data(), COPY_PUT);
  const Page page = Snapshot();
  EXPECT_EQ(CountColour(page, {300, 100, 319, 119}, YELLOW), 100);
  EXPECT_EQ(PixelAt(page, 300, 100), BLACK);  // from off the screen
  EXPECT_EQ(PixelAt(page, 310, 110), YELLOW);
  EXPECT_EQ(PixelAt(page, 319, 119), YELLOW);
}

}  // namespace
