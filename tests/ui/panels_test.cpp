/*
 * Checks the screen furniture: dialog frames, shadows, labels, the status strip, message boxes,
 * text wrapping and the timed wait. Most tests follow one pattern: cover the screen with a
 * pattern, take a snapshot, run the panel, and compare pixels, drawing settings and heap with what
 * was there before. Panels that save the ground under them come in pairs, such as OpenDialog with
 * CloseDialog and ShadowOn with ShadowOff, and the second call must get the object that the first
 * returned. Text is wrapped by WrapText, so the expected lines of the longer messages are taken
 * from it.
 */
#include "ui/panels.h"

#include "platform/heap.h"
#include "support/fresh_program.h"
#include "support/screen.h"

namespace {

using namespace kltest;

// The free-memory switch outlives a single test, so this fixture resets it for those that turn it
// on.
class PanelsTest : public FreshProgram {
 protected:
  // The tests that switch the free-memory label on leave it off for the next program.
  void TearDown() override {
    SetFreeMemoryLabel(false);
    // The base tear-down comes last, while the program that the switch belongs to is still up.
    FreshProgram::TearDown();
  }
};

// One frame to open: where its box and shadows lie, and the frame and fill colours to look for.
struct DialogCase {
  const char* name;
  DialogGeometry geometry;
  int frame, fill;
};

// Every dialog frame of the program, over a screen where every pixel counts.
TEST_F(PanelsTest, EveryDialogFrameGivesTheScreenAndTheHeapBack) {
  // The first three geometries are constants; the file list's is computed from its corners, so
  // that calculation is covered here too.
  const DialogCase cases[] = {
      {"message box", kMessageBoxGeometry, WHITE, LIGHTRED},
      {"input box", kInputBoxGeometry, WHITE, CYAN},
      {"path box", kInputPathGeometry, GREEN, WHITE},
      {"file list", FileListGeometry(55, 50, 575, 220), LIGHTGREEN, BLACK},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scribble();
    SetViewPort(101, 51, 539, 229, true);
    SetColor(LIGHTMAGENTA);
    SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 3);
    // Font, justification and colour are set to values unlike the ones a dialog would plausibly
    // draw with, so a setting that is not restored is noticed.
    SetTextJustify(RIGHT_TEXT, TOP_TEXT);
    const DrawingSettings settings = CurrentDrawingSettings();
    const Page before = Snapshot(0);
    // Measured just before opening, so the image saved by the frame is not part of the figure to
    // return to.
    const long heap = HeapInUse();

    DialogFrame frame = OpenDialog(c.geometry, c.frame, c.fill);
    const Page open = Snapshot(0);
    const ScreenRect& b = c.geometry.box;
    // Double frame, filled inside, shadows darkened by XOR with dark grey.
    EXPECT_EQ(PixelAt(open, b.x1, b.y1), c.frame);
    EXPECT_EQ(PixelAt(open, b.x1 + 1, b.y1 + 1), c.frame);
    EXPECT_EQ(PixelAt(open, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2), c.fill);
    // Samples one pixel in three both ways. ASSERT stops at the first wrong pixel, where EXPECT
    // could report thousands.
    for (const ScreenRect& s : {c.geometry.rightShadow, c.geometry.bottomShadow}) {
      for (int y = s.y1; y <= s.y2; y += 3) {
        for (int x = s.x1; x <= s.x2; x += 3) {
          ASSERT_EQ(PixelAt(open, x, y), PixelAt(before, x, y) ^ DARKGRAY) << x << "," << y;
        }
      }
    }
    ViewPortType inside;
    GetViewSettings(inside);
    // The frame is two pixels thick, so drawing inside starts 2 in from the left and ends 2 before
    // the bottom.
    EXPECT_EQ(inside.x1, b.x1 + 2);
    EXPECT_EQ(inside.y2, b.y2 - 2);

    // Whatever is drawn inside is thrown away with the box.
    SetColor(YELLOW);
    // The line aims far beyond the box. The dialog's viewport has to clip it, because pixels drawn
    // outside the box would survive CloseDialog.
    Line(0, 0, 1000, 1000);
    OutTextXY(5, 5, "contenuto");

    CloseDialog(frame);
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heap);
    EXPECT_EQ(CurrentDrawingSettings(), settings);
  }
}

