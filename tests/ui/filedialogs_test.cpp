#include "ui/filedialogs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/heap.h"
#include "support/fresh_program.h"
#include "ui/panels.h"

namespace {

using namespace kltest;

class FileDialogTest : public FreshProgram {
 protected:
  // The name starts empty, and a miss leads back to the input field, so the scripts here end with
  // a name that exists in the folder.
  std::string AskExisting(const std::string& ext = ".dwg") {
    std::string name;
    InputExistingFile("Immetti solido :", "Input File", ext, name, WHITE, GREEN);
    return name;
  }
};

// Tests compare the whole list of tones with this one, so an extra, a missing or a different tone
// fails.
const ToneHeard kFileBeep{600, 40};

// The message line of the warning box, compared against the same text drawn alone.
std::string MessageShown(const Page& shot, const std::string& text) {
  // The result is an empty string when the region matches and a description of the difference
  // otherwise, so callers compare it with "".
  return RegionShowsText(shot, {102, 262, 538, 271}, 322, 267, text,
                         {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED});
}

// A name cell of a listing in the box (55, 50)-(575, 220).
ScreenRect ListCell(int row, int column) {
  // Rows count from 1 and columns from 0, four to a row. Row 1, column 0 gives the text origin
  // (67, 81) and the cell (67, 71)-(167, 82); row 10, column 3 gives (457, 207).
  const int x = 57 + 10 + 130 * column;
  const int y = 52 + 15 + 14 * row;
  return {x, y - 10, x + 100, y + 1};
}

// The byte 0x85 lies outside ASCII and must pass through unchanged, as must digits, the colon, the
// backslash and the underscore.
TEST(UpperCase, OnlyLatinLettersChange) {
  EXPECT_EQ(UpperCase("cubo.dwg"), "CUBO.DWG");
  EXPECT_EQ(UpperCase("a:\\dati\\x_1"), "A:\\DATI\\X_1");
  EXPECT_EQ(UpperCase("gi\x85"), "GI\x85");
  EXPECT_EQ(UpperCase(""), "");
}

TEST_F(FileDialogTest, ExistingNameIsTheTypedTextWithItsExtension) {
  folder.Write("cubo.dwg", "x");
  // Stored in another case than the one typed below: the returned name keeps the typed spelling
  // and backslash, not the spelling on disk.
  folder.Write("DATI/Prisma.DWG", "x");
  const struct {
    const char* typed;
    const char* name;
  } cases[] = {
      {"cubo", "cubo.dwg"},
      {"CUBO", "CUBO.dwg"},                  // names are found whatever their case
      {"dati\\prisma", "dati\\prisma.dwg"},  // a typed directory, DOS-style
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // On a busy screen a box that is not put back exactly leaves a difference; on a plain one a
    // wrong restore could go unnoticed.
    Scribble();
    const Page before = Snapshot(0);
    Type(std::string(c.typed) + "\r");
    EXPECT_EQ(AskExisting(), c.name);
    EXPECT_TRUE(fake.beeps.empty());
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  }
}

// The extension is added even when one was typed, so "cubo.dwg" looks for CUBO.DWG.DWG and misses
// although cubo.dwg exists. An empty field looks for ".DWG", and the third case misses because
// only the .dwg file is there.
TEST_F(FileDialogTest, MissIsAnsweredWithABeepAndTheQuestion) {
  folder.Write("cubo.dwg", "x");
  const struct {
    const char* typed;
    const char* ext;
    const char* message;
  } cases[] = {
      {"cubo.dwg", ".dwg", "Non trovo CUBO.DWG.DWG, vuoi vedere lista ?(S/N) "},
      {"", ".dwg", "Non trovo .DWG, vuoi vedere lista ?(S/N) "},
      {"cubo", ".fct", "Non trovo CUBO.FCT, vuoi vedere lista ?(S/N) "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fake.beeps.clear();
    Scribble();
    const Page before = Snapshot(0);
    Type(std::string(c.typed) + "\r");
    Page question{};
    Page again{};
    // This must be queued before the next action: the first wait is the question, the second is
    // the input field shown again.
    ShotThenType(question, "n");
    // Any answer but S gives the box back with an empty field.
    fake.OnWait([&] {
      again = Snapshot(0);
      // Written only now, after the first miss, so that the second attempt succeeds and the call
      // can return.
      folder.Write(std::string("cubo") + c.ext, "x");
      Type("cubo\r");
    });
    EXPECT_EQ(AskExisting(c.ext), std::string("cubo") + c.ext);
    // One beep for the miss and none for the second name, which is found.
    EXPECT_EQ(fake.beeps, std::vector<ToneHeard>{kFileBeep});
    // The field spans 201 columns and 14 rows, both ends included. All of it being black means the
    // rejected text was cleared.
    EXPECT_EQ(CountColour(again, {332, 182, 532, 195}, BLACK), 201 * 14);
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    EXPECT_EQ(MessageShown(question, c.message), "");
    // Puts the folder back to cubo.dwg alone. A cubo.fct left behind would turn a later .fct miss
    // into a hit.
    std::remove((folder.path() / (std::string("cubo") + c.ext)).c_str());
    folder.Write("cubo.dwg", "x");
  }
}

// Four waits follow the miss on "x": the question, the directory, the listing and the input field
// again. The strip compared at x 586 to 591 lies right of the listing's edge at 575, so the
// listing cannot hide a leftover of the input box.
TEST_F(FileDialogTest, AnswerSListsTheFilesWithTheInputBoxClosed) {
  folder.Write("cubo.dwg", "x");
  folder.Write("motore.fct", "x");
  Scribble();
  const Page before = Snapshot(0);
  Type("x\r");
  Page list{};
  fake.OnWait([] { Type("s"); });       // the question
  fake.OnWait([] { Type("\r"); });      // the directory: the current one
  ShotThenType(list, " ");              // the listing
  fake.OnWait([] { Type("cubo\r"); });  // the input box again
  EXPECT_EQ(AskExisting(), "cubo.dwg");
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  // The input box is gone while the listing shows: its right part is the busy screen.
  EXPECT_EQ(FirstDifference(before, list, {586, 121, 591, 220}), "");
  EXPECT_EQ(PixelAt(list, 55, 50), LIGHTGREEN);
  EXPECT_EQ(RegionShowsText(list, ListCell(1, 0), 67, 81, "cubo.dwg",
                            {DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK}),
            "");
  // The cell to the right is where a second name would go, so motore.fct would show up here if the
  // mask let it through.
  EXPECT_EQ(CountColour(list, ListCell(1, 1), LIGHTCYAN), 0) << "only the .dwg file";
}

// Turns a listing into a vector of page pictures, so that tests can check the number of pages and
// the contents of each one.
class FileListTest : public FileDialogTest {
 protected:
  // Lists with the path typed, recording a shot of every page.
  std::vector<Page> List(const std::string& path, const std::string& mask = "*.dwg") {
    Type(path + "\r");
    // Sized before the actions are queued because they write by index. Eight pages are the most
    // that can be recorded, enough for 320 names at 40 a page.
    pages_.assign(8, Page{});
    for (int i = 0; i < 8; ++i) {
      fake.OnWait([this, i] {
        pages_[i] = Snapshot(0);
        ++shown_;
        Type(" ");
      });
    }
    FileList(mask, 55, 50, 575, 220);
    // Actions left over from a short listing would otherwise answer the waits of a later dialog.
    fake.script.clear();
    return {pages_.begin(), pages_.begin() + shown_};
  }
  std::vector<Page> pages_;
  // List adds to this count without resetting it, so a test that lists twice must set it to 0 in
  // between; otherwise two one-page listings would report 1 and then 2 pages.
  int shown_ = 0;
};

// Two digits keep alphabetical and numerical order the same up to 99: f09 comes before f10.
std::string NumberedName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.dwg", i);
  return name;
}

TEST_F(FileListTest, FortyNamesFillOnePageAndTheFortyFirstStartsAnother) {
  for (int i = 0; i < 41; ++i) folder.Write(NumberedName(i), "x");
  // Does not match the mask, so it must not appear as a 42nd name.
  folder.Write("zz.fct", "x");
  Scribble();
  const Page before = Snapshot(0);
  const std::vector<Page> pages = List("");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  const TextLook cyan{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
  // Row by row from the left: the 40th name is in row 10, column 4.
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(10, 3), 57 + 10 + 390, 52 + 15 + 140,
                            NumberedName(39), cyan),
            "");
  // The second name stands to the right of the first, not below it, which settles that rows are
  // filled first.
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(1, 1), 57 + 140, 52 + 29, NumberedName(1), cyan),
            "");
  EXPECT_EQ(RegionShowsText(pages[1], ListCell(1, 0), 67, 81, NumberedName(40), cyan), "");
  // Both cells held names on the first page, so finding them empty shows that the box is cleared
  // between pages.
  EXPECT_EQ(CountColour(pages[1], ListCell(1, 1), LIGHTCYAN), 0);
  EXPECT_EQ(CountColour(pages[1], ListCell(10, 3), LIGHTCYAN), 0);
}

