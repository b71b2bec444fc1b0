// Text in the bitmap and stroke fonts: widths against the ink drawn, justification,
// the fits the screens depend on, and code page 437 in every font.
#include <cstring>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class TextTest : public FreshProgram {
 protected:
  // The ink of a text drawn alone on a cleared page.
  static std::optional<Rect> InkOf(int font, int size, int horiz, int vert, int x, int y,
                                   const std::string& text) {
    ClearDevice();
    SetColor(WHITE);
    SetTextStyle(font, HORIZ_DIR, size);
    SetTextJustify(horiz, vert);
    OutTextXY(x, y, text);
    return InkBox(Snapshot());
  }
};

const int kAllFonts[] = {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT};

TEST_F(TextTest, TextWidthIsTheWidthOfTheInk) {
  const std::string texts[] = {"Menu",          "Visione dei solidi", "W", "Mem: 124Kb", "(x)",
                               "Universit\x85", "\xE0 = \xE5\xFD"};
  for (int font : kAllFonts) {
    for (int size : {1, 2, 3, 4, 7}) {
      for (const std::string& text : texts) {
        SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size) + " \"" +
                     text + "\"");
        const auto ink = InkOf(font, size, LEFT_TEXT, TOP_TEXT, 10, 20, text);
        if (font == DEFAULT_FONT && 8 * size * static_cast<int>(text.size()) > 620) continue;
        ASSERT_TRUE(ink);
        const int width = TextWidth(text);
        // The bitmap cells carry their own side bearings, up to three pixels a side.
        EXPECT_NEAR(ink->x2 - ink->x1 + 1, width, font == DEFAULT_FONT ? 5 * size : 2);
        EXPECT_NEAR(ink->x1, 10, font == DEFAULT_FONT ? 3 * size : 1);
      }
    }
  }
}

TEST_F(TextTest, BlanksAtTheEndsWidenTheText) {
  for (int font : kAllFonts) {
    SCOPED_TRACE(font);
    SetTextStyle(font, HORIZ_DIR, 4);
    EXPECT_GT(TextWidth(" Sessione "), TextWidth("Sessione"));
    EXPECT_GT(TextWidth(" "), 0);
    EXPECT_EQ(TextWidth(""), 0);
  }
}

TEST_F(TextTest, TextHeightSpansCapitalsAndDescenders) {
  for (int font : kAllFonts) {
    for (int size : {1, 3, 4, 6}) {
      SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size));
      const auto ink = InkOf(font, size, LEFT_TEXT, TOP_TEXT, 10, 20, "Hgp");
      ASSERT_TRUE(ink);
      EXPECT_NEAR(ink->y2 - ink->y1 + 1, TextHeight("Hgp"), font == DEFAULT_FONT ? 2 * size : 2);
      EXPECT_NEAR(ink->y1, 20, font == DEFAULT_FONT ? size : 1);
    }
  }
}

TEST_F(TextTest, LargerSizesGiveLargerText) {
  for (int font : kAllFonts) {
    SCOPED_TRACE(font);
    int lastWidth = 0;
    int lastHeight = 0;
    for (int size = 1; size <= 10; ++size) {
      SetTextStyle(font, HORIZ_DIR, size);
      EXPECT_GT(TextWidth("Animazione"), lastWidth) << size;
      EXPECT_GT(TextHeight("Animazione"), lastHeight) << size;
      lastWidth = TextWidth("Animazione");
      lastHeight = TextHeight("Animazione");
    }
    SetTextStyle(font, HORIZ_DIR, 4);
    const int four = TextWidth("Animazione");
    SetTextStyle(font, HORIZ_DIR, 8);
    EXPECT_NEAR(TextWidth("Animazione"), 2 * four, 3);
  }
}