// A frame that goes without CloseDialog would lose the screen under it: a programming mistake.
TEST_F(PanelsTest, AFrameDroppedOpenStopsTheProgram) {
#ifdef NDEBUG
  // The check for a frame left open is an assertion, so with NDEBUG there is nothing that could
  // stop the program.
  GTEST_SKIP() << "assertions are off in this build (configure with -DKINELAB_ASSERTIONS=ON)";
#else
  // The block's closing brace destroys the open frame. EXPECT_DEATH runs the block in a child
  // process, so this test's own program carries on, and the message must contain the given words.
  EXPECT_DEATH({ DialogFrame frame = OpenDialog(kInputBoxGeometry, WHITE, BLUE); },
               "without CloseDialog");
#endif
}

TEST_F(PanelsTest, NestedBoxesClosedInReverseOrderRestoreTheScreen) {
  Scribble();
  const Page before = Snapshot(0);
  DialogFrame outer = OpenDialog(kInputBoxGeometry, WHITE, BLUE);
  const Page outerOpen = Snapshot(0);
  // The inner box overlaps the outer one, so the ground it saves includes part of that box.
  // Closing the outer first would let the inner one paint those pieces back later.
  DialogFrame inner = OpenDialog(kMessageBoxGeometry, WHITE, LIGHTRED);
  CloseDialog(inner);
  EXPECT_EQ(FirstDifference(outerOpen, Snapshot(0)), "");
  CloseDialog(outer);
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
}

TEST_F(PanelsTest, ShadowIsUndoneByTheSameBlockAndLeavesTheScratchPageClear) {
  Scribble();
  const Page before = Snapshot(0);
  SetColor(GREEN);
  HeapImage shadow = ShadowOn(200, 100, 260, 140);
  // The shadow is prepared on page 1, so the active page has to be set back to 0 or later drawing
  // would go unseen.
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetColor(), GREEN);
  const Page shaded = Snapshot(0);
  // The shadow XORs with 8, and both corners are tested because the rectangle includes its edges.
  // The areas just above it and to its right must not change.
  EXPECT_EQ(PixelAt(shaded, 200, 100), PixelAt(before, 200, 100) ^ 8);
  EXPECT_EQ(PixelAt(shaded, 260, 140), PixelAt(before, 260, 140) ^ 8);
  EXPECT_EQ(FirstDifference(before, shaded, {0, 0, 639, 99}), "");
  EXPECT_EQ(FirstDifference(before, shaded, {261, 100, 639, 140}), "");
  // Page 1 must be black over all 640 by 350 pixels, or remains of this shadow could get into
  // whatever is prepared there next.
  EXPECT_EQ(CountColour(PageData(1), {0, 0, 639, 349}, BLACK), 640 * 350);
  EXPECT_GT(HeapInUse(), heapInUseAtStart);

  // XOR with the same block a second time restores the colours: (p ^ 8) ^ 8 is p again. The
  // block's heap is released here as well.
  ShadowOff(shadow);
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
}

TEST(FreeMemoryText, NumberRightAlignedInFiveWithAtLeastOneBlank) {
  // Bytes are divided by 1024 and rounded down, so 1023 gives 0 and 126976 gives 124. After "Mem:
  // " comes a field five wide that keeps at least one blank of its own: 124 gets two, while 12288
  // and 123456 get one and make the text longer.
  const struct {
    long bytes;
    const char* text;
  } cases[] = {
      {126976, "Mem:   124Kb"},
      {7168, "Mem:     7Kb"},
      {12288L * 1024, "Mem:  12288Kb"},
      {1023, "Mem:     0Kb"},
      {99999L * 1024 + 1023, "Mem:  99999Kb"},
      {123456L * 1024, "Mem:  123456Kb"},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeMemoryText(c.bytes), c.text) << c.bytes;
}

