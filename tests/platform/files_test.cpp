// Files and directory search with DOS names, on a temporary directory.
#include "platform/files.h"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/fresh_program.h"

namespace {

using namespace kltest;

class FilesTest : public FreshProgram {
 protected:
  FilesTest() : FreshProgram(Graphics::kOff) {}
  void SetUp() override {
    FreshProgram::SetUp();
    for (const char* name : {"Centro.FCT", "asta.dwg", "CASA.DWG", "barra.fct", "leggimi", "a.b.c",
                             "Archivi/Cubo.dwg"}) {
      folder.Write(name, "x");
    }
  }

  // What the test directory holds, hidden names included.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      names.insert(entry.path().filename());
    return names;
  }

  std::vector<std::string> Find(const std::string& pattern, uint8_t attributes = kArchiveAttr) {
    std::vector<std::string> names;
    SearchRec rec;
    for (int rc = FindFirst(pattern, attributes, rec); rc == 0; rc = FindNext(rec))
      names.push_back(rec.name);
    return names;
  }
};

TEST_F(FilesTest, NamesResolveWithoutRegardToCase) {
  struct Case {
    const char* dosName;
    const char* resolved;
    bool exists;
  };
  const Case cases[] = {
      {"centro.fct", "Centro.FCT", true},
      {"CENTRO.FCT", "Centro.FCT", true},
      {"casa.dwg", "CASA.DWG", true},
      {"archivi\\cubo.DWG", "Archivi/Cubo.dwg", true},
      {".\\ARCHIVI\\Cubo.dwg", "./Archivi/Cubo.dwg", true},
      {"archivi/CUBO.dwg", "Archivi/Cubo.dwg", true},
      {"nuovo.dwg", "nuovo.dwg", false},  // to be created: kept as typed
      {"archivi\\Nuovo.dwg", "Archivi/Nuovo.dwg", false},
      {"manca\\cubo.dwg", "manca/cubo.dwg", false},
      {"archivi", "Archivi", false},  // a directory is not a file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath(c.dosName), c.resolved) << c.dosName;
    EXPECT_EQ(FileExists(c.dosName), c.exists) << c.dosName;
  }
  EXPECT_EQ(ResolvePath(folder.path().string() + "\\ARCHIVI\\cubo.dwg"),
            (folder / "Archivi/Cubo.dwg").string());
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, WildcardsMatchAsOnDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.dwg", "asta.dwg", true},
      {"*.DWG", "asta.dwg", true},
      {"*.dwg", "asta.fct", false},
      {"*.dwg", "asta.dwg.bak", false},
      {"*.*", "leggimi", true},
      {"*.*", "a.b.c", true},
      {"*", "leggimi", true},
      {"?asa.dwg", "CASA.DWG", true},
      {"?asa.dwg", "asa.dwg", false},
      {"c*.f?t", "Centro.FCT", true},
      {"leggimi.*", "leggimi", true},
      {"asta", "ASTA", true},
      {"asta", "asta.dwg", false},
      {"*a*", "barra.fct", true},
      {"", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

// The matcher against the C library's on patterns of letters, * and ? (where the two agree
// on what a wildcard means), letters of both cases included: every pair of a few thousand.
TEST(Wildcards, AgreeWithTheLibraryMatcherOnRandomPatterns) {
  std::mt19937 random(20240601);
  auto text = [&random](const char* alphabet, std::size_t maxLength) {
    std::string out(random() % (maxLength + 1), ' ');
    const std::size_t letters = std::strlen(alphabet);
    for (char& c : out) c = alphabet[random() % letters];
    return out;
  };
  for (int i = 0; i < 4000; ++i) {
    const std::string pattern = text("ab*?A", 7);
    const std::string name = text("abAB", 9);
    const bool expected = fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    ASSERT_EQ(WildcardMatch(pattern, name), expected) << pattern << " / " << name;
  }
}

// Every star of a pattern that almost matches could be tried at every place of the name;
// the matcher must not do so. The old matcher took minutes of CPU on this directory.
TEST_F(FilesTest, AlmostMatchingStarsListInLinearTime) {
  folder.Write(std::string(39, 'a') + "b", "x");
  std::string pattern;
  for (int i = 0; i < 10; ++i) pattern += "*a";
  const std::clock_t start = std::clock();
  EXPECT_TRUE(Find(pattern).empty()) << "the long name ends in b, the others lack the a's";
  EXPECT_FALSE(WildcardMatch(pattern + "*c", std::string(200, 'a')));
  EXPECT_TRUE(WildcardMatch(pattern + "*", std::string(200, 'a')));
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  // Microseconds in fact; the bound only separates linear from exponential work.
  EXPECT_LT(seconds, 1.0);
}

TEST_F(FilesTest, FindListsMatchingFilesInOrder) {
  EXPECT_EQ(Find("*.dwg"), (std::vector<std::string>{"asta.dwg", "CASA.DWG"}));
  EXPECT_EQ(Find("*.FCT"), (std::vector<std::string>{"barra.fct", "Centro.FCT"}));
  EXPECT_EQ(Find("ARCHIVI\\*.dwg"), (std::vector<std::string>{"Cubo.dwg"}));
  EXPECT_EQ(Find("*.*").size(), 6u) << "files only: the directory is left out";
  EXPECT_EQ(Find("*.*", kArchiveAttr | kDirectoryAttr).size(), 7u);
  SearchRec rec;
  EXPECT_EQ(FindFirst("*.xyz", kArchiveAttr, rec), 18);
  EXPECT_EQ(FindFirst("manca\\*.*", kArchiveAttr, rec), 18);
  ASSERT_EQ(FindFirst("asta.DWG", kArchiveAttr, rec), 0);
  EXPECT_EQ(rec.size, 1);
  EXPECT_EQ(rec.attr, kArchiveAttr);
  EXPECT_EQ(FindNext(rec), 18);
  EXPECT_EQ(FindNext(rec), 18);
}

TEST_F(FilesTest, FSearchLooksHereThenInTheList) {
  EXPECT_EQ(FSearch("CENTRO.fct", ""), "CENTRO.fct");
  EXPECT_EQ(FSearch("cubo.dwg", ""), "");
  EXPECT_EQ(FSearch("cubo.dwg", "manca;archivi"), "archivi\\cubo.dwg");
  EXPECT_EQ(FSearch("cubo.dwg", "archivi\\"), "archivi\\cubo.dwg");
  EXPECT_EQ(FSearch("", "archivi"), "");
}

TEST_F(FilesTest, FileFoundAndCannotCreate) {
  EXPECT_FALSE(FileFound("data.txt"));
  EXPECT_TRUE(FileFound("CENTRO.fct"));
  EXPECT_FALSE(FileFound(""));
  EXPECT_FALSE(FileFound("archivi")) << "a directory is not a file";
  EXPECT_TRUE(FileFound("ARCHIVI\\CUBO.DWG"));
  EXPECT_FALSE(CannotCreate("asta.dwg"));
  EXPECT_EQ(ReadFile("asta.dwg"), "x") << "the test leaves the file as it was";
  EXPECT_FALSE(CannotCreate("nuovo.fct"));
  EXPECT_FALSE(fs::exists("nuovo.fct")) << "the test creates nothing";
  EXPECT_TRUE(CannotCreate("Archivi"));
  EXPECT_TRUE(CannotCreate("missing-dir/x.txt"));
  ASSERT_EQ(mkfifo("tubo.fct", 0644), 0);
  EXPECT_TRUE(CannotCreate("tubo.fct")) << "a FIFO is no file to save into";
  fs::permissions("asta.dwg", fs::perms::owner_read);
  // Root may write anything: the protection only counts where it protects.
  EXPECT_EQ(CannotCreate("asta.dwg"), access("asta.dwg", W_OK) != 0);
  EXPECT_EQ(Entries(), (std::set<std::string>{"Archivi", "CASA.DWG", "Centro.FCT", "a.b.c",
                                              "asta.dwg", "barra.fct", "leggimi", "tubo.fct"}));
}

TEST_F(FilesTest, TextFilesLineByLine) {
  // Every line end people's editors make, a last line without one, and Ctrl-Z ending the text.
  const std::string text =
      "uno\r\ndue\ntre\rquattro\r\r\ncinque\n\rsei\x1a"
      "spazzatura\r\n";
  const std::vector<std::string> expected = {"uno", "due",    "tre", "quattro",
                                             "",    "cinque", "",    "sei"};
  folder.Write("misto.txt", text);
  TextFile disk;
  ASSERT_TRUE(disk.OpenRead("MISTO.TXT"));
  EXPECT_EQ(disk.Size(), static_cast<long long>(text.size()));
  TextFile memory;
  memory.OpenText(text);
  for (TextFile* in : {&disk, &memory}) {
    std::string line;
    std::vector<std::string> lines;
    while (!in->Eof() && in->ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(in->LineNumber(), 8);
    EXPECT_FALSE(in->ReadLine(line));
    EXPECT_EQ(in->IoResult(), 0);
    EXPECT_TRUE(in->Close());
  }

  // A line longer than the reader keeps is cut, and the next line starts where it should,
  // also when its line end falls across the reader's chunks of the file.
  // The CR of the y line is the last byte of the fourth 64 KiB chunk, its LF the first of
  // the fifth.
  folder.Write("lunga.txt", std::string(200000, 'x') + "\r\nb\r" +
                                std::string(4 * 65536 - 1 - 200004, 'y') + "\r\nc");
  TextFile in;
  ASSERT_TRUE(in.OpenRead("lunga.txt"));
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 10));
  EXPECT_EQ(line, std::string(10, 'x'));
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "b");
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line.size(), kMaxTextLine);
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "c");
  EXPECT_TRUE(in.Eof());
  EXPECT_FALSE(in.ReadLine(line));
}

