#include "ui/filedialogs.h"

#include <cstdio>

#include "platform/heap.h"
#include "widget_test_support.h"

namespace {

using namespace widget_test;

class FileDialogTest : public FolderTest {
 protected:
  std::string AskExisting(const std::string& ext = ".dwg") {
    std::string name;
    InputExistingFile("Immetti solido :", "Input File", ext, name, WHITE, GREEN);
    return name;
  }
};

const BeepRecord kFileBeep{600, 40};

// The message line of the warning box, compared against the same text drawn alone.
std::string MessageShown(const Page& shot, const std::string& text) {
  return RegionShowsText(shot, {102, 262, 538, 271}, 322, 267, text,
                         {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED});
}

// A name cell of a listing in the box (55, 50)-(575, 220).
ScreenRect ListCell(int row, int column) {
  const int x = 57 + 10 + 130 * column;
  const int y = 52 + 15 + 14 * row;
  return {x, y - 10, x + 100, y + 1};
}

TEST(UpperCase, OnlyLatinLettersChange) {
  EXPECT_EQ(UpperCase("cubo.dwg"), "CUBO.DWG");
  EXPECT_EQ(UpperCase("a:\\dati\\x_1"), "A:\\DATI\\X_1");
  EXPECT_EQ(UpperCase("gi\x85"), "GI\x85");
  EXPECT_EQ(UpperCase(""), "");
}

TEST_F(FileDialogTest, ExistingNameIsTheTypedTextWithItsExtension) {
  MakeFile("cubo.dwg");
  MakeFile("DATI/Prisma.DWG");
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
    BusyScreen();
    const Page before = Shot();
    Type(std::string(c.typed) + "\r");
    EXPECT_EQ(AskExisting(), c.name);
    EXPECT_TRUE(rec.beeps.empty());
    EXPECT_EQ(FirstDifference(before, Shot()), "");
    EXPECT_EQ(HeapInUse(), heapBefore);
  }
}

TEST_F(FileDialogTest, MissIsAnsweredWithABeepAndTheQuestion) {
  MakeFile("cubo.dwg");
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
    rec.beeps.clear();
    BusyScreen();
    const Page before = Shot();
    Type(std::string(c.typed) + "\r");
    Page question{};
    Page again{};
    ShotThenType(question, "n");
    // Any answer but S gives the box back with an empty field.
    OnWait([&] {
      again = Shot();
      MakeFile(std::string("cubo") + c.ext);
      Type("cubo\r");
    });
    EXPECT_EQ(AskExisting(c.ext), std::string("cubo") + c.ext);
    EXPECT_EQ(rec.beeps, std::vector<BeepRecord>{kFileBeep});
    EXPECT_EQ(CountColour(again, {332, 182, 532, 195}, BLACK), 201 * 14);
    EXPECT_EQ(FirstDifference(before, Shot()), "");
    EXPECT_EQ(HeapInUse(), heapBefore);
    EXPECT_EQ(MessageShown(question, c.message), "");
    std::remove((dir_ / (std::string("cubo") + c.ext)).c_str());
    MakeFile("cubo.dwg");
  }
}

TEST_F(FileDialogTest, AnswerSListsTheFilesWithTheInputBoxClosed) {
  MakeFile("cubo.dwg");
  MakeFile("motore.fct");
  BusyScreen();
  const Page before = Shot();
  Type("x\r");
  Page list{};
  OnWait([] { Type("s"); });       // the question
  OnWait([] { Type("\r"); });      // the directory: the current one
  ShotThenType(list, " ");         // the listing
  OnWait([] { Type("cubo\r"); });  // the input box again
  EXPECT_EQ(AskExisting(), "cubo.dwg");
  EXPECT_EQ(FirstDifference(before, Shot()), "");
  EXPECT_EQ(HeapInUse(), heapBefore);
  // The input box is gone while the listing shows: its right part is the busy screen.
  EXPECT_EQ(FirstDifference(before, list, {586, 121, 591, 220}), "");
  EXPECT_EQ(PixelOf(list, 55, 50), LIGHTGREEN);
  EXPECT_EQ(RegionShowsText(list, ListCell(1, 0), 67, 81, "cubo.dwg",
                            {DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK}),
            "");
  EXPECT_EQ(CountColour(list, ListCell(1, 1), LIGHTCYAN), 0) << "only the .dwg file";
}

class FileListTest : public FileDialogTest {
 protected:
  // Lists with the path typed, recording a shot of every page.
  std::vector<Page> List(const std::string& path, const std::string& mask = "*.dwg") {
    Type(path + "\r");
    pages_.assign(8, Page{});
    for (int i = 0; i < 8; ++i) {
      OnWait([this, i] {
        pages_[i] = Shot();
        ++shown_;
        Type(" ");
      });
    }
    FileList(mask, 55, 50, 575, 220);
    rec.onWait.clear();
    return {pages_.begin(), pages_.begin() + shown_};
  }
  std::vector<Page> pages_;
  int shown_ = 0;
};

