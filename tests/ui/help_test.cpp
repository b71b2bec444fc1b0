/*
 * Runs the help pager, the help menu and its fixed pages on scripted keys and checks the screens
 * they draw. A test queues one answer for each key wait it expects before it calls the code, since
 * the call returns only when its waits have been answered; an answer can first copy the screen
 * into a Page. After the call those shots are compared with text drawn at the expected place and
 * in the expected look, or sampled by pixel and colour. Several tests also require heap use,
 * viewport and drawing colour to be back at their starting values. Positions are absolute: the
 * main window spans x 101-539 and y 51-229, so an offset inside it is added to 101 or 51.
 */
#include "ui/help.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/heap.h"
#include "platform/translation.h"
#include "support/catalogs.h"
#include "support/fresh_program.h"
#include "ui/panels.h"

namespace {

using namespace kltest;

class HelpTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    MainWindow();
  }
  // Left edge 101 and LIGHTCYAN set here are the values the tests expect to find again once the
  // help has returned. Tests that loop over cases call this again, so that no case depends on the
  // settings an earlier comparison left behind.
  static void MainWindow() {
    SetViewPort(101, 51, 539, 229, true);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    SetColor(LIGHTCYAN);
  }
  // Pages the pager shows for the document, each shot at its key wait, answering with keys.
  std::vector<Page> Pages(const std::string& name, const std::vector<std::string>& keys) {
    // The vector gets its full size before any shot is queued: the queued answers fill its
    // elements during ShowDocument, and growing it in between would move them.
    std::vector<Page> pages(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) ShotThenType(pages[i], keys[i]);
    ShowDocument(name, "Esempi Notevoli");
    EXPECT_TRUE(fake.script.empty()) << "fewer pages than keys";
    return pages;
  }
  // An empty range gives an empty text: Lines(1, 0) is how the empty document is made.
  static std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "riga " + std::to_string(i) + "\r\n";
    return text;
  }
};

const TextLook kDocumentLine{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, WHITE, BLACK};

// The place of line i (1-11) of a page in the main window.
ScreenRect LineCell(int i) {
  return {101, 51 + 15 * i - 10, 539, 51 + 15 * i + 1};
}

