// The report of every text drawn on the graphics screen and written on the console: what the
// layout tests of every language read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

// Checks the callbacks that receive each text drawn or written while they are installed. Each test
// installs a callback that appends to a local vector, produces two texts under different settings,
// takes the callback away with an empty one, and then compares the records with the state at the
// moment of each call.
class TextReport : public FreshProgram {};

TEST_F(TextReport, EachDrawnTextWithItsBoxOnTheScreenItsViewportPageAndColour) {
  std::vector<DrawnText> drawn;
  ReportDrawnTexts([&drawn](const DrawnText& text) { drawn.push_back(text); });
  SetViewPort(101, 51, 539, 229, true);
  SetColor(YELLOW);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  OutTextXY(220, 100, "Legenda");
  // Taken while the same font, size and justification are in force, since the box depends on them;
  // it is relative to the viewport.
  const TextBoxType inWindow = TextBox(220, 100, "Legenda");
  SetActivePage(1);
  SetViewPort(0, 0, 639, 349, false);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, TOP_TEXT);
  MoveTo(10, 20);
  OutText("Fine");
  SetActivePage(0);
  // The callback holds a reference to the local vector, so it goes before the vector does; the
  // text after it must leave the count at two.
  ReportDrawnTexts({});
  OutTextXY(0, 0, "not reported");

  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "Legenda");
  // Reports use screen coordinates, so the viewport's corner (101, 51) is added to the box.
  EXPECT_EQ(drawn[0].box.left, inWindow.left + 101);
  EXPECT_EQ(drawn[0].box.top, inWindow.top + 51);
  EXPECT_EQ(drawn[0].box.right, inWindow.right + 101);
  EXPECT_EQ(drawn[0].box.bottom, inWindow.bottom + 51);
  EXPECT_EQ(drawn[0].viewport.x1, 101);
  EXPECT_EQ(drawn[0].viewport.y2, 229);
  EXPECT_TRUE(drawn[0].viewport.clip);
  EXPECT_EQ(drawn[0].page, 0);
  EXPECT_EQ(drawn[0].color, YELLOW);
  // The 8x8 font from the top left corner: four cells.
  EXPECT_EQ(drawn[1].text, "Fine");
  EXPECT_EQ(drawn[1].box.left, 10);
  EXPECT_EQ(drawn[1].box.top, 20);
  EXPECT_EQ(drawn[1].box.right, 10 + 4 * 8 - 1);
  EXPECT_EQ(drawn[1].box.bottom, 20 + 8 - 1);
  EXPECT_FALSE(drawn[1].viewport.clip);
  EXPECT_EQ(drawn[1].page, 1);
}

class ConsoleTextReport : public FreshProgram {
 protected:
  ConsoleTextReport() : FreshProgram(Graphics::kOff) {}
};

TEST_F(ConsoleTextReport, EachWrittenTextWithTheCursorItStartedAt) {
  std::vector<WrittenText> written;
  ReportWrittenTexts([&written](const WrittenText& text) { written.push_back(text); });
  GotoXY(5, 3);
  WriteLn("Fine lavoro ?(S/N)");
  Write("x");
  ReportWrittenTexts({});
  Write("not reported");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].column, 5);
  EXPECT_EQ(written[0].row, 3);
  EXPECT_EQ(written[0].text, "Fine lavoro ?(S/N)\r\n");
  // WriteLn's line end took the cursor from row 3 to the start of row 4.
  EXPECT_EQ(written[1].column, 1);
  EXPECT_EQ(written[1].row, 4);
  EXPECT_EQ(written[1].text, "x");
}

}  // namespace