// The counts sit on the page limits: an empty listing still shows one page, and exactly 40 or 80
// names must not bring an extra empty one.
TEST_F(FileListTest, PageCountFollowsTheNumberOfNames) {
  const struct {
    int files;
    size_t pages;
  } cases[] = {{0, 1}, {1, 1}, {40, 1}, {80, 2}, {81, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(folder.path() / "d");
    std::filesystem::create_directories(folder.path() / "d");
    for (int i = 0; i < c.files; ++i) folder.Write("d/" + NumberedName(i), "x");
    shown_ = 0;
    EXPECT_EQ(List("d\\").size(), c.pages);
  }
}

TEST_F(FileListTest, MissingDirectoryShowsTheHeaderAloneUntilAKey) {
  folder.Write("cubo.dwg", "x");
  const std::vector<Page> pages = List("nonce\\");
  ASSERT_EQ(pages.size(), 1u);
  // The region begins at y 62, just below the header line, so the header's own light cyan is not
  // counted.
  EXPECT_EQ(CountColour(pages[0], {57, 62, 573, 218}, LIGHTCYAN), 0);
  EXPECT_EQ(RegionShowsText(pages[0], {57, 52, 573, 61}, 57 + 260, 53, "Directory: nonce\\*.dwg",
                            {DEFAULT_FONT, 1, CENTER_TEXT, TOP_TEXT, LIGHTCYAN, BLACK}),
            "");
}

// The mask is appended directly to the typed text: "dati" becomes "dati*.dwg", which matches
// datiuno.dwg but does not look inside the directory dati.
TEST_F(FileListTest, PathWithoutFinalSeparatorIsANamePrefix) {
  folder.Write("datiuno.dwg", "x");
  folder.Write("altro.dwg", "x");
  folder.Write("dati/dentro.dwg", "x");
  const std::vector<Page> pages = List("dati");
  ASSERT_EQ(pages.size(), 1u);
  const TextLook cyan{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(1, 0), 67, 81, "datiuno.dwg", cyan), "");
  EXPECT_EQ(CountColour(pages[0], ListCell(1, 1), LIGHTCYAN), 0);
}

