// The console as the window draws it: glyphs in their attribute colours, the underline
// cursor and blinking characters.
#include <gtest/gtest.h>

#include <vector>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/sdl/screen_image.h"

namespace {

class ConsoleImageTest : public ::testing::Test {
 protected:
  ConsoleImageTest() : cells_(kConsoleColumns * kConsoleRows) {}

  ConsoleCell& Cell(int column, int row) {  // 1-based, as GotoXY counts
    return cells_[(row - 1) * kConsoleColumns + (column - 1)];
  }
  // Pixel (x, y) of the 8x16 cell at (column, row).
  uint32_t At(int column, int row, int x, int y) const {
    return image_[static_cast<std::size_t>((row - 1) * 16 + y) * kConsolePixelWidth +
                  (column - 1) * 8 + x];
  }
  void Draw(int cursorX, int cursorY, bool blinkOn) {
    ConsoleRgb(cells_.data(), cursorX, cursorY, blinkOn, image_);
    ASSERT_EQ(image_.size(), static_cast<std::size_t>(640 * 400));
  }
  // Whether the cell shows exactly the glyph of ch, in fg on bg.
  bool ShowsGlyph(int column, int row, uint8_t ch, int fg, int bg, int rows = 16) const {
    const uint8_t* glyph = ConsoleGlyph8x16(ch);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool on = (glyph[y] & (0x80 >> x)) != 0;
        if (At(column, row, x, y) != (PaletteRgb(on ? fg : bg) & 0xFFFFFF)) return false;
      }
    }
    return true;
  }

  std::vector<ConsoleCell> cells_;
  std::vector<uint32_t> image_;
};

}  // namespace

TEST_F(ConsoleImageTest, DrawsEachGlyphInItsAttributeColours) {
  Cell(3, 2) = {'A', 0x1E};    // yellow on blue
  Cell(80, 25) = {'z', 0x4F};  // white on red, the last cell
  Cell(1, 1) = {0x82, 0x07};   // code page 437 e acute
  Draw(40, 12, false);
  EXPECT_TRUE(ShowsGlyph(3, 2, 'A', YELLOW, BLUE));
  EXPECT_TRUE(ShowsGlyph(80, 25, 'z', WHITE, RED));
  EXPECT_TRUE(ShowsGlyph(1, 1, 0x82, LIGHTGRAY, BLACK));
  EXPECT_TRUE(ShowsGlyph(4, 2, ' ', LIGHTGRAY, BLACK));
}

TEST_F(ConsoleImageTest, CursorIsAnUnderlineThatBlinks) {
  Cell(10, 5) = {'K', 0x0A};
  Draw(10, 5, true);
  EXPECT_TRUE(ShowsGlyph(10, 5, 'K', LIGHTGREEN, BLACK, 14)) << "the glyph above the line";
  for (int y : {14, 15}) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(At(10, 5, x, y), PaletteRgb(LIGHTGREEN) & 0xFFFFFF) << x << "," << y;
    }
  }
  EXPECT_TRUE(ShowsGlyph(11, 5, ' ', LIGHTGRAY, BLACK)) << "only the cursor's cell";
  Draw(10, 5, false);
  EXPECT_TRUE(ShowsGlyph(10, 5, 'K', LIGHTGREEN, BLACK));
}

TEST_F(ConsoleImageTest, BlinkingCharactersVanishInTheOffPhaseAndTheBlinkBitIsNoBackground) {
  Cell(5, 5) = {'B', 0x80 | 0x10 | WHITE};  // blinking white on blue
  Draw(1, 25, true);
  EXPECT_TRUE(ShowsGlyph(5, 5, 'B', WHITE, BLUE));
  Draw(1, 25, false);
  EXPECT_TRUE(ShowsGlyph(5, 5, ' ', WHITE, BLUE));
}