// The reference point is the left end, the centre or the right end of the text, and
// its top, middle or bottom: the bottom of the cell for the bitmap font, the baseline
// for the stroke fonts.
TEST_F(TextTest, JustificationPlacesTheTextAroundThePoint) {
  const int x = 320;
  const int y = 175;
  for (int font : kAllFonts) {
    SCOPED_TRACE(font);
    SetTextStyle(font, HORIZ_DIR, 4);
    const std::string text = "HEH";  // no descenders: the ink ends on the baseline
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    const int tol = font == DEFAULT_FONT ? 4 : 1;
    for (int horiz : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT}) {
      SCOPED_TRACE(horiz);
      const auto ink = InkOf(font, 4, horiz, TOP_TEXT, x, y, text);
      ASSERT_TRUE(ink);
      const int expected = horiz == LEFT_TEXT     ? ink->x1
                           : horiz == CENTER_TEXT ? (ink->x1 + ink->x2) / 2
                                                  : ink->x2;
      EXPECT_NEAR(expected, x, tol);
    }
    const auto top = InkOf(font, 4, LEFT_TEXT, TOP_TEXT, x, y, text);
    const auto middle = InkOf(font, 4, LEFT_TEXT, CENTER_TEXT, x, y, text);
    const auto bottom = InkOf(font, 4, LEFT_TEXT, BOTTOM_TEXT, x, y, text);
    ASSERT_TRUE(top && middle && bottom);
    EXPECT_NEAR(top->y1, y, tol);
    if (font == DEFAULT_FONT) {
      EXPECT_NEAR(bottom->y2, y, tol);
      EXPECT_NEAR(middle->y1, y - h / 2, tol);
    } else {
      EXPECT_EQ(bottom->y2, y) << "the baseline";
      // The middle of the letter body (capitals and descenders) is at y.
      EXPECT_NEAR(middle->y1, y - h / 2, 1);
    }
    EXPECT_GT(w, 0);
  }
}

// The box of a text is where OutTextXY draws it with the settings in force: the ink lies in it
// for every font and justification, and the 8x8 font's full blocks fill it exactly.
TEST_F(TextTest, TheTextBoxHoldsTheInkAsTheJustificationPlacesIt) {
  for (int font : kAllFonts) {
    for (int size : {1, 3}) {
      for (int horiz : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT}) {
        for (int vert : {int{TOP_TEXT}, int{CENTER_TEXT}, int{BOTTOM_TEXT}}) {
          SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size) +
                       " justify " + std::to_string(horiz) + "/" + std::to_string(vert));
          const std::string text = font == DEFAULT_FONT ? "\xDB\xDB\xDB" : "Hgp";
          const auto ink = InkOf(font, size, horiz, vert, 321, 175, text);
          ASSERT_TRUE(ink);
          const TextBoxType box = TextBox(321, 175, text);
          EXPECT_EQ(box.right - box.left + 1, TextWidth(text));
          EXPECT_EQ(*ink, (Rect{box.left, box.top, box.right, box.bottom}));
        }
      }
    }
  }
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const TextBoxType empty = TextBox(10, 10, "");
  EXPECT_LT(empty.right, empty.left) << "an empty text covers nothing";
}