// Names longer than the sixteen characters between two columns are shortened in the middle
// with a mark, so that every cell shows its own name alone and the last column stays in the
// box; a name that fits is shown whole.
TEST_F(FileListTest, LongNamesAreShortenedWithAMarkAndNeverOverprint) {
  // A shortened name has 14 characters: normally five from the start, the mark, and the last
  // eight, so 01 and 02 stay distinct. When the extension itself is too long, as in the last
  // entry, the split is seven, the mark and six. The entries stand in alphabetical order because
  // the loop below derives each cell from the index.
  const struct {
    const char* name;
    const char* shown;
  } names[] = {
      {"esercizio_lungo_01.dwg", "eserc~o_01.dwg"},  // 22 characters
      {"esercizio_lungo_02.dwg", "eserc~o_02.dwg"},
      {"nomedavverolungo.dwg", "nomed~ungo.dwg"},  // 20
      {"nomedavverolungoo.dwg", "nomed~ngoo.dwg"},
      {"okay.dwg", "okay.dwg"},
      {"quattordici.dwg", "quatt~dici.dwg"},  // 15: one more than a column holds
      {"tredicicar.dwg", "tredicicar.dwg"},   // 14: fits
      {"x.estensionelunghissima.dwg", "x.est~sima.dwg"},
      {"zz.lunghissimaestensione", "zz.lung~nsione"},
  };
  for (const auto& n : names) folder.Write(n.name, "x");
  const std::vector<Page> pages = List("", "*.*");
  ASSERT_EQ(pages.size(), 1u);
  const TextLook cyan{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
    SCOPED_TRACE(names[i].name);
    // Index 3 falls in the last column at x 457, where 14 characters of 8 pixels end at 568,
    // inside the edge at 572; a fifteenth would cross it. That is why long names stand at indexes
    // 3 and 7.
    const int row = 1 + i / 4, column = i % 4;
    const int x = 57 + 10 + 130 * column, y = 52 + 15 + 14 * row;
    // The whole cell up to the next column, or to the box's inside edge after the last one.
    const ScreenRect cell{x, y - 9, std::min(x + 129, 572), y + 1};
    EXPECT_EQ(RegionShowsText(pages[0], cell, x, y, names[i].shown, cyan), "");
  }
}