TEST_F(PanelsTest, FreeMemoryLabelShowsTheHeapOnlyWhenSwitchedOn) {
  Scribble();
  const Page before = Snapshot(0);
  // The budget is raised by what is already in use, which leaves exactly 126976 bytes free, the
  // 124Kb expected below.
  SetHeapBudget(126976 + HeapInUse());
  ShowFreeMemory();
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "") << "switch off: nothing drawn";

  SetFreeMemoryLabel(true);
  // The label lies outside this viewport. It has to be drawn all the same, and the viewport put
  // back afterwards.
  SetViewPort(101, 51, 539, 229, true);
  ShowFreeMemory();
  const Page shown = Snapshot(0);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x1, 101);

  // Builds the expected picture by hand: the same pattern once more, then the same label through
  // TitleLabel. This depends on Scribble repeating its pattern exactly.
  Scribble();
  TitleLabel(595, 15, SMALL_FONT, 4, "Mem:   124Kb", YELLOW, BLUE);
  EXPECT_EQ(FirstDifference(Snapshot(0), shown), "");
  EXPECT_GT(CountColour(shown, {560, 5, 635, 25}, YELLOW), 10);
}

TEST_F(PanelsTest, FreeMemoryLabelShowsWhatAnOpenDialogTakesAndGivesBack) {
  SetFreeMemoryLabel(true);
  const ScreenRect label{540, 0, 639, 30};
  ShowFreeMemory();
  const Page closed = Snapshot(0);
  // ShowFreeMemory is not called again from here on, so the changes in the label must come from
  // OpenDialog and CloseDialog themselves.
  DialogFrame frame = OpenDialog(kInputBoxGeometry, WHITE, BLUE);
  EXPECT_NE(FirstDifference(closed, Snapshot(0), label), "") << "the box image is counted";
  CloseDialog(frame);
  EXPECT_EQ(FirstDifference(closed, Snapshot(0), label), "");
}

TEST_F(PanelsTest, EmptyTitleLabelIsABarFourWideInARedFrame) {
  SetColor(GREEN);
  // The label at x 320 is far outside this small viewport, which shows that TitleLabel works in
  // screen coordinates.
  SetViewPort(10, 10, 100, 100, true);
  TitleLabel(320, 100, SMALL_FONT, 4, "", YELLOW, BLUE);
  const Page shot = Snapshot(0);
  // With no text the bar runs from 318 to 322, two pixels either side of the centre. The red frame
  // is one pixel thick, so 316 and 324 are background again.
  for (int x = 318; x <= 322; ++x) EXPECT_EQ(PixelAt(shot, x, 100), BLUE) << x;
  EXPECT_EQ(PixelAt(shot, 317, 100), RED);
  EXPECT_EQ(PixelAt(shot, 323, 100), RED);
  EXPECT_EQ(PixelAt(shot, 316, 100), BLACK);
  EXPECT_EQ(PixelAt(shot, 324, 100), BLACK);
  EXPECT_EQ(GetColor(), GREEN);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x2, 100);
}

TEST_F(PanelsTest, OverlayLabelSavesWhatItCoversAndGivesItBack) {
  Scribble();
  const Page before = Snapshot(0);
  HeapImage label = OverlayLabel(320, 260, " <Esc> = fine ");
  const Page shown = Snapshot(0);
  EXPECT_GT(CountColour(shown, {250, 250, 390, 270}, BLUE), 100);
  // Gives back both the ground saved by OverlayLabel and its heap, so the label object must be
  // kept until this call.
  RemoveOverlayLabel(label);
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
}

