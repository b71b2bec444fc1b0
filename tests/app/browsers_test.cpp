/*
 * Builds name lists from null, reads them back in order through Names and frees them, then checks
 * which key codes count as browse keys.
 */
#include "app/browsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/heap.h"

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

}  // namespace