// A text's box is cleared with a margin round it, where the viewport puts the text, and cut
// to the viewport when it clips; nothing else on the page changes.
TEST_F(TextTest, ClearTextBoxClearsWhereTheTextWouldStand) {
  struct Case {
    const char* what;
    bool clip;
    int x, y, horiz, margin;
    Rect cleared;  // absolute
  };
  const Case cases[] = {
      {"left, in the viewport", true, 5, 10, LEFT_TEXT, 2, {103, 58, 122, 69}},
      {"centred, no margin", true, 40, 20, CENTER_TEXT, 0, {132, 70, 147, 77}},
      {"at the viewport's corner, cut to it", true, 0, 0, LEFT_TEXT, 2, {100, 50, 117, 59}},
      {"the same without clipping", false, 0, 0, LEFT_TEXT, 2, {98, 48, 117, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
    Scribble();
    const Page before = Snapshot();
    SetViewPort(100, 50, 300, 120, c.clip);
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetTextJustify(c.horiz, TOP_TEXT);
    ClearTextBox(c.x, c.y, "AB", c.margin);
    const Page after = Snapshot();
    const Rect& r = c.cleared;
    EXPECT_EQ(CountColour(after, r, kBackgroundPixel), (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1));
    EXPECT_EQ(FirstChangeOutside(before, after, r), "");
    ViewPortType v;
    GetViewSettings(v);
    EXPECT_EQ(v.x1, 100);
    EXPECT_EQ(v.clip, c.clip);
  }
}

TEST_F(TextTest, OutTextMovesTheCurrentPositionOnlyWhenLeftJustified) {
  for (int font : kAllFonts) {
    SCOPED_TRACE(font);
    SetTextStyle(font, HORIZ_DIR, 2);
    SetTextJustify(LEFT_TEXT, TOP_TEXT);
    MoveTo(30, 40);
    OutText("Uno");
    EXPECT_EQ(GetX(), 30 + TextWidth("Uno"));
    EXPECT_EQ(GetY(), 40);
    SetTextJustify(CENTER_TEXT, TOP_TEXT);
    MoveTo(300, 40);
    OutText("Due");
    EXPECT_EQ(GetX(), 300);
  }
}

TEST_F(TextTest, TheStrokeFontsLookDifferent) {
  std::vector<Page> pages;
  for (int font : kAllFonts) {
    InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 10, 10, "Girevola");
    pages.push_back(Snapshot());
  }
  for (size_t a = 0; a < pages.size(); ++a)
    for (size_t b = a + 1; b < pages.size(); ++b) EXPECT_NE(pages[a], pages[b]) << a << " " << b;
}

// ---- the fits of the screens ---------------------------------------------------------

TEST_F(TextTest, MainMenuRowsInTriplexThreeStandThirtyPixelsApartWithoutOverlap) {
  const char* rows[] = {"- Visione dei solidi", "- Lettura delle funzioni", "- Percorso guidato",
                        "- Selezione parametri fondamentali", "- Animazione principale"};
  SetViewPort(101, 51, 539, 229, true);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  // The selection bar steps by half its spacing of 15 plus the text height.
  EXPECT_EQ(15 / 2 + TextHeight("M"), 30);
  int previousBottom = -1;
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(rows[row - 1]);
    ClearDevice();
    SetViewPort(101, 51, 539, 229, true);
    SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
    OutTextXY(20, 5 + 30 * row, rows[row - 1]);
    const auto ink = InkBox(Snapshot());
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->y1, previousBottom);
    previousBottom = ink->y2;
    EXPECT_LE(ink->x2, 539) << "inside the main window";
    EXPECT_LE(20 + TextWidth(rows[row - 1]), 439);
    // The bar of that row, y = 17 + 30 (row - 1) and th + 1 high, covers the text.
    const int barTop = 51 + 17 + 30 * (row - 1);
    EXPECT_GE(ink->y1, barTop - 1);
    EXPECT_LE(ink->y2, barTop + TextHeight("M") + 1);
  }
}

TEST_F(TextTest, TitleWordsInGothicFiveStayApartInsideTheMainWindow) {
  SetViewPort(101, 51, 539, 229, true);
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 5);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetColor(LIGHTCYAN);
  OutTextXY(220, 70, "Gire");
  const auto gire = InkBox(Snapshot());
  ClearDevice();
  SetViewPort(101, 51, 539, 229, true);
  OutTextXY(220, 130, "vola");
  const auto vola = InkBox(Snapshot());
  ASSERT_TRUE(gire && vola);
  EXPECT_GT(gire->y1, 51) << "the top of the title is not cut off";
  EXPECT_LT(gire->y2, vola->y1);
  EXPECT_LT(vola->y2, 229);
  EXPECT_NEAR((gire->x1 + gire->x2) / 2, 101 + 220, 2);
  // The closing page's "Fine Sessione" in Gothic size 7 fits the window's width.
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 7);
  EXPECT_LE(TextWidth("Fine Sessione"), 439);
}

