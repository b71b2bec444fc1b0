// Files and directory search with DOS names, on a temporary directory.
#include "platform/files.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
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
  std::ofstream(dir_ / (std::string(39, 'a') + "b")) << "x";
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
  EXPECT_EQ(ReadFile("asta.dwg"), "") << "the test leaves the file empty";
  EXPECT_TRUE(CannotCreate("Archivi"));
  EXPECT_TRUE(CannotCreate("missing-dir/x.txt"));
}

TEST_F(FilesTest, TextFilesLineByLine) {
  TextFile out;
  ASSERT_TRUE(out.OpenWrite("Nuovo.dwg"));
  EXPECT_TRUE(out.WriteLine("3"));
  EXPECT_TRUE(out.Write("1 2 3"));
  EXPECT_TRUE(out.WriteLine(""));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(ReadFile("Nuovo.dwg"), "3\r\n1 2 3\r\n");

  // Unix and DOS line ends, a last line without one, and Ctrl-Z ending the text.
  std::ofstream("misto.txt", std::ios::binary) << "uno\r\ndue\ntre\r\n\x1a"
                                                  "spazzatura";
  std::ofstream("coda.txt", std::ios::binary) << "a\nb";
  TextFile in;
  ASSERT_TRUE(in.OpenRead("MISTO.TXT"));
  std::string line;
  std::vector<std::string> lines;
  while (!in.Eof() && in.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"uno", "due", "tre"}));
  EXPECT_EQ(in.LineNumber(), 3);
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_TRUE(in.Close());
  ASSERT_TRUE(in.OpenRead("coda.txt"));
  ASSERT_TRUE(in.ReadLine(line));
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "b");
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
  EXPECT_FALSE(file.OpenWrite("manca\\nuovo.dwg"));
  EXPECT_NE(file.IoResult(), 0);
  std::string line;
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_NE(file.IoResult(), 0);
  EXPECT_FALSE(file.Write("x"));
  EXPECT_NE(file.IoResult(), 0);

  // A file opened for reading cannot be written, and the other way round.
  ASSERT_TRUE(file.OpenRead("asta.dwg"));
  EXPECT_FALSE(file.WriteLine("x"));
  EXPECT_NE(file.IoResult(), 0);
  file.Close();
  EXPECT_EQ(ReadFile("asta.dwg"), "x");
}

TEST_F(FilesTest, WriteToAFullDeviceIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TextFile file;
  ASSERT_TRUE(file.OpenWrite("/dev/full"));
  file.WriteLine(std::string(100000, 'x'));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.IoResult(), 101);
}

}  // namespace