TEST_F(FilesTest, FailuresGiveIoResults) {
  TextFile file;
  EXPECT_FALSE(file.OpenRead("manca.dwg"));
  EXPECT_EQ(file.IoResult(), 2);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.OpenRead("archivi"));
  EXPECT_EQ(file.IoResult(), 5);
  std::string line;
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_EQ(file.IoResult(), 103);
  EXPECT_FALSE(file.Close());
  // Special files are refused at once: a FIFO nobody writes, a device.
  ASSERT_EQ(mkfifo("tubo.dwg", 0644), 0);
  EXPECT_FALSE(file.OpenRead("tubo.dwg"));
  EXPECT_EQ(file.IoResult(), 5);
  EXPECT_FALSE(file.OpenRead("/dev/zero"));
  EXPECT_FALSE(ReadWholeFile("tubo.dwg", 100).has_value());
  EXPECT_EQ(ReadWholeFile("asta.dwg", 1), "x");
  EXPECT_FALSE(ReadWholeFile("asta.dwg", 0).has_value()) << "larger than allowed";
}

// The program's names are code page 437 ("citt\x85" is "città") and the disk's are UTF-8: a
// typed name finds the file whatever the case of its ASCII letters, a new file gets its UTF-8
// name, and a listing gives the names back in code page 437, also those of files written
// before with the code page's bytes as their name.
TEST_F(FilesTest, AccentedNamesAreUtf8OnDiskAndCodePage437InTheProgram) {
  folder.Write("citt\xC3\xA0.fct", "x");          // città.fct
  folder.Write("perch\x82.dwg", "x");             // a code page 437 name of an older program
  folder.Write("\xE6\x97\xA5.dwg", "x");          // 日.dwg: no such letter in the code page
  folder.Write("Archivi/caff\xC3\xA8.dwg", "x");  // caffè.dwg
  const struct {
    const char* dosName;
    const char* resolved;
    bool exists;
  } cases[] = {
      {"citt\x85.fct", "citt\xC3\xA0.fct", true},
      {"CITT\x85.FCT", "citt\xC3\xA0.fct", true},
      {"perch\x82.dwg", "perch\x82.dwg", true},
      {"PERCH\x82.DWG", "perch\x82.dwg", true},
      {"?.dwg", "?.dwg", false},  // a name typed with "?" spells a "?", not a letter shown so
      {"archivi\\caff\x8A.dwg", "Archivi/caff\xC3\xA8.dwg", true},
      {"nuov\x95.dwg", "nuov\xC3\xB2.dwg", false},               // to be created: its UTF-8 name
      {"citt\x85\\nuovo.dwg", "citt\xC3\xA0/nuovo.dwg", false},  // a folder that is not there
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvePath(c.dosName), c.resolved) << c.dosName;
    EXPECT_EQ(FileFound(c.dosName), c.exists) << c.dosName;
  }
  EXPECT_EQ(Find("*.fct"), (std::vector<std::string>{"barra.fct", "Centro.FCT", "citt\x85.fct"}));
  EXPECT_EQ(Find("*.dwg"),
            (std::vector<std::string>{"?.dwg", "asta.dwg", "CASA.DWG", "perch\x82.dwg"}));
  EXPECT_EQ(Find("ARCHIVI\\caff?.dwg"), (std::vector<std::string>{"caff\x8A.dwg"}));
  EXPECT_EQ(Find("citt\x85.*"), (std::vector<std::string>{"citt\x85.fct"}));
  TextFile file;
  ASSERT_TRUE(file.OpenRead("citt\x85.fct"));
  std::string line;
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "x");
}