TEST_F(TextTest, LabelsInSmallFourFitATenPixelLine) {
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  EXPECT_LE(TextHeight("M") + 2, 10);
  const auto ink = InkOf(SMALL_FONT, 4, CENTER_TEXT, CENTER_TEXT, 53, 15, " Sessione N\xF8 7 ");
  ASSERT_TRUE(ink);
  EXPECT_LE(ink->y2 - ink->y1 + 1, 10);
  // A label's bar, centred on the text and the text height plus 2 tall, holds all
  // of its ink, accents and descenders included.
  const std::string title = " Men\x97  Principale gp ";
  const int h = TextHeight(title) + 2;
  const auto label = InkOf(SMALL_FONT, 4, CENTER_TEXT, CENTER_TEXT, 320, 25, title);
  ASSERT_TRUE(label);
  EXPECT_GE(label->y1, 25 - h / 2);
  EXPECT_LE(label->y2, 25 + h / 2 + 1);
  // The label of the session number, centred at x = 53, clears the frame at x = 3.
  EXPECT_GT(53 - (TextWidth(" Sessione N\xF8 7 ") + 4) / 2 - 1, 3);
  // The free-memory label centred at x = 595 stays inside the frame at x = 636.
  EXPECT_LT(595 + (TextWidth("Mem:  12288Kb") + 4) / 2 + 1, 637);
}

TEST_F(TextTest, TitlePagesInTriplexFourFitTheWindowLineByLine) {
  const char* lines[] = {"Studio di un moto", "rigido tridimensionale", "in proiezione prospettica",
                         "od assonometrica."};
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_LE(TextHeight("M"), 30);
  for (const char* line : lines) EXPECT_LE(TextWidth(line), 439) << line;
}

TEST_F(TextTest, IntroCapitalsFitTheirFallingSquares) {
  struct Row {
    int font;
    const char* letters;
    int pitch;  // the narrowest distance between two letters of the row
  };
  const Row rows[] = {{GOTHIC_FONT, "ILVANOSERB", 45}, {TRIPLEX_FONT, "VOLAGIRE", 35}};
  for (const Row& row : rows) {
    for (const char* c = row.letters; *c; ++c) {
      const std::string letter(1, *c);
      SCOPED_TRACE(letter);
      const auto ink = InkOf(row.font, 6, LEFT_TEXT, TOP_TEXT, 100, 100, letter);
      ASSERT_TRUE(ink);
      EXPECT_LE(ink->x2 - ink->x1 + 1, row.pitch);
      EXPECT_LE(ink->y2, 100 + 55);
      EXPECT_LE(ink->x2, 100 + 55);
    }
  }
}

// ---- code page 437 -----------------------------------------------------------------

TEST_F(TextTest, AccentedLettersSignsAndGreekShowInEveryFont) {
  struct Character {
    uint8_t code;
    char base;  // the letter it is made from, 0 when none
  };
  const Character characters[] = {
      {0x8A, 'e'}, {0x85, 'a'}, {0x97, 'u'}, {0x95, 'o'}, {0x82, 'e'}, {0x8D, 'i'},
      {0x90, 'E'}, {0x87, 'c'}, {0xA4, 'n'}, {0x81, 'u'}, {0xF8, 0},   {0xFD, 0},
      {0x9F, 0},   {0xE0, 0},   {0xE1, 0},   {0xE5, 0},   {0xE9, 0},   {0xE3, 0},
      {0xEA, 0},   {0xE6, 0},   {0xF1, 0},   {0xEC, 0},
  };
  for (int font : kAllFonts) {
    for (const Character& c : characters) {
      SCOPED_TRACE("font " + std::to_string(font) + " code " + std::to_string(c.code));
      const std::string text(1, static_cast<char>(c.code));
      const auto ink = InkOf(font, 4, LEFT_TEXT, BOTTOM_TEXT, 100, 100, text);
      ASSERT_TRUE(ink) << "no ink";
      const Page accented = Snapshot();
      InkOf(font, 4, LEFT_TEXT, BOTTOM_TEXT, 100, 100, "?");
      EXPECT_NE(Snapshot(), accented) << "drawn as a question mark";
      if (c.base != 0) {
        const auto base = InkOf(font, 4, LEFT_TEXT, BOTTOM_TEXT, 100, 100, std::string(1, c.base));
        ASSERT_TRUE(base);
        EXPECT_NE(Snapshot(), accented) << "the accent is missing";
        // Accents above stand over the letter; the cedilla hangs below it.
        if (c.code == 0x87) {
          EXPECT_GT(ink->y2, base->y2);
        } else if (c.code != 0x8D && !(font == DEFAULT_FONT && c.base <= 'Z')) {
          // (an 8x8 cell has no room above its capitals: the letter is made smaller)
          EXPECT_LT(ink->y1, base->y1);
        }
      }
    }
  }
}