TEST_F(FileDialogTest, NewFileAsksBeforeOverwriting) {
  folder.Write("moto.fct", "x");
  const struct {
    const char* name;
    // The number of waits is part of the expectation: after Esc the name is asked again, so that
    // case needs three, and it beeps twice because the overwrite question comes up twice.
    std::vector<std::string> waits;  // keys typed at each wait after the first name
    const char* result;
    size_t beeps;
  } cases[] = {
      {"new name", {}, "nuovo.fct", 0},
      {"existing, answered S", {"s"}, "moto.fct", 1},
      {"existing, answered N, then a new name", {"N", "nuovo\r"}, "nuovo.fct", 1},
      {"Esc is not a yes", {"\x1b", "moto\r", "S"}, "moto.fct", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.beeps.clear();
    Scribble();
    const Page before = Snapshot(0);
    // Only the case without further waits starts with the unused name; the others start with moto,
    // which exists, to bring up the question. The dialog only returns a name and creates no file,
    // so nuovo is still free in the third case.
    Type(std::string(c.result) == "nuovo.fct" && c.waits.empty() ? "nuovo\r" : "moto\r");
    for (const std::string& keys : c.waits) fake.OnWait([keys] { Type(keys); });
    std::string name;
    InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
    EXPECT_EQ(name, c.result);
    EXPECT_EQ(fake.beeps, std::vector<ToneHeard>(c.beeps, kFileBeep));
    // An action still queued would mean that an expected question was never asked.
    EXPECT_TRUE(fake.script.empty());
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  }
}

// A file called only by its extension would be hidden, and offered again as ".FCT": no
// name is refused with the file beep and the field is asked again.
TEST_F(FileDialogTest, NewFileWithoutANameIsAskedAgain) {
  fake.OnWait([] { Type("\r"); });
  // Spaces alone count as no name, just like the empty field before.
  fake.OnWait([] { Type("   \r"); });
  fake.OnWait([] { Type("nuovo\r"); });
  // A previous value that must not come back when the field is left empty.
  std::string name = "old.fct";
  InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
  EXPECT_EQ(name, "nuovo.fct");
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{kFileBeep, kFileBeep}));
  EXPECT_TRUE(fake.script.empty());
}

// A file to write is named, not placed: a name that would lead out of the working folder
// (a separator of either kind, a drive or "..") is refused with the file beep and a message,
// and the field is asked again. Nothing is looked up outside the folder meanwhile.
TEST_F(FileDialogTest, NewFileNameWithAPathIsRefusedAndAskedAgain) {
  fs::create_directory(folder / "fuori");
  folder.Write("fuori/vittima.fct", "x");
  const char* const typed[] = {
      "..\\fuori\\pwn", "../fuori/vittima", "/tmp/x", "..\\", "..", "a:moto", "fuori\\vittima",
  };
  for (const char* path : typed) {
    SCOPED_TRACE(path);
    fake.beeps.clear();
    Scribble();
    const Page before = Snapshot(0);
    Type(std::string(path) + "\r");
    Page refused{};
    ShotThenType(refused, "x");
    fake.OnWait([] { Type("nuovo\r"); });
    std::string name;
    InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
    EXPECT_EQ(name, "nuovo.fct");
    EXPECT_EQ(fake.beeps, std::vector<ToneHeard>{kFileBeep});
    EXPECT_EQ(MessageShown(refused, "Solo un nome, senza percorso: niente \\ / : .."), "");
    EXPECT_TRUE(fake.script.empty());
    EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
  }
}

TEST_F(FileDialogTest, OverwriteQuestionNamesTheFileInCapitals) {
  folder.Write("moto.fct", "x");
  Type("moto\r");
  Page question{};
  ShotThenType(question, "S");
  std::string name;
  InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
  // Only the file name is put in capitals; the rest of the sentence keeps its case.
  EXPECT_EQ(MessageShown(question, "MOTO.FCT gi\x85 presente,sovrascrivo ?(S/N) "), "");
}

// The path gets no extension and no change of case, and it is accepted without a question although
// the test creates no such directory.
TEST_F(FileDialogTest, InputPathReturnsTheTextAsTyped) {
  Scribble();
  const Page before = Snapshot(0);
  Page box{};
  fake.OnWait([&] {
    box = Snapshot(0);
    Type("A:\\DATI\r");
  });
  std::string path = "old";
  InputPath("Immetti albero di ricerca", path, GREEN, WHITE);
  EXPECT_EQ(path, "A:\\DATI");
  EXPECT_EQ(PixelAt(box, 88, 134), GREEN);
  // The field is entirely black at the first wait, so the old value of path is not offered for
  // editing.
  EXPECT_EQ(CountColour(box, {340, 196, 540, 209}, BLACK), 201 * 14);
  EXPECT_EQ(FirstDifference(before, Snapshot(0)), "");
  EXPECT_EQ(HeapInUse(), heapInUseAtStart);
}

}  // namespace
