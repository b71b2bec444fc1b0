// The solid's lists: head insertion, lookups, clones and release.
#include "model/model.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/heap.h"
#include "support/fresh_program.h"

namespace {

// Ids run from the head to the tail, so a test can compare the whole list order at once; a null
// solid gives an empty vector.
std::vector<int> Ids(Solid s) {
  std::vector<int> ids;
  for (VertexNode* v = s; v; v = v->next) ids.push_back(v->id);
  return ids;
}

// Reads v->links at once, so v must not be null. Neighbours come back as ids, which lets the links
// of a clone be compared with those of its source.
std::vector<int> LinkIds(const VertexNode* v) {
  std::vector<int> ids;
  for (LinkNode* l = v->links; l; l = l->next) ids.push_back(l->neighbour->id);
  return ids;
}

// Compares addresses, not ids: a clone repeats the ids of its source, so only the address tells
// which of the two solids a node belongs to.
bool Contains(Solid s, const VertexNode* node) {
  for (VertexNode* v = s; v; v = v->next) {
    if (v == node) return true;
  }
  return false;
}

class Lists : public kltest::FreshProgram {
 protected:
  Lists() : FreshProgram(Graphics::kOff) {}
  // Releases only the fixture's own solid. A test that makes clones has to free them itself, or
  // the heap count below stays above its starting value.
  void TearDown() override {
    FreeSolid(solid);
    EXPECT_EQ(solid, nullptr);
    EXPECT_EQ(HeapInUse(), heapInUseAtStart) << "every node goes back to the heap budget";
    FreshProgram::TearDown();
  }
  // Vertices 1, 2, 3 added in that order; 3 links to 1 then 2, and 1 links to 3.
  void MakeTriangle() {
    // The counter goes in by reference and moves on with each vertex, so three calls from 1 give
    // ids 1, 2, 3 and leave 4.
    nextId = 1;
    AddVertex(solid, {1, 0, 0}, nextId);
    AddVertex(solid, {0, 1, 0}, nextId);
    AddVertex(solid, {0, 0, 1}, nextId);
    bool nf = false;
    VertexNode* v1 = FindVertexById(solid, 1, nf);
    VertexNode* v2 = FindVertexById(solid, 2, nf);
    VertexNode* v3 = FindVertexById(solid, 3, nf);
    // Each new link goes to the head, so adding 1 and then 2 makes vertex 3's list read 2, 1.
    AddLink(v3->links, v1);
    AddLink(v3->links, v2);
    AddLink(v1->links, v3);
  }
  Solid solid = nullptr;
  int16_t nextId = 0;
};

TEST_F(Lists, NewVerticesAndLinksGoToTheHead) {
  MakeTriangle();
  EXPECT_EQ(nextId, 4);
  EXPECT_EQ(Ids(solid), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(LinkIds(solid), (std::vector<int>{2, 1}));
  EXPECT_EQ(VertexCount(solid), 3);
  EXPECT_EQ(LinkCount(solid), 2);
  EXPECT_EQ(LinkCount(solid->next), 0);
  // Vertices 3 and 1 have links of their own; vertex 2 is only pointed to and does not count.
  EXPECT_EQ(LinkedVertexCount(solid), 2);
  AddVertexWithId(solid, {5, 5, 5}, 40);
  EXPECT_EQ(solid->id, 40);
  EXPECT_EQ(nextId, 4) << "a given id leaves the counter alone";
}

TEST_F(Lists, LookupsTakeTheFirstMatchInListOrder) {
  AddVertex(solid, {1, 2, 3}, nextId);  // id 0
  AddVertex(solid, {1, 2, 3}, nextId);  // id 1, nearer the head
  AddVertex(solid, {4, 5, 6}, nextId);  // id 2
  // Starts as true so that the check after a successful lookup proves the flag was cleared.
  bool notFound = true;
  EXPECT_EQ(FindVertexAt(solid, {1, 2, 3}, notFound)->id, 1);
  EXPECT_FALSE(notFound);
  EXPECT_EQ(FindVertexAt(solid, {1, 2, 3.0000000000001}, notFound), nullptr);
  EXPECT_TRUE(notFound) << "coordinates are compared exactly";
  EXPECT_EQ(FindVertexById(solid, 2, notFound)->position.x, 4);
  EXPECT_FALSE(notFound);
  EXPECT_EQ(FindVertexById(solid, 7, notFound), nullptr);
  EXPECT_TRUE(notFound);
  EXPECT_EQ(FindVertexAt(nullptr, {0, 0, 0}, notFound), nullptr);
  EXPECT_TRUE(notFound);
}

TEST_F(Lists, CloneReversesBothOrdersAndSharesNothing) {
  MakeTriangle();
  // Each cloning turns the order round: 3, 2, 1 becomes 1, 2, 3, and the second clone is back at
  // 3, 2, 1. The link lists turn in the same way.
  Solid clone = CloneSolid(solid);
  Solid cloneOfClone = CloneSolid(clone);
  EXPECT_EQ(Ids(clone), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Ids(cloneOfClone), (std::vector<int>{3, 2, 1}));
  bool nf = false;
  EXPECT_EQ(LinkIds(FindVertexById(clone, 3, nf)), (std::vector<int>{1, 2}));
  EXPECT_EQ(LinkIds(FindVertexById(cloneOfClone, 3, nf)), (std::vector<int>{2, 1}));
  EXPECT_EQ(LinkIds(FindVertexById(clone, 1, nf)), (std::vector<int>{3}));
  for (Solid copy : {clone, cloneOfClone}) {
    for (VertexNode* v = copy; v; v = v->next) {
      EXPECT_FALSE(Contains(solid, v));
      for (LinkNode* l = v->links; l; l = l->next) {
        EXPECT_TRUE(Contains(copy, l->neighbour)) << "a clone's links point into the clone";
      }
    }
  }
  EXPECT_EQ(FindVertexById(clone, 2, nf)->position.y, 1);
  // Both clones must go before TearDown, which compares the heap in use with its starting value.
  FreeSolid(clone);
  FreeSolid(cloneOfClone);
}

TEST_F(Lists, EmptySolidCountsClonesAndFreesAsEmpty) {
  EXPECT_EQ(VertexCount(nullptr), 0);
  EXPECT_EQ(LinkedVertexCount(nullptr), 0);
  EXPECT_EQ(LinkCount(nullptr), 0);
  Solid clone = CloneSolid(nullptr);
  EXPECT_EQ(clone, nullptr);
  FreeSolid(clone);
  EXPECT_EQ(clone, nullptr);
}

}  // namespace