TEST_F(PanelsTest, StatusLineClearsTheStripAndClipsAWideText) {
  Scribble();
  const Page before = Snapshot(0);
  SetColor(GREEN);
  // Eighty wide letters in this font cannot fit the strip, which forces clipping at both ends.
  StatusLine(TRIPLEX_FONT, std::string(80, 'W'), WHITE, 4);
  const Page shot = Snapshot(0);
  // Outside the strip nothing moved; inside there are only the text and the background.
  EXPECT_EQ(FirstDifference(before, shot, {0, 0, 639, 280}), "");
  EXPECT_EQ(FirstDifference(before, shot, {0, 281, 80, 349}), "");
  EXPECT_EQ(FirstDifference(before, shot, {560, 281, 639, 349}), "");
  EXPECT_EQ(FirstDifference(before, shot, {0, 330, 639, 349}), "");
  const ScreenRect strip{81, 281, 559, 329};
  const int area = 479 * 49;
  // White and black together must account for all 479 * 49 pixels. Any other colour would be
  // pattern that the strip failed to clear.
  EXPECT_EQ(CountColour(shot, strip, WHITE) + CountColour(shot, strip, BLACK), area);
  EXPECT_GT(CountColour(shot, {81, 281, 90, 329}, WHITE), 0) << "text reaches the left edge";
  EXPECT_EQ(GetColor(), GREEN);

  // An empty text is the way to clear the strip: the ground is still painted, but nothing is
  // written.
  StatusLine(TRIPLEX_FONT, "", BLACK, 3);
  EXPECT_EQ(CountColour(Snapshot(0), strip, BLACK), area);

  // A text that fits is centred on the strip's point (321, 301).
  SetViewPort(101, 51, 539, 229, true);
  StatusLine(TRIPLEX_FONT, "Legenda", GREEN, 4);
  EXPECT_EQ(RegionShowsText(Snapshot(0), strip, 321, 301, "Legenda",
                            {TRIPLEX_FONT, 4, CENTER_TEXT, CENTER_TEXT, GREEN, BLACK}),
            "");
}

TEST_F(PanelsTest, CornerMarkIsAFilledArrowInASquare) {
  Scribble();
  // A small viewport with clipping off, an unusual pair, so that both the rectangle and the clip
  // flag are seen to be restored.
  SetViewPort(5, 5, 50, 50, false);
  CornerMark(579, 121, BLUE, WHITE);
  const Page shot = Snapshot(0);
  // The mark is placed by its right edge: 579 - 22 = 557 is its left column, and the offsets below
  // count from there.
  const int left = 579 - 22, top = 121;
  EXPECT_EQ(PixelAt(shot, left + 1, top + 1), BLUE);   // square
  EXPECT_EQ(PixelAt(shot, left + 3, top + 3), WHITE);  // background
  EXPECT_EQ(PixelAt(shot, left + 7, top + 7), BLUE);   // filled arrow head
  EXPECT_EQ(PixelAt(shot, left + 12, top + 10), BLUE);
  EXPECT_EQ(PixelAt(shot, left + 18, top + 10), WHITE);
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x2, 50);
  EXPECT_FALSE(viewport.clip);
}

TEST_F(PanelsTest, MessageBoxReturnsTheKeyUpperCasedAndRestoresTheScreen) {
  // An extended key answers 0 and must take its scan code along. Del has scan code 83, the letter
  // S, which would otherwise be left waiting and answer the following question. Upper-casing stops
  // at plain letters: 0x85 comes back unchanged.
  const struct {
    const char* name;
    std::vector<uint8_t> keys;
    char expected;
    int keysLeft;
  } cases[] = {
      {"s", {'s'}, 'S', 0},
      {"N", {'N'}, 'N', 0},
      {"accented letters stay", {0x85}, static_cast<char>(0x85), 0},
      // Taken whole: its scan code must not answer the next question.
      {"extended key", {0, kScanUp}, 0, 0},
      {"extended key whose scan code is a letter", {0, kScanDel}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scribble();
    const Page before = Snapshot(0);
    // The caller's settings, all of which the box changes while it is open.
    SetViewPort(101, 51, 539, 229, true);
    SetFillStyle(HATCH_FILL, GREEN);
    SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 2);
    SetTextJustify(RIGHT_TEXT, TOP_TEXT);
    const DrawingSettings settings = CurrentDrawingSettings();
    // Queued before the box opens, so MessageBox finds its answer at once and does not wait.
    for (uint8_t k : c.keys) PushKey(k);
    EXPECT_EQ(MessageBox("Scala assurda"), c.expected);
    EXPECT_EQ(KeysWaiting(), c.keysLeft);
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    EXPECT_EQ(CurrentDrawingSettings(), settings);
  }
}

