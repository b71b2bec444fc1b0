#include "app/browsers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "support/fresh_program.h"
#include "ui/panels.h"

namespace {

std::vector<std::string> Names(NameList list) {
  std::vector<std::string> out;
  // Positions count from 1 up to and including NameCount, so an empty list gives an empty vector.
  for (int i = 1; i <= NameCount(list); ++i) out.push_back(NameAt(list, i));
  return out;
}

TEST(NameListTest, InsertKeepsAscendingCharacterCodeOrder) {
  struct Case {
    std::vector<std::string> inserted;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {{"B.DWG", "A.DWG", "C.DWG"}, {"A.DWG", "B.DWG", "C.DWG"}},
      // Character codes, not dictionary order: capitals before small letters.
      {{"a.dwg", "Z.DWG", "b.dwg"}, {"Z.DWG", "a.dwg", "b.dwg"}},
      {{"AB.FCT", "A.FCT", "A.FCT"}, {"A.FCT", "A.FCT", "AB.FCT"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Taken before the first insertion, so the comparison after FreeNameList covers every node of
    // this case.
    const long before = HeapInUse();
    NameList list = nullptr;
    for (const std::string& name : c.inserted) InsertSorted(list, name);
    EXPECT_EQ(Names(list), c.listed);
    EXPECT_EQ(NameAt(list, 0), "");
    // For the empty case this asks for position 1, for three names position 4.
    EXPECT_EQ(NameAt(list, static_cast<int>(c.listed.size()) + 1), "");
    FreeNameList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(HeapInUse(), before) << "the list gives its nodes back";
  }
}

TEST(NameListTest, BrowseKeysAreEnterAndTheTwoArrowScanCodes) {
  for (char key : {char(13), 'K', 'M'}) EXPECT_TRUE(IsBrowseKey(key)) << int(key);
  // The small 'k' must fail although 'K' passes: letter case matters here.
  for (char key : {'Q', char(27), 'k', 'H', 'P', ' '}) EXPECT_FALSE(IsBrowseKey(key)) << int(key);
}

// A folder of archives: count empty files named "nNNNNNN.dwg", made in an order of their own
// (the numbers backwards), so that nothing comes sorted by chance.
void MakeArchives(int count) {
  for (int i = count - 1; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "n%06d.dwg", i);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
  }
}

std::string ArchiveName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "n%06d.dwg", i);
  return name;
}

// The names of a folder of 100,000 archives are collected in n log n: the list of the old
// browser, built by inserting each name in order, took 16 s for them and grew with the
// square of their number. The bound only tells the two apart; it is seconds in either
// direction from what the work takes (a fraction of a second).
TEST(CollectNamesTest, AHundredThousandNamesAreListedInOrderAtOnce) {
  kltest::ScratchFolder folder;
  folder.Enter();
  constexpr int kNames = 100000;
  MakeArchives(kNames);
  const long before = HeapInUse();
  const auto start = std::chrono::steady_clock::now();
  bool found = false;
  long leftOut = -1;
  NameList list = CollectNames("*.dwg", found, leftOut);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 4.0);
  EXPECT_TRUE(found);
  EXPECT_EQ(leftOut, 0);
  ASSERT_EQ(NameCount(list), kNames);
  int i = 0;
  for (NameNode* node = list; node != nullptr; node = node->next, ++i) {
    ASSERT_EQ(node->name, ArchiveName(i));
    ASSERT_EQ(node->diskName, ArchiveName(i));
  }
  FreeNameList(list);
  EXPECT_EQ(HeapInUse(), before);
}

// Names that do not fit in the heap do not end the program: the list holds the first ones,
// in order, and says how many were left out; half of the heap stays free for what the
// browser shows of them.
TEST(CollectNamesTest, NamesBeyondTheHeapAreLeftOutAndCounted) {
  kltest::ScratchFolder folder;
  folder.Enter();
  MakeArchives(300);
  const long budget = MemAvail();
  SetHeapBudget(HeapInUse() + 100 * static_cast<long>(sizeof(NameNode)));
  const long free = MemAvail();
  bool found = false;
  long leftOut = 0;
  NameList list = CollectNames("*.dwg", found, leftOut);
  EXPECT_TRUE(found);
  EXPECT_EQ(NameCount(list), 50);
  EXPECT_EQ(leftOut, 250);
  EXPECT_EQ(NameAt(list, 1), ArchiveName(0));
  EXPECT_EQ(NameAt(list, 50), ArchiveName(49));
  EXPECT_GE(MemAvail(), free / 2);
  FreeNameList(list);
  EXPECT_EQ(MemAvail(), free);
  SetHeapBudget(HeapInUse() + budget);
}

class BrowserTest : public kltest::FreshProgram {};

// A list cut short by the heap is told in the strip, for a moment before the first name is
// shown: how many names are shown of how many.
TEST_F(BrowserTest, ACutListIsToldInTheStrip) {
  for (int i = 0; i < 300; ++i) folder.Write("m" + std::to_string(1000 + i) + ".fct", "");
  SessionFrame();
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetHeapBudget(HeapInUse() + 100 * static_cast<long>(sizeof(NameNode)));
  Page held{};
  int holds = 0;
  fake.onDelay = [&] {
    if (holds++ == 0) held = kltest::Snapshot(0);
  };
  fake.Keys("\r");
  fake.Keys("\x1b");
  BrowseMotions();
  ASSERT_GT(holds, 0) << "the message is held on the screen";
  StatusMessage("Memoria piena: mostrati i primi 50 file su 300", LIGHTRED);
  EXPECT_EQ(kltest::FirstDifference(held, kltest::Snapshot(0), {81, 281, 559, 329}), "");
}

}  // namespace