// Names whose letters code page 437 lacks show a "?" for each; two such names that would
// show alike are listed apart, with "~1", "~2" before the extension, while a name that
// shows as it is keeps its name. Behind every listed name is the name on disk, which opens
// that file. A typed name finds only a name it spells: a typed "?" is a "?".
TEST_F(FilesTest, NamesTheCodePageCannotShowAreListedApartAndOpenTheirOwnFiles) {
  folder.Write(
      "\xC5\xBA"
      "aba.dwg",
      "z acute");  // źaba.dwg
  folder.Write(
      "\xC5\xBC"
      "aba.dwg",
      "z dot");  // żaba.dwg
  folder.Write(
      "\xCE\xB2"
      "eta.dwg",
      "beta");  // βeta.dwg, shown with the code page's ß
  folder.Write(
      "\xC3\x9F"
      "eta.dwg",
      "sharp s");  // ßeta.dwg, which the code page has
  const auto listed = [] {
    std::vector<std::pair<std::string, std::string>> found;
    SearchRec rec;
    for (int rc = FindFirst("*aba.dwg", kArchiveAttr, rec); rc == 0; rc = FindNext(rec))
      found.emplace_back(rec.name, rec.diskName);
    for (int rc = FindFirst("*eta.dwg", kArchiveAttr, rec); rc == 0; rc = FindNext(rec))
      found.emplace_back(rec.name, rec.diskName);
    return found;
  };
  using Listed = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(listed(), (Listed{{"?aba.dwg",
                               "\xC5\xBA"
                               "aba.dwg"},
                              {"?aba~1.dwg",
                               "\xC5\xBC"
                               "aba.dwg"},
                              {"\xE1"
                               "eta.dwg",
                               "\xC3\x9F"
                               "eta.dwg"},
                              {"\xE1"
                               "eta~1.dwg",
                               "\xCE\xB2"
                               "eta.dwg"}}));
  for (const auto& [shown, disk] : listed()) {
    SCOPED_TRACE(shown);
    EXPECT_TRUE(FileFound(disk));
    EXPECT_EQ(ResolvePath(disk), disk);
  }
  // Typed, "?aba" is a new name of its own; the sharp s finds the file that has it.
  EXPECT_FALSE(FileFound("?aba.dwg"));
  EXPECT_FALSE(FileFound("?ABA.DWG"));
  EXPECT_EQ(ResolvePath("?aba.dwg"), "?aba.dwg");
  EXPECT_EQ(ResolvePath("\xE1"
                        "ETA.DWG"),
            "\xC3\x9F"
            "eta.dwg");
  // A file that is called "?aba.dwg" keeps its name, and the two others step aside.
  folder.Write("?aba.dwg", "question mark");
  EXPECT_EQ(listed()[0], (std::pair<std::string, std::string>{"?aba.dwg", "?aba.dwg"}));
  EXPECT_EQ(listed()[1].first, "?aba~1.dwg");
  EXPECT_EQ(listed()[2].first, "?aba~2.dwg");
  EXPECT_EQ(ReadFile(ResolvePath("?aba.dwg")), "question mark");
}

}  // namespace
