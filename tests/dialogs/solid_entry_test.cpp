#include "dialogs/solid_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/typed_numbers.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class SolidEntryTest : public FreshProgram {
 protected:
  SolidEntryTest() : FreshProgram(Graphics::kOff) {}
  void TearDown() override {
    FreeSolid(solid);
    FreshProgram::TearDown();
  }
  Solid solid = nullptr;
  int16_t nextId = 0;
};

std::vector<Vec3> Positions(Solid s) {
  std::vector<Vec3> out;
  for (VertexNode* v = s; v != nullptr; v = v->next) out.push_back(v->position);
  return out;
}

VertexNode* At(Solid s, double x, double y, double z) {
  bool notFound = true;
  return FindVertexAt(s, {x, y, z}, notFound);
}

void ExpectPoint(const Vec3& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

TEST_F(SolidEntryTest, TetrahedronWithThreeEdgesFromOneVertex) {
  TypeLine("4");
  TypeLine("0 0 0");
  TypeLine("10 0 0");
  TypeLine("0 10 0");
  TypeLine("0 0 10.5");
  TypeLine("0 0 0");  // edge start
  TypeLine("3");
  TypeLine("10 0 0");
  TypeLine("0 10 0");
  TypeLine("0 0 10.5");
  PushKey('s');
  EnterSolid(solid, nextId);

  const std::vector<Vec3> pos = Positions(solid);
  ASSERT_EQ(pos.size(), 4u);
  // Held in reverse order of entry, ids from the counter.
  ExpectPoint(pos[0], 0, 0, 10.5);
  ExpectPoint(pos[3], 0, 0, 0);
  EXPECT_EQ(solid->id, 3);
  EXPECT_EQ(nextId, 4);

  VertexNode* origin = At(solid, 0, 0, 0);
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(LinkCount(origin), 3);
  // Links at the head of the list: the last typed comes first.
  ExpectPoint(origin->links->neighbour->position, 0, 0, 10.5);
  ExpectPoint(origin->links->next->next->neighbour->position, 10, 0, 0);
  EXPECT_EQ(LinkedVertexCount(solid), 1);  // nothing added to the other ends
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_TRUE(fake.beeps.empty());

  // The question shows the rounded coordinates, 4 characters each.
  EXPECT_TRUE(fake.Wrote("Con quanti vertici è unito il vertice (   0,   0,   0) ? "));
  EXPECT_TRUE(fake.Wrote("Creazione degli spigoli"));
}

TEST_F(SolidEntryTest, MoreEdgesThanOtherVerticesAreCutToTheOthers) {
  TypeLine("3");
  TypeLine("0 0 0");
  TypeLine("1 0 0");
  TypeLine("0 1 0");
  TypeLine("1 0 0");
  TypeLine("5");  // only two other vertices exist
  TypeLine("0 0 0");
  TypeLine("0 1 0");
  PushKey('S');  // would be read as an edge end if a third one were asked
  EnterSolid(solid, nextId);
  EXPECT_EQ(LinkCount(At(solid, 1, 0, 0)), 2);
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(SolidEntryTest, RefusedInputsRingAndAreAskedAgain) {
  TypeLine("0");    // a body needs a vertex
  TypeLine("due");  // not an integer
  TypeLine("2");
  TypeLine("0 0 0");
  TypeLine("0 0 0");  // the same point again
  TypeLine("1 x 0");  // not three numbers
  TypeLine("0 0 1");
  TypeLine("5 5 5");  // not a vertex: "Vertice errato !"
  TypeLine("0 0 1");
  TypeLine("1");
  TypeLine("9 9 9");  // not a vertex: "Estremo errato !"
  TypeLine("0 0 0");
  PushKey('S');
  const uint64_t before = fake.now;
  EnterSolid(solid, nextId);

  EXPECT_EQ(VertexCount(solid), 2);
  EXPECT_EQ(LinkCount(At(solid, 0, 0, 1)), 1);
  EXPECT_EQ(fake.beeps.size(), 6u);
  EXPECT_GE(fake.now - before, 2000u);  // each wrong vertex stays up for a second
  EXPECT_TRUE(fake.Wrote("Vertice errato !"));
  EXPECT_TRUE(fake.Wrote("Estremo errato !"));
}

TEST_F(SolidEntryTest, AnotherPassCountsOnAndAddsEdgesToTheSameVertex) {
  TypeLine("2");
  TypeLine("0 0 0");
  TypeLine("1 1 1");
  TypeLine("0 0 0");
  TypeLine("1");
  TypeLine("1 1 1");
  PushKey('n');
  TypeLine("0 0 0");
  TypeLine("1");
  TypeLine("0 0 0");  // an end equal to the vertex itself is stored as typed
  PushKey('s');
  EnterSolid(solid, nextId);
  VertexNode* v = At(solid, 0, 0, 0);
  EXPECT_EQ(LinkCount(v), 2);
  EXPECT_EQ(v->links->neighbour, v);
  EXPECT_TRUE(fake.Wrote("Immettere coordinate del vertice n°2--> "));
  // The heading is only on the first edge screen.
  EXPECT_EQ(std::count_if(fake.consoleLines.begin(), fake.consoleLines.end(),
                          [](const std::string& l) {
                            return l.find("Creazione degli spigoli") != std::string::npos;
                          }),
            1);
}

TEST_F(SolidEntryTest, ListShowsOtherVerticesLastEnteredFirstFourToALine) {
  const Vec3 points[] = {{0, 0, 0}, {0.4, 1.6, -2}, {10, 20, 30}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  for (const Vec3& p : points) AddVertex(solid, p, nextId);
  ListOtherVertices(solid, {1, 1, 1});

  EXPECT_EQ(ConsoleRow(1), "Lista vertici possibili:");
  const std::string row2 = ConsoleRow(2);
  ASSERT_EQ(row2.size(), 67u) << ConsoleText();
  EXPECT_EQ(row2.substr(0, 13), "(  3,  3,  3)");
  EXPECT_EQ(row2.substr(18, 13), "(  2,  2,  2)");  // (1,1,1) skipped without a column
  EXPECT_EQ(row2.substr(36, 13), "( 10, 20, 30)");
  EXPECT_EQ(row2.substr(54, 13), "(  0,  2, -2)");
  EXPECT_EQ(ConsoleRow(3), "(  0,  0,  0)");
  EXPECT_EQ(ConsoleRow(4), "");
  EXPECT_EQ(ConsoleAttr(1, 2), 15);
  EXPECT_EQ(ConsoleAttr(1, 1), 7);
  EXPECT_EQ(ConsoleCursorY(), 4);
}

// A count of no vertex is refused with a line that says why, which goes once a count is
// accepted; the first vertex is then asked on that line.
TEST_F(SolidEntryTest, AVertexCountBelowOneIsRefusedWithAMessage) {
  const std::string question = "Di quanti vertici \x8A formato il solido ? ";
  const std::string message = "Il solido deve avere almeno un vertice.";
  for (const char* count : {"0", "-3"}) {
    SCOPED_TRACE(count);
    Restart();
    TypeLine(count);
    std::string refused, asked;
    fake.OnWait([&] {
      refused = ConsoleRow(2);
      TypeLine("1");
    });
    fake.OnWait([&] {
      asked = ConsoleRow(2);
      TypeLine("0 0 0");
      TypeLine("0 0 0");
      TypeLine("0");
      PushKey('s');
    });
    EnterSolid(solid, nextId);
    EXPECT_EQ(refused, message);
    EXPECT_EQ(asked,
              "Immettere vertice n\xF8"
              "1 --->");
    EXPECT_EQ(fake.beeps.size(), 1u);
    EXPECT_EQ(VertexCount(solid), 1);
    FreeSolid(solid);
  }
}

// Coordinates of more than three digits widen the entries and their slots alike: every
// entry is whole and apart from the next, fewer to a line when they need it; the numbers
// are those of the screen's one formatter.
TEST_F(SolidEntryTest, WideCoordinatesGetWiderSlotsAndNeverOverlap) {
  const struct {
    const char* name;
    std::vector<Vec3> points;  // the first is the vertex whose edges are asked
    std::vector<std::string> rows;
  } cases[] = {
      {"four digits, still four to a line",
       {{0, 0, 0}, {1000, 2, 3}, {-999, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
       {"(   3,   3,   3)  (   2,   2,   2)  (   1,   1,   1)  (-999,   0,   0)",
        "(1000,   2,   3)"}},
      {"six digits, three to a line",
       {{0, 0, 0}, {123456, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
       {"(     3,     3,     3)  (     2,     2,     2)  (     1,     1,     1)",
        "(123456,     0,     0)"}},
      {"an exponent from a billion on, two to a line",
       {{0, 0, 0}, {1e20, 1, 2}, {5, 6, 7}},
       {"(      5,      6,      7)  (1.0e+20,      1,      2)"}},
      {"no sign on what rounds to zero", {{0, 0, 0}, {-0.4, 1.6, -2}}, {"(  0,  2, -2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    FreeSolid(solid);
    for (const Vec3& p : c.points) AddVertex(solid, p, nextId);
    ListOtherVertices(solid, c.points.front());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(ConsoleRow(2 + static_cast<int>(i)).substr(0, c.rows[i].size()), c.rows[i])
          << ConsoleText();
    }
  }
}

TEST_F(SolidEntryTest, PointReadAcrossLinesAndRetypedInPlace) {
  Write("P:");
  TypeLine("1");
  TypeLine("2 3 junk");
  double x = 0, y = 0, z = 0;
  ReadPointAt(x, y, z);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_DOUBLE_EQ(z, 3);

  ResetConsoleForTests();
  Write("Q:");
  TypeLine("1 2 tre");
  TypeLine("4 5 6");
  ReadPointAt(x, y, z);
  EXPECT_DOUBLE_EQ(z, 6);
  EXPECT_EQ(ConsoleRow(1), "Q:4 5 6");
}

}  // namespace