TEST_F(TextTest, GreekLettersAreDistinctGlyphs) {
  // Letters that sit side by side in the code page must not share a drawing.
  const uint8_t codes[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB};
  for (int font : kAllFonts) {
    SCOPED_TRACE(font);
    std::vector<Page> pages;
    for (uint8_t code : codes) {
      InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 50, 50, std::string(1, static_cast<char>(code)));
      pages.push_back(Snapshot());
    }
    for (size_t a = 0; a < pages.size(); ++a)
      for (size_t b = a + 1; b < pages.size(); ++b)
        EXPECT_NE(pages[a], pages[b]) << std::hex << int(codes[a]) << " " << int(codes[b]);
  }
}

TEST_F(TextTest, BitmapGlyphsOfTheConsoleAndTheScreen) {
  struct GlyphCase {
    uint8_t code;
    bool ink;
  };
  const GlyphCase cases[] = {{'A', true},  {' ', false}, {0x00, false}, {0xFF, false},
                             {0x82, true}, {0xE0, true}, {0xDB, true},  {0xB0, true}};
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(int(c.code));
    const uint8_t* small = BitmapGlyph8x8(c.code);
    const uint8_t* large = ConsoleGlyph8x16(c.code);
    bool smallInk = false;
    bool largeInk = false;
    for (int r = 0; r < 8; ++r) smallInk = smallInk || small[r];
    for (int r = 0; r < 16; ++r) largeInk = largeInk || large[r];
    EXPECT_EQ(smallInk, c.ink);
    EXPECT_EQ(largeInk, c.ink);
  }
  // The full block is solid; é is e with an accent; alpha is not sharp s.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(ConsoleGlyph8x16(0xDB)[r], 0xFF);
  EXPECT_NE(std::memcmp(BitmapGlyph8x8(0x82), BitmapGlyph8x8('e'), 8), 0);
  EXPECT_NE(std::memcmp(BitmapGlyph8x8(0xE0), BitmapGlyph8x8(0xE1), 8), 0);
  EXPECT_NE(std::memcmp(BitmapGlyph8x8(0xE5), BitmapGlyph8x8(0xF3), 8), 0);
  EXPECT_NE(std::memcmp(ConsoleGlyph8x16(0xE0), ConsoleGlyph8x16(0xE1), 16), 0);
}

TEST_F(TextTest, EveryCharacterOfTheUpperHalfHasItsOwnDrawingInTheStrokeFonts) {
  for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT}) {
    SCOPED_TRACE(font);
    InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 50, 50, "?");
    const Page question = Snapshot();
    for (int code = 0x80; code <= 0xFE; ++code) {
      const auto ink = InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 50, 50, std::string(1, char(code)));
      EXPECT_TRUE(ink) << std::hex << code;
      EXPECT_NE(Snapshot(), question) << std::hex << code;
    }
    // The no-break space and the control codes are blank.
    EXPECT_FALSE(InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 50, 50, "\xFF\x01\x0D\x1F"));
  }
}

TEST_F(TextTest, BoxPiecesWrittenSideBySideJoin) {
  for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT}) {
    SCOPED_TRACE(font);
    const std::string rule(6, '\xC4');  // a horizontal single line
    const auto ink = InkOf(font, 4, LEFT_TEXT, TOP_TEXT, 50, 50, rule);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->y1, ink->y2) << "one straight line";
    EXPECT_EQ(CountColour(Snapshot(), {ink->x1, ink->y1, ink->x2, ink->y1}, WHITE),
              ink->x2 - ink->x1 + 1)
        << "without gaps";
    EXPECT_NEAR(ink->x2 - ink->x1 + 1, TextWidth(rule), 1);
  }
}

}  // namespace
