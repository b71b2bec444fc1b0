#include "app/screens.h"
#include "model/model.h"
#include "platform/heap.h"
#include "platform/png.h"
#include "support/fresh_program.h"
#include "ui/panels.h"

namespace {

using namespace kltest;

class ScreensTest : public FreshProgram {};

const Rect kMainWindow{101, 51, 539, 229};
const Rect kStrip{81, 281, 559, 329};

TEST_F(ScreensTest, VgaStartsInTheTwoPageMode) {
  CloseGraph();
  bool failed = true;
  StartGraphics(failed, "");
  EXPECT_FALSE(failed);
  EXPECT_EQ(GetGraphMode(), VGAMED);
  EXPECT_TRUE(GraphicsActive());
}

TEST_F(ScreensTest, NoDisplayWritesTheThreeConsoleLines) {
  CloseGraph();
  fake.hasDisplay = false;
  bool failed = false;
  TitleScreen(failed, "");
  EXPECT_TRUE(failed);
  EXPECT_FALSE(GraphicsActive());
  const std::vector<std::string> expected = {
      "", "", "Scheda video insufficiente (richiesta almeno EGA)",
      "o drivers video non trovati nella directory indicata.", "'kinelab' non può funzionare."};
  EXPECT_EQ(fake.consoleLines, expected);
  EXPECT_EQ(fake.stepsTaken, 0);
}

TEST_F(ScreensTest, MissingDriverFileIsAFailureToo) {
  ResetGraphicsForTests();  // nothing registered: the driver must come from the folder
  bool failed = false;
  StartGraphics(failed, "/nonexistent-folder");
  EXPECT_TRUE(failed);
}

TEST_F(ScreensTest, FrameIsDrawnInFullAndLeavesTheMainWindowSet) {
  Scribble();
  SetColor(GREEN);
  SetBkColor(BLACK);
  SetFillStyle(HATCH_FILL, YELLOW);
  SetTextStyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
  SessionFrame();
  const Page shot = Snapshot(0);

  EXPECT_EQ(PixelAt(shot, 1, 100), LIGHTRED);
  EXPECT_EQ(PixelAt(shot, 3, 100), LIGHTRED);
  EXPECT_EQ(PixelAt(shot, 638, 348), LIGHTRED);
  EXPECT_EQ(PixelAt(shot, 100, 150), LIGHTRED) << "main window frame";
  EXPECT_EQ(PixelAt(shot, 80, 300), LIGHTRED) << "strip frame";
  EXPECT_EQ(PixelAt(shot, 90, 150), LIGHTRED) << "band rectangle";
  // Any 8x8 block of the background holds the 22 set pixels of its pattern.
  for (const Rect block :
       {Rect{10, 100, 17, 107}, Rect{600, 300, 607, 307}, Rect{13, 330, 20, 337}}) {
    EXPECT_EQ(CountColour(shot, block, LIGHTMAGENTA), 22) << block.x1;
    EXPECT_EQ(CountColour(shot, block, BLACK), 64 - 22) << block.x1;
  }
  // The pattern is laid on the screen's own 8x8 grid, top row first and the high bit at the
  // left, so a block at a multiple of 8 shows it as written.
  const uint8_t rows[8] = {0x00, 0x7F, 0x3C, 0x18, 0x25, 0x33, 0x04, 0x01};
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      const int want = (rows[row] >> (7 - bit)) & 1 ? LIGHTMAGENTA : BLACK;
      EXPECT_EQ(PixelAt(shot, 16 + bit, 304 + row), want) << "row " << row << " bit " << bit;
    }
  }
  // The dotted band is magenta dots on black, all round the window.
  for (const Rect band : {Rect{91, 41, 549, 49}, Rect{91, 50, 99, 239}, Rect{541, 50, 549, 239},
                          Rect{100, 231, 540, 239}}) {
    const int area = (band.x2 - band.x1 + 1) * (band.y2 - band.y1 + 1);
    const int dots = CountColour(shot, band, LIGHTMAGENTA);
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, area / 2);
    EXPECT_EQ(dots + CountColour(shot, band, BLACK), area);
  }
  const int windowArea = 439 * 179;
  EXPECT_EQ(CountColour(shot, kMainWindow, BLACK), windowArea);
  EXPECT_EQ(CountColour(shot, kStrip, BLACK), 479 * 49);
  EXPECT_EQ(CountColour(shot, {4, 4, 120, 30}, YELLOW), 0) << "no session label";

  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x1, 101);
  EXPECT_EQ(viewport.y1, 51);
  EXPECT_EQ(viewport.x2, 539);
  EXPECT_EQ(viewport.y2, 229);
  EXPECT_TRUE(viewport.clip);
  EXPECT_EQ(GetColor(), GREEN);
  FillSettingsType fill;
  GetFillSettings(fill);
  EXPECT_EQ(fill.pattern, HATCH_FILL);
  EXPECT_EQ(fill.color, YELLOW);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, SANS_SERIF_FONT);
  EXPECT_EQ(text.charsize, 2);
}