TEST_F(PanelsTest, MessageBoxLooksTheSameWhateverColourWasCurrent) {
  Page withGreen{}, withYellow{};
  // The box is opened twice over the same pattern with a different current colour. A part drawn
  // without setting its own colour would make the two shots differ.
  for (auto [colour, shot] : {std::pair{GREEN, &withGreen}, std::pair{YELLOW, &withYellow}}) {
    Scribble();
    SetColor(colour);
    ShotThenType(*shot, "n");
    MessageBox("Non trovo CUBO.DWG");
    EXPECT_EQ(GetColor(), colour);
  }
  EXPECT_EQ(FirstDifference(withGreen, withYellow), "");
  // The sign is blue and white only.
  const ScreenRect sign{102 + 16, 202, 102 + 84, 202 + 48};
  EXPECT_EQ(CountColour(withGreen, sign, GREEN), 0);
  EXPECT_GT(CountColour(withGreen, sign, BLUE), 100);
  EXPECT_GT(CountColour(withGreen, sign, WHITE), 100);
  EXPECT_EQ(RegionShowsText(withGreen, {190, 204, 510, 240}, 322, 220, "Errore di I/O",
                            {TRIPLEX_FONT, 4, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED}),
            "");
  // The one line of text, in the 8x8 font, centred in the box.
  EXPECT_EQ(RegionShowsText(withGreen, {160, 262, 480, 271}, 322, 267, "Non trovo CUBO.DWG",
                            {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED}),
            "");
}

TEST(WrapText, BreaksAtBlanksAndSplitsOnlyWordsLongerThanALine) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::vector<std::string> lines;
  };
  // Runs of blanks shrink to one, blanks at the ends vanish, and an empty text still gives one
  // empty line. A word that is too long starts on a new line and is cut by the column count; its
  // last piece may share a line with the next word, as in "ij c" at width 4.
  const Case cases[] = {
      {"", 10, {""}},
      {"uno due", 7, {"uno due"}},
      {"uno due tre", 7, {"uno due", "tre"}},
      {"  uno   due  ", 20, {"uno due"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab abcdefghij c", 4, {"ab", "abcd", "efgh", "ij c"}},
      {"riga 12: atteso", 8, {"riga 12:", "atteso"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.columns), c.lines) << c.text;
  }
  // A message of the archives: no line is too long, and every word is there in its order.
  const std::string message =
      "A:\\DATI\\ESERCIZIO-NUMERO-DODICI.FCT, riga 6: atteso il tipo della legge (At+B, "
      "At^2+Bt+C, Asen(wt+f)+B, Acos(wt+f)+B, Aesp(wt+f)+B, Aln(wt+f)+B o A/(wt+f)+B)";
  // Joining the lines with single blanks gives the message back only if no word was cut, lost or
  // moved.
  std::string joined;
  for (const std::string& line : WrapText(message, 54)) {
    EXPECT_LE(line.size(), 54u) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, message);
}

// A text wider than the box gets the lines it needs below the sign, the box growing when
// they need the room, and the screen and the heap come back as they were.
TEST_F(PanelsTest, MessageBoxBreaksALongTextOverLinesAndGrowsForMany) {
  // At 54 columns a line holds seven of these words, 7 * 7 - 1 = 48 characters, since an eighth
  // would need 55. Twenty words therefore give three lines and thirty-five give five.
  auto words = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "parola ";
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> centres;  // absolute y of each line's centre
    int bottom;                // absolute y of the box's lower frame
  };
  // Lines are 10 pixels apart. Two lines lie evenly about 267, the place of a single one, and the
  // frame stays at 280. From three lines on the first centre is 258 and the lower frame lies 6
  // below the last centre: 278 + 6 = 284 and 298 + 6 = 304.
  const Case cases[] = {
      {"two_lines", "bad.fct, riga 3: " + std::string(40, 'x'), {262, 272}, 280},
      {"three_lines", words(20), {258, 268, 278}, 284},
      {"five_lines", words(35), {258, 268, 278, 288, 298}, 304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scribble();
    const Page before = Snapshot(0);
    const DrawingSettings settings = CurrentDrawingSettings();
    Page open{};
    ShotThenType(open, "n");
    EXPECT_EQ(MessageBox(c.text), 'N');
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    EXPECT_EQ(CurrentDrawingSettings(), settings);
    const std::vector<std::string> lines = WrapText(c.text, 54);
    // Has to be an ASSERT, because the loop below uses the same index for lines and centres.
    ASSERT_EQ(lines.size(), c.centres.size());
    EXPECT_EQ(PixelAt(open, 320, c.bottom), WHITE) << "the lower frame";
    EXPECT_EQ(PixelAt(open, 320, c.bottom - 2), LIGHTRED) << "inside the box";
    // When the box grows, its shadow must move down with it and not darken this point.
    EXPECT_EQ(PixelAt(open, 560, c.bottom + 5), PixelAt(before, 560, c.bottom + 5))
        << "beside the shadow";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int y = c.centres[i];
      EXPECT_EQ(RegionShowsText(open, {104, y - 4, 536, y + 3}, 322, y, lines[i],
                                {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED}),
                "")
          << lines[i];
    }
  }
}

