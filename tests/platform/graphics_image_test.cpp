// Images: their size, taking and putting them back in the five modes, and their owner on
// the heap budget.
#include <cstring>
#include <utility>
#include <vector>

#include "platform/heap.h"
#include "platform/heap_image.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

using ImageTest = FreshProgram;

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
  saved.PutAt(box.x1, box.y1, COPY_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");
}

TEST_F(ImageTest, XorPutClearsItsOwnPlaceAndTwiceRestoresTheScreen) {
  Scribble();
  const Page before = Snapshot();
  const Rect box{541, 210, 551, 290};
  HeapImage image(box.x1, box.y1, box.x2, box.y2);
  image.PutAt(box.x1, box.y1, XOR_PUT);
  EXPECT_EQ(CountColour(Snapshot(), box, BLACK), (box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1));
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), box), "");
  image.PutAt(box.x1, box.y1, XOR_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");

  // A shadow block put twice elsewhere undoes itself too.
  SetActivePage(1);
  ClearDevice();
  SetFillStyle(SOLID_FILL, DARKGRAY);
  Bar(0, 0, 100, 10);
  HeapImage shadow(0, 0, 100, 10);
  SetActivePage(0);
  shadow.PutAt(110, 281, XOR_PUT);
  EXPECT_EQ(PixelAt(Snapshot(), 110, 281), PixelAt(before, 110, 281) ^ DARKGRAY);
  shadow.PutAt(110, 281, XOR_PUT);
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
    image.PutAt(102, 103, c.mode);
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
  offScreen.PutAt(0, 0, COPY_PUT);
  const Page page = Snapshot();
  EXPECT_EQ(CountColour(page, {300, 100, 319, 119}, YELLOW), 100);
  EXPECT_EQ(PixelAt(page, 300, 100), BLACK);  // from off the screen
  EXPECT_EQ(PixelAt(page, 310, 110), YELLOW);
  EXPECT_EQ(PixelAt(page, 319, 119), YELLOW);
}

// The owner holds the bytes of its image from the budget until it lets them go, once: a move
// hands them over, an assignment over a held image gives that one back first.
TEST_F(ImageTest, TheOwnerGivesItsBytesBackOnce) {
  Scribble();
  const long start = HeapInUse();
  const long size = ImageSize(10, 20, 30, 25);
  {
    HeapImage first(30, 25, 10, 20);  // corners in any order
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.Left(), 10);
    EXPECT_EQ(first.Top(), 20);
    EXPECT_EQ(HeapInUse(), start + size);

    HeapImage moved(std::move(first));
    EXPECT_FALSE(first.Held());
    EXPECT_TRUE(moved.Held());
    EXPECT_EQ(HeapInUse(), start + size);

    HeapImage other(0, 0, 3, 3);
    other = std::move(moved);
    EXPECT_EQ(HeapInUse(), start + size) << "the image assigned over is given back";
    EXPECT_EQ(other.Left(), 10);

    other.Release();
    other.Release();
    EXPECT_FALSE(other.Held());
    EXPECT_EQ(HeapInUse(), start);
    first = HeapImage(0, 0, 639, 349);
  }
  EXPECT_EQ(HeapInUse(), start) << "the owner's end gives the bytes back";
}

TEST_F(ImageTest, PutBackPutsTheImageWhereItWasTaken) {
  Scribble();
  const Page before = Snapshot();
  const Rect box{200, 100, 260, 140};
  const HeapImage saved(box.x2, box.y2, box.x1, box.y1);
  SetFillStyle(SOLID_FILL, LIGHTRED);
  Bar(box.x1, box.y1, box.x2, box.y2);
  saved.PutBack(COPY_PUT);
  EXPECT_EQ(FirstChangeOutside(before, Snapshot(), {-1, -1, -1, -1}), "");
}

// Putting an image that is not held is a programming mistake.
TEST_F(ImageTest, PuttingAnEmptyImageStopsTheProgram) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build (configure with -DKINELAB_ASSERTIONS=ON)";
#else
  EXPECT_DEATH(HeapImage().PutAt(0, 0, COPY_PUT), "not held");
#endif
}

}  // namespace