TEST_F(ScreensTest, SessionNumberLabelIsCentredOnItsLength) {
  SessionFrame();
  SetViewPort(0, 0, 639, 349, true);
  TitleLabel(53, 15, SMALL_FONT, 4, " Sessione N\xF8 7 ", YELLOW, BLUE);
  const Page expected = Snapshot(0);

  TheSession().sessionNumberOn = true;
  TheSession().sessionNumber = 7;
  // Whatever was in the corner is drawn over.
  SetViewPort(0, 0, 639, 349, true);
  SetFillStyle(SOLID_FILL, YELLOW);
  Bar(4, 4, 200, 45);
  SessionFrame();
  EXPECT_EQ(FirstDifference(expected, Snapshot(0)), "");

  // A longer number moves the label's centre: 19 characters centre it at x = 65.
  TheSession().sessionNumber = 12345;
  SessionFrame();
  const Page longer = Snapshot(0);
  TheSession().sessionNumberOn = false;
  SessionFrame();
  SetViewPort(0, 0, 639, 349, true);
  TitleLabel(65, 15, SMALL_FONT, 4, " Sessione N\xF8 12345 ", YELLOW, BLUE);
  EXPECT_EQ(FirstDifference(Snapshot(0), longer), "");
}

TEST_F(ScreensTest, TitlePagesAndEscOnTheFirst) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {{"a key shows the second page", {" ", " "}}, {"Esc skips it", {"\x1b"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Page> pages(c.keys.size());
    // KINELAB_SHOT_DIR keeps the pages as pictures for a person to look at.
    const char* shotDir = std::getenv("KINELAB_SHOT_DIR");
    for (size_t i = 0; i < c.keys.size(); ++i) {
      fake.OnWait([&, i] {
        pages[i] = Snapshot(0);
        if (shotDir != nullptr) {
          SaveScreenPng(std::string(shotDir) + "/title_" + std::to_string(c.keys.size()) + "_" +
                        std::to_string(i + 1) + ".png");
        }
        Type(c.keys[i]);
      });
    }
    fake.stepsTaken = 0;
    bool failed = true;
    TitleScreen(failed, "");
    EXPECT_FALSE(failed);
    EXPECT_EQ(fake.stepsTaken, static_cast<int>(c.keys.size()));
    EXPECT_EQ(GetColor(), WHITE) << "the colour graphics started with";
    // The title in light cyan inside the frame, the author in the strip.
    EXPECT_GT(CountColour(pages[0], kMainWindow, LIGHTCYAN), 500);
    EXPECT_GT(CountColour(pages[0], kStrip, LIGHTMAGENTA), 50);
    EXPECT_EQ(PixelAt(pages[0], 100, 150), LIGHTRED);
    if (pages.size() == 2) {
      EXPECT_NE(FirstDifference(pages[0], pages[1], kMainWindow), "");
      EXPECT_GT(CountColour(pages[1], kStrip, WHITE), 50);
      EXPECT_EQ(FirstDifference(pages[0], pages[1], {0, 0, 639, 40}), "") << "same frame";
    }
  }
}

TEST_F(ScreensTest, ClosingPageWaitsForAKeyThenClearsTheScreen) {
  SessionFrame();
  Page closing{};
  ShotThenType(closing, "x");
  ClosingScreen();
  EXPECT_EQ(fake.stepsTaken, 1);
  EXPECT_GT(CountColour(closing, kMainWindow, LIGHTCYAN), 300);
  EXPECT_GT(CountColour(closing, kStrip, LIGHTMAGENTA), 30);
  EXPECT_EQ(CountColour(Snapshot(0), {0, 0, 639, 349}, BLACK), 640 * 350);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x1, 0);
  EXPECT_EQ(viewport.x2, 639);
}

// The window titles of the program: each screen draws its own over the frame, where the one
// of the screen before may still stand.
const char* const kWindowTitles[] = {
    "Men\x97  Principale", "Casi Particolari",  " Visione Solidi ", "Visione Funzioni",
    " Sel. Parametri ",    " Sist.  di  rif. ", "Quota del piano ", "    Polari      ",
    " Quote e colori ",    "      Help      ",
};

// On the frame a title looks as the label alone would; drawn over any other title it leaves
// only its own pixels, whichever is the wider.
TEST_F(ScreensTest, ATitleOverAnyOtherLeavesOnlyItsOwnPixels) {
  for (const char* title : kWindowTitles) {
    SCOPED_TRACE(title);
    SessionFrame();
    TitleLabel(320, 25, SMALL_FONT, 4, title, YELLOW, BLUE);
    const Page alone = Snapshot(0);
    SessionFrame();
    WindowTitle(title);
    ASSERT_EQ(FirstDifference(alone, Snapshot(0)), "") << "the first title on the frame";
    for (const char* before : kWindowTitles) {
      SCOPED_TRACE(std::string("drawn over ") + before);
      SessionFrame();
      WindowTitle(before);
      WindowTitle(title);
      ASSERT_EQ(FirstDifference(alone, Snapshot(0)), "");
    }
  }
}

}  // namespace