// A message in the strip: one that fits stands where the strip's own line would, a longer
// one takes the lines it needs, and more than the strip holds ends in dots on its fifth.
TEST_F(PanelsTest, StatusMessageBreaksItsTextOverTheLinesOfTheStrip) {
  const ScreenRect strip{81, 281, 559, 329};
  Scribble();
  StatusLine(DEFAULT_FONT, "cubo.dwg, riga 3: atteso", LIGHTRED, 1);
  const Page single = Snapshot(0);
  // The same pattern again, so that the strip is the only thing that could differ between the two
  // shots.
  Scribble();
  StatusMessage("cubo.dwg, riga 3: atteso", LIGHTRED);
  EXPECT_EQ(FirstDifference(single, Snapshot(0), strip), "");

  std::string text;
  for (int i = 0; i < 20; ++i) text += "vertice ";
  StatusMessage(text, LIGHTRED);
  const Page three = Snapshot(0);
  // The strip takes 59 columns of 8 pixels, 472 of its 479. Seven words of eight characters, less
  // the last blank, make 55, so twenty words need three lines.
  const std::vector<std::string> lines = WrapText(text, 59);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The centres are 291, 301 and 311, with the middle line on the strip's own centre.
    const int y = 281 + 10 + 10 * static_cast<int>(i);
    EXPECT_EQ(RegionShowsText(three, {81, y - 4, 559, y + 4}, 321, y, lines[i],
                              {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, LIGHTRED, BLACK}),
              "")
        << i;
  }

  std::string many;
  // Sixty words at seven a line need nine lines, more than the five that the strip holds.
  for (int i = 0; i < 60; ++i) many += "legami_ ";
  StatusMessage(many, LIGHTRED);
  const Page full = Snapshot(0);
  EXPECT_EQ(CountColour(full, strip, LIGHTRED) + CountColour(full, strip, BLACK), 479 * 49)
      << "the lines stay inside the strip";
  // The fifth line keeps at most 56 characters so that the three dots still fit in 59 columns.
  // This one has 55, which makes 58 with the dots.
  const std::string fifth = WrapText(many, 59)[4].substr(0, 56) + "...";
  EXPECT_EQ(RegionShowsText(full, {81, 281 + 42 - 4, 559, 281 + 42 + 4}, 321, 281 + 42, fifth,
                            {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, LIGHTRED, BLACK}),
            "");
}

TEST_F(PanelsTest, WaitOrKeyWaitsTwoMillisecondsAStepOrNotAtAll) {
  fake.pollMs = 0;  // the clock counts the waits alone
  const uint64_t start = ClockMs();
  // With no key waiting, 50 steps of 2 ms pass in full, 100 ms on the simulated clock.
  WaitOrKey(50);
  EXPECT_EQ(ClockMs() - start, 100u);
  PushKey('x');
  // A waiting key ends the call before its first step, so the clock still stands at 100, and the
  // key itself is not read.
  WaitOrKey(50);
  EXPECT_EQ(ClockMs() - start, 100u);
  EXPECT_EQ(KeysWaiting(), 1) << "the key stays for the next read";
}

}  // namespace