TEST(KeyboardHelpers, NonZeroKeyAndFlush) {
  PushExtendedKey(kScanF1);
  EXPECT_EQ(ReadNonZeroKey(), kScanF1);
  PushKey('a');
  EXPECT_EQ(ReadNonZeroKey(), 'a');
  PushKey('a');
  // A plain and an extended key are queued together, so the flush has to remove both kinds.
  PushExtendedKey(kScanUp);
  FlushKeyboard();
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(HelpTest, PagerShowsElevenLinesAPage) {
  const struct {
    const char* name;
    int lines;
    // One entry per expected page. Arrow keys are built with an explicit length of 2, because a
    // plain literal would end at its leading zero byte.
    std::vector<std::string> keys;
  } cases[] = {
      {"11 lines: one page", 11, {" "}},
      {"12 lines: two pages", 12, {" ", " "}},
      {"22 lines: two pages", 22, {" ", std::string("\0P", 2)}},
      {"Esc on the first page ends it", 30, {"\x1b"}},
      {"an arrow turns the page", 12, {std::string("\0H", 2), " "}},
      {"empty document: nothing to show", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("Paiuto.doc", Lines(1, c.lines));
    MainWindow();
    const Page before = Snapshot(0);
    const std::vector<Page> pages = Pages("Paiuto.doc", c.keys);
    // The label's background comes back.
    EXPECT_EQ(FirstDifference(before, Snapshot(0), {240, 248, 400, 272}), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x1, 101);
    EXPECT_EQ(GetColor(), LIGHTCYAN);
    for (size_t p = 0; p < pages.size(); ++p) {
      const int first = static_cast<int>(p) * 11 + 1;
      // The label stands below the main window, whose last row is 229, so clearing the window
      // alone would not remove it.
      EXPECT_GT(CountColour(pages[p], {240, 250, 400, 270}, YELLOW), 20) << "the key label";
      EXPECT_EQ(RegionShowsText(pages[p], LineCell(1), 121, 66, "riga " + std::to_string(first),
                                kDocumentLine),
                "")
          << "page " << p + 1;
    }
  }
}

TEST_F(HelpTest, LastPageHoldsTheRemainingLines) {
  folder.Write("Paiuto.doc", Lines(1, 12));
  const std::vector<Page> pages = Pages("Paiuto.doc", {" ", " "});
  EXPECT_EQ(RegionShowsText(pages[0], LineCell(11), 121, 51 + 165, "riga 11", kDocumentLine), "");
  EXPECT_EQ(RegionShowsText(pages[1], LineCell(1), 121, 66, "riga 12", kDocumentLine), "");
  // The first page had "riga 2" in this cell; no white pixel may remain of it once the second
  // page, with its single line, is up.
  EXPECT_EQ(CountColour(pages[1], LineCell(2), WHITE), 0);
}

TEST_F(HelpTest, DocumentIsFoundWhateverTheCaseOfItsName) {
  // The name on disk differs from the requested one in case only, which an exact lookup on a
  // case-sensitive file system would miss. Byte 0x85 is an accented a in code page 437 and must
  // reach the screen as that one character.
  folder.Write("PAIUTO.DOC", "Generalit\x85\r\n");
  const std::vector<Page> pages = Pages("Paiuto.doc", {" "});
  EXPECT_EQ(RegionShowsText(pages[0], LineCell(1), 121, 66, "Generalit\x85", kDocumentLine), "");
}

TEST_F(HelpTest, LongLinesAreCutAtTheWindowEdge) {
  folder.Write("Paiuto.doc", std::string(300, 'M') + "\r\n");
  const std::vector<Page> pages = Pages("Paiuto.doc", {" "});
  // Text starts at x 121 with 8 pixels a character, so character 53 starts at 537 and straddles
  // the window edge at 539. White must reach the last columns inside and be absent from the first
  // ones outside.
  EXPECT_GT(CountColour(pages[0], {530, 56, 539, 66}, WHITE), 0);
  EXPECT_EQ(CountColour(pages[0], {540, 56, 549, 66}, WHITE), 0);
}

TEST_F(HelpTest, MissingDocumentShowsNonTrovoWithTheQuotedName) {
  // The one key is needed although there is no document: the message is a page of its own that
  // waits to be dismissed.
  const std::vector<Page> pages = Pages("Paiuto.doc", {" "});
  EXPECT_EQ(RegionShowsText(pages[0], {101, 51, 539, 229}, 321, 141, "Non trovo \"Paiuto.doc\"",
                            {TRIPLEX_FONT, 4, CENTER_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK}),
            "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
}

// A document that is there but cannot be read is not said to be missing: the page says that
// it cannot be read, and the session goes on.
TEST_F(HelpTest, UnreadableDocumentIsSaidToBeUnreadableAndTheSessionGoesOn) {
  struct Case {
    const char* what;
    // Returns nothing because ASSERT_EQ may only be used in void functions. A failed assertion
    // inside it leaves just the lambda, not the test.
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      // A file that exists and opens but refuses to be read: a write-only file of the kernel.
      {"write_only",
       [](const std::filesystem::path& p) {
         std::filesystem::create_symlink("/proc/self/clear_refs", p);
       }},
      // A FIFO that nobody writes into would keep a plain open waiting for ever.
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case puts a different kind of entry under the same name, and mkfifo fails if the name
    // is taken. For a symbolic link this removes the link, not its target.
    std::filesystem::remove_all(folder.path() / "Casi.doc");
    c.make(folder.path() / "Casi.doc");
    MainWindow();
    const std::vector<Page> pages = Pages("Casi.doc", {" "});
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    const TextLook look{TRIPLEX_FONT, 4, CENTER_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
    // The message takes two lines, with baselines at 121 and 161. The regions meet at rows 131 and
    // 132, so each comparison sees one line; the other would count as a difference.
    EXPECT_EQ(RegionShowsText(pages[0], {101, 51, 539, 131}, 321, 121, "Non posso leggere", look),
              "");
    EXPECT_EQ(RegionShowsText(pages[0], {101, 132, 539, 229}, 321, 161, "\"Casi.doc\"", look), "");
  }
}

// The help menu is entered over the main screen; each case answers every key wait in turn.
TEST_F(HelpTest, TopicsRunTheirPagesAndEscEndsThemEarly) {
  // The bar starts on topic 1, so n presses of this key followed by Enter run topic n + 1.
  const std::string down("\0P", 2);
  // The cases for topics 1 and 6 depend on their documents not being written here; each still
  // needs one key after the menu.
  folder.Write("Hlp.doc", Lines(1, 3));
  folder.Write("Salva.doc", Lines(1, 3));
  const struct {
    const char* name;
    std::vector<std::string> keys;  // one entry per wait
  } cases[] = {
      {"Esc in the menu", {"\x1b"}},
      {"F1 in the menu", {std::string("\0;", 2)}},
      {"topic 1 without its document", {"\r", " "}},
      {"topic 3 with Esc on the orientation page", {down + down + "\r", "\x1b"}},
      {"topic 3 with Esc on the legend", {down + down + "\r", " ", "\x1b"}},
      {"topic 3 through to its document", {down + down + "\r", " ", " ", " "}},
      {"topic 4", {down + down + down + "\r", " "}},
      {"topic 5, all three pages", {down + down + down + down + "\r", " ", " ", " "}},
      {"topic 5, Esc on page 1", {down + down + down + down + "\r", "\x1b"}},
      {"topic 5, Esc on page 2", {down + down + down + down + "\r", " ", "\x1b"}},
      {"topic 6 without its document", {down + down + down + down + down + "\r", " "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& keys : c.keys) fake.OnWait([keys] { Type(keys); });
    fake.stepsTaken = 0;
    MainWindow();
    HelpMenu();
    // The count shows that Esc really cuts a topic short: topic 5 takes four waits in full, the
    // menu and three pages, but two when Esc answers page 1.
    EXPECT_EQ(fake.stepsTaken, static_cast<int>(c.keys.size()));
    EXPECT_TRUE(fake.script.empty());
    // The expectations above do not stop the loop, so answers left over by a failed case must be
    // dropped or they would feed the next one.
    fake.script.clear();
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x1, 101);
    EXPECT_EQ(GetColor(), LIGHTCYAN);
  }
}

TEST_F(HelpTest, EscInTheMenuLeavesTheWindowTitleAlone) {
  // The title lies around y 25, above the main window, so it has to be drawn with the viewport
  // opened to the whole screen.
  SetViewPort(0, 0, 639, 349, true);
  TitleLabel(320, 25, SMALL_FONT, 4, "Men\x97  Principale", YELLOW, BLUE);
  MainWindow();
  const Page before = Snapshot(0);
  Page menu{};
  ShotThenType(menu, "\x1b");
  HelpMenu();
  EXPECT_EQ(FirstDifference(before, Snapshot(0), {200, 5, 440, 45}), "");
  // The menu box is white with a blue double frame and stays on screen.
  EXPECT_EQ(PixelAt(menu, 131, 81), BLUE);
  EXPECT_EQ(PixelAt(menu, 130, 80), WHITE);
  // The pixel here is the old one XORed with DARKGRAY, 8: a black 0 becomes 8, and a second XOR
  // would bring it back.
  EXPECT_EQ(PixelAt(menu, 515, 150), PixelAt(before, 515, 150) ^ DARKGRAY);
  EXPECT_EQ(CountColour(menu, {141, 106, 499, 114}, BLACK), 0) << "row 1 highlighted";

  // Seven bytes: three two-byte down arrows and Enter, which runs topic 4.
  fake.OnWait([] { Type(std::string("\0P\0P\0P\r", 7)); });
  fake.OnWait([] { Type(" "); });
  HelpMenu();
  EXPECT_GT(CountColour(Snapshot(0), {200, 5, 440, 45}, YELLOW), 0);
  // The old title is yellow as well, so the colour count alone would also pass if nothing had been
  // redrawn.
  EXPECT_NE(FirstDifference(before, Snapshot(0), {200, 5, 440, 45}), "") << "Help title drawn";
}

TEST_F(HelpTest, LegendShowsTheFiveLineColours) {
  // The main menu's text style is current when the help runs.
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  char key = 0;
  Page legend{};
  ShotThenType(legend, "x");
  ShowLegend(key);
  EXPECT_EQ(key, 'x');
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, TRIPLEX_FONT);
  EXPECT_EQ(text.charsize, 3);
  EXPECT_EQ(text.horiz, CENTER_TEXT);
  const struct {
    int colour, y;
  } samples[] = {
      {WHITE, 14}, {LIGHTRED, 34}, {LIGHTGREEN, 54}, {LIGHTMAGENTA, 94}, {LIGHTCYAN, 134}};
  for (const auto& s : samples) {
    EXPECT_EQ(CountColour(legend, {111, 51 + s.y, 161, 51 + s.y}, s.colour), 51) << s.y;
    EXPECT_EQ(CountColour(legend, {111, 51 + s.y + 4, 161, 51 + s.y + 4}, s.colour), 51);
  }
  EXPECT_EQ(CountColour(Snapshot(0), {101, 51, 539, 229}, BLACK), 439 * 179) << "window cleared";
  // The explanations in the 8x8 font, right of the samples.
  const TextLook white{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, WHITE, BLACK};
  // The region starts at x 162, just past the sample lines. The seven leading blanks take 56
  // pixels, which puts the colon at 167.
  EXPECT_EQ(
      RegionShowsText(legend, {162, 62, 539, 71}, 111, 71, "       : Spigoli del solido", white),
      "");
  EXPECT_EQ(RegionShowsText(legend, {162, 142, 539, 151}, 111, 151,
                            "       : Proiezione degli assi cartesiani sul piano ", white),
            "");
}

// Topic 3 shows the orientation page and then the legend, both in the 8x8 font, whatever
// style the main menu left.
TEST_F(HelpTest, GeneralTopicPagesUseTheSmallBitmapFont) {
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  Page orientation{}, legend{};
  fake.OnWait([] { Type(std::string("\0P\0P\r", 5)); });
  ShotThenType(orientation, " ");
  // Esc on the legend ends the topic before its document, so no further answer is queued.
  ShotThenType(legend, "\x1b");
  HelpMenu();
  EXPECT_TRUE(fake.script.empty());
  const TextLook white{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, WHITE, BLACK};
  EXPECT_EQ(RegionShowsText(orientation, {271, 92, 539, 101}, 271, 101, "Orientamento del", white),
            "");
  EXPECT_EQ(RegionShowsText(legend, {162, 82, 539, 91}, 111, 91,
                            "       : Assi coordinati solidali al moto rigido", white),
            "");
}

TEST_F(HelpTest, ArchiveFormatPagesShowTheirLines) {
  std::vector<Page> pages(3);
  for (Page& page : pages) ShotThenType(page, " ");
  ShowArchiveFormatPages();
  EXPECT_TRUE(fake.script.empty());
  EXPECT_EQ(GetColor(), LIGHTCYAN);
  // The y values are baselines counted from the window's top: 20 means row 71, with rows 62-71
  // compared. Names in the column are padded to 50 characters, so centring on x 321 starts them
  // all at 121.
  const struct {
    int page, y, colour;
    std::string text;
  } lines[] = {
      {0, 20, LIGHTCYAN, "Qualora si desideri redarre gli archivi contenenti le"},
      {0, 80, LIGHTCYAN, "siglio, \x8A necessario conoscere le regole di codifica"},
      {1, 20, WHITE, "Prima riga -->numero dei vertici (intero);"},
      {1, 100, WHITE, "vertice" + std::string(43, ' ')},
      {2, 40, LIGHTCYAN, "scrivere nuovi moti, ma \x8A pi\x97 conveniente editare un"},
      {2, 170, WHITE, "P.S. I file dei solidi devono avere estensione .dwg ."},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(RegionShowsText(pages[l.page], {101, 51 + l.y - 9, 539, 51 + l.y}, 321, 51 + l.y,
                              l.text, {DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, l.colour, BLACK}),
              "");
  }
}

TEST_F(HelpTest, EscOnAnArchiveFormatPageSkipsTheRest) {
  fake.OnWait([] { Type("\x1b"); });
  ShowArchiveFormatPages();
  EXPECT_EQ(fake.stepsTaken, 1);
}

TEST_F(HelpTest, OrientationPageReturnsItsKey) {
  char key = 0;
  Page page{};
  ShotThenType(page, "\x1b");
  ShowFixedFrameOrientation(key);
  EXPECT_EQ(key, kKeyEsc);
  EXPECT_EQ(PixelAt(page, 101 + 60, 51 + 100), LIGHTGREEN) << "the Z axis";
  EXPECT_EQ(PixelAt(page, 101 + 200, 51 + 150), LIGHTGREEN) << "the X axis";
  EXPECT_EQ(GetColor(), LIGHTCYAN);
}

// The documents of the language of the run stand in a folder named after it; where one is
// missing the Italian document stands in for it.
TEST_F(HelpTest, TheLanguagesDocumentFirstThenTheItalianOne) {
  ScratchFolder catalogs;
  // The catalog's one entry is not what is checked; it gives the language "en" a catalog to load.
  ASSERT_TRUE(CompileCatalog(catalogs.path(), "en", "msgid \"Legenda\"\nmsgstr \"Legend\"\n"));
  folder.Write("Paiuto.doc", "riga 1\r\n");
  const struct {
    const char* name;
    std::vector<std::string> codes;
    // The Italian case has the English document present too, which shows that the language, not
    // the mere existence of the file, selects the folder.
    bool englishDocument;
    const char* shown;
  } cases[] = {
      {"Italian", {}, true, "riga 1"},
      {"English", {"en"}, true, "line 1"},
      {"English without its document", {"en"}, false, "riga 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetLanguage(c.codes, catalogs.path().string()));
    if (c.englishDocument) {
      folder.Write("en/Paiuto.doc", "line 1\r\n");
    } else {
      // The cases share one folder, so the English document written by the earlier ones has to go.
      std::filesystem::remove(folder / "en" / "Paiuto.doc");
    }
    MainWindow();
    const std::vector<Page> pages = Pages("Paiuto.doc", {" "});
    EXPECT_EQ(RegionShowsText(pages[0], LineCell(1), 121, 66, c.shown, kDocumentLine), "");
  }
}

// A translation is as long as its language needs: the column of names on the second page
// of the archive formats stays a column, and a longer name is shown whole.
TEST_F(HelpTest, ArchiveFormatPagesShowTranslationsOfAnyLength) {
  ScratchFolder catalogs;
  // Longer than the 50 characters names are padded to, so it must be drawn with neither blanks
  // added nor letters cut.
  const std::string longName(60, 'v');
  ASSERT_TRUE(CompileCatalog(catalogs.path(), "en",
                             "msgid \"vertice\"\nmsgstr \"" + longName +
                                 "\"\n\nmsgid \"coordinate vertice\"\nmsgstr \"vertex "
                                 "coordinates\"\n"));
  ASSERT_TRUE(SetLanguage({"en"}, catalogs.path().string()));
  std::vector<std::string> drawn;
  // Recording the strings themselves lets the trailing blanks be checked, which leave no pixels:
  // "vertex coordinates" has 18 characters and gets 32 blanks.
  ReportDrawnTexts([&drawn](const DrawnText& text) { drawn.push_back(text.text); });
  for (int page = 0; page < 3; ++page) fake.OnWait([] { Type(" "); });
  ShowArchiveFormatPages();
  EXPECT_TRUE(fake.script.empty());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), longName), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "vertex coordinates" + std::string(32, ' ')),
            drawn.end());
  // What the catalog does not translate stays Italian.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Prima riga -->numero dei vertici (intero);"),
            drawn.end());
}

}  // namespace