std::string NumberedName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.dwg", i);
  return name;
}

TEST_F(FileListTest, FortyNamesFillOnePageAndTheFortyFirstStartsAnother) {
  for (int i = 0; i < 41; ++i) MakeFile(NumberedName(i));
  MakeFile("zz.fct");
  BusyScreen();
  const Page before = Shot();
  const std::vector<Page> pages = List("");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(FirstDifference(before, Shot()), "");
  EXPECT_EQ(HeapInUse(), heapBefore);
  const TextLook cyan{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
  // Row by row from the left: the 40th name is in row 10, column 4.
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(10, 3), 57 + 10 + 390, 52 + 15 + 140,
                            NumberedName(39), cyan),
            "");
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(1, 1), 57 + 140, 52 + 29, NumberedName(1), cyan),
            "");
  EXPECT_EQ(RegionShowsText(pages[1], ListCell(1, 0), 67, 81, NumberedName(40), cyan), "");
  EXPECT_EQ(CountColour(pages[1], ListCell(1, 1), LIGHTCYAN), 0);
  EXPECT_EQ(CountColour(pages[1], ListCell(10, 3), LIGHTCYAN), 0);
}

TEST_F(FileListTest, PageCountFollowsTheNumberOfNames) {
  const struct {
    int files;
    size_t pages;
  } cases[] = {{0, 1}, {1, 1}, {40, 1}, {80, 2}, {81, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(dir_ / "d");
    std::filesystem::create_directories(dir_ / "d");
    for (int i = 0; i < c.files; ++i) MakeFile("d/" + NumberedName(i));
    shown_ = 0;
    EXPECT_EQ(List("d\\").size(), c.pages);
  }
}

TEST_F(FileListTest, MissingDirectoryShowsTheHeaderAloneUntilAKey) {
  MakeFile("cubo.dwg");
  const std::vector<Page> pages = List("nonce\\");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(CountColour(pages[0], {57, 62, 573, 218}, LIGHTCYAN), 0);
  EXPECT_EQ(RegionShowsText(pages[0], {57, 52, 573, 61}, 57 + 260, 53, "Directory: nonce\\*.dwg",
                            {DEFAULT_FONT, 1, CENTER_TEXT, TOP_TEXT, LIGHTCYAN, BLACK}),
            "");
}

TEST_F(FileListTest, PathWithoutFinalSeparatorIsANamePrefix) {
  MakeFile("datiuno.dwg");
  MakeFile("altro.dwg");
  MakeFile("dati/dentro.dwg");
  const std::vector<Page> pages = List("dati");
  ASSERT_EQ(pages.size(), 1u);
  const TextLook cyan{DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, LIGHTCYAN, BLACK};
  EXPECT_EQ(RegionShowsText(pages[0], ListCell(1, 0), 67, 81, "datiuno.dwg", cyan), "");
  EXPECT_EQ(CountColour(pages[0], ListCell(1, 1), LIGHTCYAN), 0);
}

TEST_F(FileDialogTest, NewFileAsksBeforeOverwriting) {
  MakeFile("moto.fct");
  const struct {
    const char* name;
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
    rec.beeps.clear();
    BusyScreen();
    const Page before = Shot();
    Type(std::string(c.result) == "nuovo.fct" && c.waits.empty() ? "nuovo\r" : "moto\r");
    for (const std::string& keys : c.waits) OnWait([keys] { Type(keys); });
    std::string name;
    InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
    EXPECT_EQ(name, c.result);
    EXPECT_EQ(rec.beeps, std::vector<BeepRecord>(c.beeps, kFileBeep));
    EXPECT_TRUE(rec.onWait.empty());
    EXPECT_EQ(FirstDifference(before, Shot()), "");
    EXPECT_EQ(HeapInUse(), heapBefore);
  }
}

TEST_F(FileDialogTest, OverwriteQuestionNamesTheFileInCapitals) {
  MakeFile("moto.fct");
  Type("moto\r");
  Page question{};
  ShotThenType(question, "S");
  std::string name;
  InputNewFile("Immetti nome funzione :", "Input File", ".fct", name, WHITE, MAGENTA);
  EXPECT_EQ(MessageShown(question, "MOTO.FCT gi\x85 presente,sovrascrivo ?(S/N) "), "");
}

TEST_F(FileDialogTest, InputPathReturnsTheTextAsTyped) {
  BusyScreen();
  const Page before = Shot();
  Page box{};
  OnWait([&] {
    box = Shot();
    Type("A:\\DATI\r");
  });
  std::string path = "old";
  InputPath("Immetti albero di ricerca", path, GREEN, WHITE);
  EXPECT_EQ(path, "A:\\DATI");
  EXPECT_EQ(PixelOf(box, 88, 134), GREEN);
  EXPECT_EQ(CountColour(box, {340, 196, 540, 209}, BLACK), 201 * 14);
  EXPECT_EQ(FirstDifference(before, Shot()), "");
  EXPECT_EQ(HeapInUse(), heapBefore);
}

}  // namespace
