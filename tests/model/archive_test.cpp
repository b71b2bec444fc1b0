// The motion and solid archive files: exact bytes, round trips, the readers' tolerances
// and every malformed file reported with its line, leaving the caller's object alone.
#include "model/archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/heap.h"
#include "support/fresh_program.h"
#include "support/motions.h"

namespace {

using namespace kltest;

class ArchiveFiles : public FreshProgram {
 protected:
  ArchiveFiles() : FreshProgram(Graphics::kOff) {}
};

std::string Crlf(std::vector<std::string> lines, bool endLast) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    s += lines[i];
    if (i + 1 < lines.size() || endLast) s += "\r\n";
  }
  return s;
}

const char* const kZero = " 0.00000000000000E+0000";

// ---- numbers ---------------------------------------------------------------------

TEST(ArchiveNumbers, TwentyThreeCharacterScientificForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.5, " 1.50000000000000E+0000"},
      {-0.25, "-2.50000000000000E-0001"},
      {0, " 0.00000000000000E+0000"},
      {-0.0, " 0.00000000000000E+0000"},
      {120, " 1.20000000000000E+0002"},
      {10, " 1.00000000000000E+0001"},
      {1.0 / 3, " 3.33333333333333E-0001"},
      {2.0 / 3, " 6.66666666666667E-0001"},  // rounded, not cut
      {9.999999999999999, " 1.00000000000000E+0001"},
      {-1.23456789012345e-300, "-1.23456789012345E-0300"},
      // The largest doubles would round past the largest double: cut to digits that read back.
      {1.7976931348623157e308, " 1.79769313486231E+0308"},
      {-1.7976931348623157e308, "-1.79769313486231E+0308"},
      {1.79769313486231e308, " 1.79769313486231E+0308"},
      {1.7976931348623e308, " 1.79769313486230E+0308"},
      {9.99999999999999e307, " 9.99999999999999E+0307"},
      {5e-324, " 4.94065645841247E-0324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveNumberText(c.value), c.text) << c.value;
    EXPECT_EQ(std::string(c.text).size(), 23u);
  }
  EXPECT_EQ(ArchiveCoordinatesText({10, 0, -2.5}),
            " 1.00000000000000E+0001  0.00000000000000E+0000 -2.50000000000000E+0000");
}

// ---- motion files ----------------------------------------------------------------

TEST_F(ArchiveFiles, WrittenMotionMatchesTheExampleByteForByte) {
  Motion m = StillMotion();
  m.laws[kLawZ] = {'L', 0, 10, 0, 0};
  m.laws[kLawRotation] = {'L', 1, 0, 0, 0};
  ASSERT_TRUE(WriteMotion("TURN.FCT", m).ok);
  const std::string expected = Crlf({"Barx",
                                     "At+B",
                                     kZero,
                                     kZero,
                                     "Bary",
                                     "At+B",
                                     kZero,
                                     kZero,
                                     "Barz",
                                     "At+B",
                                     kZero,
                                     " 1.00000000000000E+0001",
                                     "precessione",
                                     "At+B",
                                     kZero,
                                     kZero,
                                     "nutazione",
                                     "At+B",
                                     kZero,
                                     kZero,
                                     "rotazione",
                                     "At+B",
                                     " 1.00000000000000E+0000",
                                     kZero},
                                    false);
  EXPECT_EQ(ReadFile("TURN.FCT"), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 23);
}

TEST_F(ArchiveFiles, MotionsOfEveryKindReadBackTo15Digits) {
  Motion m;
  m.laws[0] = {'L', -1.5, 1e-7, 0, 0};
  m.laws[1] = {'Q', 1.0 / 3, -2.0 / 7, 1e22, 0};
  m.laws[2] = {'S', 3.14159265358979, 0.5, -12345.6789, 2};
  m.laws[3] = {'C', 0.001, -0.002, 3, 4};
  m.laws[4] = {'E', 1e-300, 7, -8, 9.87654321098765e-5};
  m.laws[5] = {'F', 2, -0.5, 1, -1};
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) m.laws[5] = {'N', 0.1, 0.2, 0.3, 0.4};
    ASSERT_TRUE(WriteMotion("round.fct", m).ok);
    Motion back = StillMotion();
    const ArchiveResult r = ReadMotion("round.fct", back);
    ASSERT_TRUE(r.ok) << r.message;
    for (int i = 0; i < 6; ++i) {
      const MotionLaw& a = m.laws[i];
      const MotionLaw& b = back.laws[i];
      EXPECT_EQ(a.kind, b.kind);
      const double pa[4] = {a.p1, a.p2, a.p3, a.p4}, pb[4] = {b.p1, b.p2, b.p3, b.p4};
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(pb[k], pa[k], 5e-15 * std::fabs(pa[k])) << i << k;
    }
    // Written again, the text is the same: 15 digits read back to the same 15 digits.
    const std::string first = ReadFile("round.fct");
    ASSERT_TRUE(WriteMotion("round2.fct", back).ok);
    EXPECT_EQ(ReadFile("round2.fct"), first);
  }
}

// Law blocks of a motion file, with the six laws' letters in order.
std::string Block(const char* keyword, const char* kind, std::vector<const char*> numbers) {
  std::string s = std::string(keyword) + "\r\n" + kind + "\r\n";
  for (const char* n : numbers) s += std::string(n) + "\r\n";
  return s;
}

// Values at the ends of what a double holds: a motion or a solid that holds them, read
// from a file or typed, is saved in a form that reads back to the same text.
const double kExtremeValues[] = {1.7976931348623157e308,
                                 -1.7976931348623157e308,
                                 1.797693134862315e308,
                                 1.79769313486231e308,
                                 2.2250738585072014e-308,
                                 -4.9406564584124654e-324,
                                 1e-310};

TEST_F(ArchiveFiles, MotionsAtTheEndsOfTheDoublesReadBack) {
  for (double value : kExtremeValues) {
    Motion m = StillMotion();
    m.laws[kLawX] = {'L', value, -value, 0, 0};
    m.laws[kLawRotation] = {'Q', 1, 2, value, 0};
    ASSERT_TRUE(WriteMotion("extreme.fct", m).ok) << value;
    Motion back = StillMotion();
    const ArchiveResult r = ReadMotion("extreme.fct", back);
    ASSERT_TRUE(r.ok) << value << ": " << r.message;
    EXPECT_NEAR(back.laws[kLawX].p1, value, 1e-14 * std::fabs(value)) << value;
    EXPECT_NEAR(back.laws[kLawRotation].p3, value, 1e-14 * std::fabs(value)) << value;
    const std::string first = ReadFile("extreme.fct");
    ASSERT_TRUE(WriteMotion("extreme2.fct", back).ok) << value;
    EXPECT_EQ(ReadFile("extreme2.fct"), first) << value;
  }
}

TEST_F(ArchiveFiles, MotionReaderTolerances) {
  struct Case {
    const char* name;
    std::string bytes;
    // Expected p1 of laws 0..5 (99 marks a law that keeps its earlier content).
    std::array<double, 6> p1;
  };
  const std::string x = Block("Barx", "At+B", {"1", "0"});
  const std::string y = Block("Bary", "At^2+Bt+C", {"2", "0", "0"});
  const std::string z = Block("Barz", "Asen(wt+f)+B", {"3", "0", "0", "0"});
  const std::string p = Block("precessione", "Acos(wt+f)+B", {"4", "0", "0", "0"});
  const std::string n = Block("nutazione", "Aesp(wt+f)+B", {"5", "0", "0", "0"});
  const std::string r = Block("rotazione", "A/(wt+f)+B", {"6", "0", "0", "0"});
  auto lf = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c != '\r') out += c;
    }
    return out;
  };
  auto cr = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c != '\n') out += c;
    }
    return out;
  };
  const Case cases[] = {
      {"in_order", x + y + z + p + n + r, {1, 2, 3, 4, 5, 6}},
      {"lf_only", lf(x + y + z + p + n + r), {1, 2, 3, 4, 5, 6}},
      {"reversed", r + n + p + z + y + x, {1, 2, 3, 4, 5, 6}},
      // The sixth turn reads an empty line at the end: nutation keeps what it held.
      {"missing_block", x + y + z + p + r, {1, 2, 3, 4, 99, 6}},
      // An extra line uses up a turn, so the sixth block is never read.
      {"extra_line_first", "commento\r\n" + x + y + z + p + n + r, {1, 2, 3, 4, 5, 99}},
      {"lower_case_keyword", Block("barx", "x", {}) + y + z + p + n + r, {99, 2, 3, 4, 5, 99}},
      {"trailing_blank_keyword", "Barx \r\n" + y + z + p + n + r, {99, 2, 3, 4, 5, 6}},
      {"repeated_block",
       x + Block("Barx", "At+B", {"7", "0"}) + z + p + n + r,
       {7, 99, 3, 4, 5, 6}},
      // Numbers are tokens anywhere after blanks and blank lines; the rest of a line is ignored.
      {"free_numbers",
       "Barx\r\nAt+B\r\n   1.0E0 rest of line\r\n\r\n  -0\r\n" + y + z + p + n + r,
       {1, 2, 3, 4, 5, 6}},
      {"ctrl_z_end", x + y + z + p + n + r + "\x1A" + "garbage", {1, 2, 3, 4, 5, 6}},
      // Files as editors make them: CR alone ends a line too, a UTF-8 signature is passed over.
      {"cr_only", cr(x + y + z + p + n + r), {1, 2, 3, 4, 5, 6}},
      {"mixed_line_ends", x + lf(y) + cr(z) + p + cr(n) + lf(r), {1, 2, 3, 4, 5, 6}},
      {"utf8_signature", "\xEF\xBB\xBF" + x + y + z + p + n + r, {1, 2, 3, 4, 5, 6}},
      {"utf8_signature_cr_only", "\xEF\xBB\xBF" + cr(x + y + z + p + n + r), {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("m.fct", c.bytes);
    Motion m;
    for (MotionLaw& l : m.laws) l = {'Q', 99, 98, 97, 0};
    const ArchiveResult result = ReadMotion("m.fct", m);
    ASSERT_TRUE(result.ok) << result.message;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.laws[i].p1, c.p1[i]) << "law " << i;
  }
}

TEST_F(ArchiveFiles, KindLineSetsTheLawAndClearsUnusedParameters) {
  WriteFile("k.fct", Block("Barx", "At+B", {"2.5E-1", "-3"}) +
                         Block("Bary", "At^2+Bt+C", {"1", "2", "3"}) +
                         Block("Barz", "Aln(wt+f)+B", {"1", "2", "3", "4"}));
  Motion m;
  for (MotionLaw& l : m.laws) l = {'Q', 9, 9, 9, 9};
  ASSERT_TRUE(ReadMotion("K.FCT", m).ok) << "names resolve without regard to case";
  EXPECT_EQ(m.laws[0].kind, 'L');
  EXPECT_EQ(m.laws[0].p1, 0.25);
  EXPECT_EQ(m.laws[0].p2, -3);
  EXPECT_EQ(m.laws[0].p3, 0);
  EXPECT_EQ(m.laws[0].p4, 0);
  EXPECT_EQ(m.laws[1].p3, 3);
  EXPECT_EQ(m.laws[1].p4, 0);
  EXPECT_EQ(m.laws[2].kind, 'N');
  EXPECT_EQ(m.laws[2].p4, 4);
  EXPECT_EQ(m.laws[3].p1, 9);
}

struct BadFile {
  const char* name;
  std::string bytes;
  int line;
  const char* expected;  // a piece of the message
};

TEST_F(ArchiveFiles, MalformedMotionIsReportedAndChangesNothing) {
  const std::string x = Block("Barx", "At+B", {"1", "2"});
  const BadFile cases[] = {
      {"unknown_kind", x + Block("Bary", "At+b", {"1", "2"}), 6, "tipo della legge"},
      {"blank_after_kind", x + Block("Bary", "At+B ", {"1", "2"}), 6, "tipo della legge"},
      {"kind_missing_at_end", x + "Bary\r\n", 6, "tipo della legge"},
      {"bad_number", x + Block("Bary", "At+B", {"1", "1,5"}), 8, "parametro 2 di 2"},
      {"number_with_tail", x + Block("Bary", "At+B", {"1.5x", "1"}), 7, "parametro 1 di 2"},
      {"not_a_number", x + Block("Bary", "Asen(wt+f)+B", {"1", "2", "Barz", "4"}), 9,
       "parametro 3 di 4"},
      {"file_ends_early", x + "Bary\r\nAt^2+Bt+C\r\n1\r\n2", 9, "finisce prima"},
      {"hex_is_not_a_number", Block("Barx", "At+B", {"0x10", "1"}), 3, "parametro 1"},
      {"infinity_is_not_a_number", Block("Barx", "At+B", {"inf", "1"}), 3, "parametro 1"},
      {"out_of_range", Block("Barx", "At+B", {"1e999", "1"}), 3, "parametro 1"},
      // Not one block: an empty, foreign or UTF-16 file is no motion that stands still.
      {"empty", "", 1, "nessun blocco di legge"},
      {"only_other_lines", "Moto\r\nbarx\r\nAt+B\r\n1\r\n0\r\n", 1, "nessun blocco di legge"},
      {"utf16",
       std::string("\xff\xfe"
                   "B\0a\0r\0x\0\r\0\n\0",
                   14),
       1, "nessun blocco di legge"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.fct", c.bytes);
    Motion m;
    for (MotionLaw& l : m.laws) l = {'C', 5, 6, 7, 8};
    const Motion before = m;
    const ArchiveResult r = ReadMotion("bad.fct", m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line) << r.message;
    EXPECT_NE(r.message.find("bad.fct"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("riga " + std::to_string(c.line)), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
    EXPECT_EQ(r.noLawBlock, std::string(c.expected) == "nessun blocco di legge");
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(m.laws[i].kind, before.laws[i].kind);
      EXPECT_EQ(m.laws[i].p1, before.laws[i].p1);
      EXPECT_EQ(m.laws[i].p4, before.laws[i].p4);
    }
  }
}

TEST_F(ArchiveFiles, MissingFilesAreReported) {
  Motion m = StillMotion();
  ArchiveResult r = ReadMotion("absent.fct", m);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("absent.fct"), std::string::npos);
  Solid s = nullptr;
  int16_t id = 0;
  r = ReadSolid("absent.dwg", s, id);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(s, nullptr);
  // A FIFO of an archive's name is refused at once, not waited on for a writer.
  ASSERT_EQ(mkfifo("tubo.fct", 0644), 0);
  ASSERT_EQ(mkfifo("tubo.dwg", 0644), 0);
  r = ReadMotion("tubo.fct", m);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("tubo.fct: file non trovato o illeggibile"), std::string::npos);
  r = ReadSolid("tubo.dwg", s, id);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("tubo.dwg: file non trovato o illeggibile"), std::string::npos);
  // A name that cannot be created: a directory of that name.
  std::filesystem::create_directory("taken.fct");
  EXPECT_FALSE(WriteMotion("taken.fct", m).ok);
  EXPECT_FALSE(WriteSolid(nullptr, "taken.fct").ok);
}

TEST_F(ArchiveFiles, WriterRefusesWhatCannotReadBack) {
  Motion m = StillMotion();
  m.laws[kLawNutation].kind = 'X';
  ArchiveResult r = WriteMotion("w.fct", m);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("nutazione"), std::string::npos);
  m = StillMotion();
  m.laws[kLawY].p2 = INFINITY;
  EXPECT_FALSE(WriteMotion("w.fct", m).ok);
  EXPECT_FALSE(std::filesystem::exists("w.fct"));
  EXPECT_EQ(ParameterCount('X'), 0);
  EXPECT_EQ(KindText('X'), "");
}

TEST(ArchiveKinds, CountsAndKeywords) {
  const struct {
    char kind;
    int count;
    const char* text;
  } cases[] = {{'L', 2, "At+B"},         {'Q', 3, "At^2+Bt+C"},
               {'S', 4, "Asen(wt+f)+B"}, {'C', 4, "Acos(wt+f)+B"},
               {'E', 4, "Aesp(wt+f)+B"}, {'N', 4, "Aln(wt+f)+B"},
               {'F', 4, "A/(wt+f)+B"},   {'l', 0, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParameterCount(c.kind), c.count) << c.kind;
    EXPECT_EQ(KindText(c.kind), c.text) << c.kind;
  }
}

// ---- solid files -----------------------------------------------------------------

class SolidFiles : public ArchiveFiles {
 protected:
  void TearDown() override {
    FreeSolid(solid);
    FreeSolid(back);
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    ArchiveFiles::TearDown();
  }
  // A square 1-2-3-4 with its two diagonals recorded at one end only, read in order.
  void MakeSquare() {
    const Vec3 corners[4] = {{0, 0, 0}, {10, 0, -2.5}, {10, 10, 1.0 / 3}, {0, 10, 1e-9}};
    for (const Vec3& c : corners) AddVertex(solid, c, nextId);
    bool nf = false;
    VertexNode* v[4];
    for (int i = 0; i < 4; ++i) v[i] = FindVertexAt(solid, corners[i], nf);
    AddLink(v[0]->links, v[1]);
    AddLink(v[0]->links, v[3]);
    AddLink(v[0]->links, v[2]);
    AddLink(v[2]->links, v[1]);
    AddLink(v[2]->links, v[3]);
  }
  Solid solid = nullptr;
  Solid back = nullptr;
  int16_t nextId = 0;
};

std::vector<std::string> Edges(Solid s) {
  std::vector<std::string> edges;
  for (VertexNode* v = s; v; v = v->next) {
    for (LinkNode* l = v->links; l; l = l->next) {
      edges.push_back(ArchiveCoordinatesText(v->position) + ">" +
                      ArchiveCoordinatesText(l->neighbour->position));
    }
  }
  std::sort(edges.begin(), edges.end());
  return edges;
}

TEST_F(SolidFiles, WrittenSolidHasTheLayoutAndOrderOfTheLists) {
  AddVertex(solid, {0, 0, 0}, nextId);
  AddVertex(solid, {10, 0, -2.5}, nextId);
  AddLink(solid->links, solid->next);
  ASSERT_TRUE(WriteSolid(solid, "two.dwg").ok);
  const std::string a = " 1.00000000000000E+0001  0.00000000000000E+0000 -2.50000000000000E+0000";
  const std::string o = std::string(kZero) + " " + kZero + " " + kZero;
  EXPECT_EQ(ReadFile("two.dwg"), Crlf({"2", a, o, "1", "vertice", a, "legami_", "1", o}, true));
  EXPECT_EQ(a.size(), 71u);
}

TEST_F(SolidFiles, SolidWithoutLinksEndsWithZeroRecords) {
  AddVertex(solid, {1, 2, 3}, nextId);
  EXPECT_EQ(SolidFileText(solid), "1\r\n" + ArchiveCoordinatesText({1, 2, 3}) + "\r\n0\r\n");
  EXPECT_EQ(SolidFileText(nullptr), "0\r\n0\r\n");
}

TEST_F(SolidFiles, RoundTripKeepsTheSolidAndReversesTheOrders) {
  MakeSquare();
  ASSERT_TRUE(WriteSolid(solid, "square.dwg").ok);
  int16_t id = 100;
  const ArchiveResult r = ReadSolid("square.dwg", back, id);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(id, 104);
  EXPECT_EQ(VertexCount(back), 4);
  EXPECT_EQ(Edges(back), Edges(solid)) << "every link attached to its own vertex";
  // Both orders come back reversed: the same as a clone.
  Solid clone = CloneSolid(solid);
  EXPECT_EQ(SolidFileText(back), SolidFileText(clone));
  FreeSolid(clone);
  // Ids come from the counter in file order, so the head vertex is the last read.
  EXPECT_EQ(back->id, 103);
}

TEST_F(SolidFiles, SolidAtTheEndsOfTheDoublesReadsBackWithItsEdges) {
  // Every extreme value as a coordinate, each vertex linked to the one before: a link finds
  // its vertex again only if both are written as the same text and that text reads back.
  Vec3 previous{0, 0, 0};
  VertexNode* last = AddVertex(solid, previous, nextId);
  for (double value : kExtremeValues) {
    VertexNode* v = AddVertex(solid, {value, -value, value / 2}, nextId);
    AddLink(v->links, last);
    last = v;
  }
  ASSERT_TRUE(WriteSolid(solid, "extreme.dwg").ok);
  int16_t id = 0;
  const ArchiveResult r = ReadSolid("extreme.dwg", back, id);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(VertexCount(back), VertexCount(solid));
  std::size_t links = 0;
  for (VertexNode* v = back; v != nullptr; v = v->next) links += LinkCount(v);
  EXPECT_EQ(links, std::size(kExtremeValues));
  Solid again = nullptr;
  ASSERT_TRUE(WriteSolid(back, "extreme2.dwg").ok);
  ASSERT_TRUE(ReadSolid("extreme2.dwg", again, id).ok);
  // Read twice, both orders are back where they were: the same text as the solid written.
  EXPECT_EQ(SolidFileText(again), SolidFileText(solid));
  FreeSolid(again);
}

TEST_F(SolidFiles, ReaderTolerancesAndDeliberateSkips) {
  const std::string a = "1 0 0", b = "0 1 0", c = "0 0 1";
  struct Case {
    const char* name;
    std::string bytes;
    int vertices;
    std::vector<std::string> edges;  // "from>to" by the x+2y+3z code of the vertices
  };
  auto header = [&](const std::string& m) { return Crlf({"3", a, b, c, m}, true); };
  const Case cases[] = {
      {"plain", header("1") + Crlf({"vertice", a, "legami_", "2", b, c}, true), 3, {"1>2", "1>3"}},
      {"lf_and_free_blanks",
       "3\n  1  0\t0 tail\n0 1 0\n0 0 1\n1\nvertice\n1 0 0\nlegami_\n1\n0 0 1",
       3,
       {"1>3"}},
      // "vertice " is no keyword: the line is a whole record, and the next lines are read as
      // records.
      {"trailing_blank_keyword",
       header("2") + Crlf({"vertice ", "vertice", b, "legami_", "1", a}, true),
       3,
       {"2>1"}},
      {"capital_keyword", header("1") + Crlf({"Vertice", a, "legami_", "1", b}, true), 3, {}},
      // Coordinates that match no vertex attach nothing, and the record is still read in place.
      {"unknown_record_vertex",
       header("2") +
           Crlf({"vertice", "5 5 5", "legami_", "1", a, "vertice", c, "legami_", "1", a}, true),
       3,
       {"3>1"}},
      {"unknown_link_vertex",
       header("1") + Crlf({"vertice", a, "legami_", "2", "9 9 9", b}, true),
       3,
       {"1>2"}},
      // At the end of the file the remaining records read nothing.
      {"fewer_records_than_counted",
       header("5") + Crlf({"vertice", a, "legami_", "1", b}, true),
       3,
       {"1>2"}},
      {"ends_after_keyword", header("1") + "vertice\r\n", 3, {}},
      {"ends_after_second_keyword", header("1") + Crlf({"vertice", a, "legami_"}, true), 3, {}},
      {"not_legami", header("1") + Crlf({"vertice", a, "legami", "1", b}, true), 3, {}},
      {"negative_counts", Crlf({"-4", "-1"}, true), 0, {}},
      {"negative_link_count", header("1") + Crlf({"vertice", a, "legami_", "-3"}, true), 3, {}},
      {"empty_solid", "0\r\n0", 0, {}},
      {"cr_only", "3\r1 0 0\r0 1 0\r0 0 1\r1\rvertice\r1 0 0\rlegami_\r1\r0 0 1\r", 3, {"1>3"}},
      // -0 and 0 are one coordinate, as they compare equal.
      {"negative_zero",
       header("1") + Crlf({"vertice", "1 -0 0", "legami_", "1", "-0 1 -0.0"}, true),
       3,
       {"1>2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WriteFile("s.dwg", k.bytes);
    int16_t id = 0;
    Solid s = nullptr;
    const ArchiveResult r = ReadSolid("s.dwg", s, id);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(VertexCount(s), k.vertices);
    std::vector<std::string> edges;
    auto code = [](const Vec3& p) { return std::to_string(int(p.x + 2 * p.y + 3 * p.z)); };
    for (VertexNode* v = s; v; v = v->next) {
      for (LinkNode* l = v->links; l; l = l->next) {
        edges.push_back(code(v->position) + ">" + code(l->neighbour->position));
      }
    }
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, k.edges);
    FreeSolid(s);
  }
}

TEST_F(SolidFiles, EqualCoordinatesAttachToTheVertexNearerTheHead) {
  WriteFile("d.dwg",
            Crlf({"3", "1 1 1", "1 1 1", "2 2 2", "1", "vertice", "2 2 2", "legami_", "1", "1 1 1"},
                 true));
  int16_t id = 0;
  ASSERT_TRUE(ReadSolid("d.dwg", back, id).ok);
  // Held as ids 2 (2,2,2), 1 (1,1,1), 0 (1,1,1).
  ASSERT_NE(back->links, nullptr);
  EXPECT_EQ(back->links->neighbour->id, 1);
}

TEST_F(SolidFiles, MalformedSolidIsReportedAndLeavesTheOldSolid) {
  const std::string v = "1 0 0";
  const BadFile cases[] = {
      {"no_count", "tre\r\n", 1, "numero dei vertici"},
      {"empty_file", "", 1, "numero dei vertici"},
      {"vertex_count_beyond_file", Crlf({"3", v, "0 1 0"}, true), 4, "vertice 3 di 3"},
      {"bad_coordinate", Crlf({"2", v, "0 1,0 0", "0"}, true), 3, "vertice 2 di 2"},
      // A number may continue on the next line, where a keyword is no number.
      {"two_coordinates_then_keyword", Crlf({"1", "0 1", "vertice"}, true), 3, "vertice 1 di 1"},
      {"count_too_large_for_16_bits", Crlf({"40000"}, true), 1, "numero dei vertici"},
      {"count_not_integer", Crlf({"2.0"}, true), 1, "numero dei vertici"},
      {"no_record_count", Crlf({"1", v}, true), 3, "vertici con legami"},
      {"bad_record_vertex", Crlf({"1", v, "1", "vertice", "x y z", "legami_", "0"}, true), 5,
       "record 1"},
      {"bad_link_count", Crlf({"1", v, "1", "vertice", v, "legami_", "uno"}, true), 7,
       "numero dei legami"},
      {"link_count_beyond_file", Crlf({"1", v, "1", "vertice", v, "legami_", "3", v, v}, true), 10,
       "legame 3 di 3"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.dwg", c.bytes);
    Solid s = nullptr;
    int16_t id = 7;
    AddVertex(s, {4, 4, 4}, id);
    const Solid before = s;
    const long heap = HeapInUse();
    const ArchiveResult r = ReadSolid("bad.dwg", s, id);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line) << r.message;
    EXPECT_NE(r.message.find("bad.dwg, riga " + std::to_string(c.line)), std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
    EXPECT_EQ(s, before);
    EXPECT_EQ(VertexCount(s), 1);
    EXPECT_EQ(s->position.x, 4);
    EXPECT_EQ(id, 8) << "the id counter is not advanced by a failed read";
    EXPECT_EQ(HeapInUse(), heap) << "the partial solid is released";
    FreeSolid(s);
  }
}

TEST_F(SolidFiles, CountBeyondTheHeapIsReportedNotAttempted) {
  WriteFile("big.dwg", Crlf({"30000", "0 0 0"}, true));
  const long saved = MemAvail() + HeapInUse();
  SetHeapBudget(HeapInUse() + 64 * 1024);
  int16_t id = 0;
  const ArchiveResult r = ReadSolid("big.dwg", back, id);
  SetHeapBudget(saved);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 1);
  EXPECT_NE(r.message.find("memoria"), std::string::npos) << r.message;
  EXPECT_EQ(back, nullptr);
}

// A file larger than the free heap is refused before a byte of it is read: no body or
// motion in it could be held.
TEST_F(SolidFiles, FilesLargerThanTheFreeHeapAreRefusedUnread) {
  const long saved = MemAvail() + HeapInUse();
  SetHeapBudget(HeapInUse() + 64 * 1024);
  WriteFile("grande.dwg", Crlf({"1", "0 0 0", "0"}, true) + std::string(70 * 1024, '\n'));
  WriteFile("grande.fct", std::string(70 * 1024, ' '));
  int16_t id = 0;
  const ArchiveResult solid = ReadSolid("grande.dwg", back, id);
  Motion m = StillMotion();
  const ArchiveResult motion = ReadMotion("grande.fct", m);
  SetHeapBudget(saved);
  for (const ArchiveResult& r : {solid, motion}) {
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("troppo grande per la memoria libera"), std::string::npos)
        << r.message;
  }
  EXPECT_EQ(back, nullptr);
}

// However large the file, a reader holds a few lines of it: a 20 MB file of line ends costs
// far less than its size (a reader that kept every line took a gigabyte), and the time it
// takes grows with the file, not with its square.
TEST_F(SolidFiles, ReadersHoldAFewLinesOfAnyFile) {
  const std::size_t kBytes = 20u << 20;
  WriteFile("righe.fct", std::string(kBytes, '\n'));
  WriteFile("righe.dwg", "1\r\n0 0 0\r\n" + std::string(kBytes, '\n') + "0");
  const long saved = MemAvail() + HeapInUse();
  SetHeapBudget(HeapInUse() + (64L << 20));
  struct Case {
    const char* name;
    std::function<ArchiveResult()> read;
    bool ok;
  };
  const Case cases[] = {
      {"motion",
       [] {
         Motion m;
         return ReadMotion("righe.fct", m);
       },
       false},
      {"solid",
       [this] {
         int16_t id = 0;
         const ArchiveResult r = ReadSolid("righe.dwg", back, id);
         FreeSolid(back);
         return r;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a child of its own, whose peak memory says what the reader took.
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rusage before, after;
      getrusage(RUSAGE_SELF, &before);
      const bool ok = c.read().ok;
      getrusage(RUSAGE_SELF, &after);
      const long grown[2] = {after.ru_maxrss - before.ru_maxrss, ok ? 1 : 0};  // KiB
      (void)!write(results[1], grown, sizeof grown);
      _exit(0);
    }
    close(results[1]);
    long grown[2] = {-1, -1};
    ASSERT_EQ(read(results[0], grown, sizeof grown), static_cast<ssize_t>(sizeof grown));
    close(results[0]);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(grown[1] == 1, c.ok);
    EXPECT_LT(grown[0], 4 * 1024) << "KiB of peak memory for a file of 20 MiB";
  }
  SetHeapBudget(saved);
}

// Every record and every link names its vertex by coordinates: the reader finds each one
// at once instead of searching the list. A body of 32767 vertices with four edges each
// (some 15 MB) reads in a fraction of a second; a list search per link took minutes.
TEST_F(SolidFiles, ALargeSolidReadsInTimeLinearInItsFile) {
  constexpr int kVertices = 32767;
  auto point = [](int i) {
    return ArchiveCoordinatesText(
        {static_cast<double>(i % 181), static_cast<double>(i / 181), 0.5});
  };
  std::string text = std::to_string(kVertices) + "\r\n";
  for (int i = 0; i < kVertices; ++i) text += point(i) + "\r\n";
  text += std::to_string(kVertices) + "\r\n";
  for (int i = 0; i < kVertices; ++i) {
    text += "vertice\r\n" + point(i) + "\r\nlegami_\r\n4\r\n";
    for (int k = 1; k <= 4; ++k) text += point((i + k * 7919) % kVertices) + "\r\n";
  }
  WriteFile("grande.dwg", text);
  const long saved = MemAvail() + HeapInUse();
  SetHeapBudget(HeapInUse() + (64L << 20));
  int16_t id = 0;
  const std::clock_t start = std::clock();
  const ArchiveResult r = ReadSolid("grande.dwg", back, id);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  SetHeapBudget(saved);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(VertexCount(back), kVertices);
  long links = 0;
  for (VertexNode* v = back; v != nullptr; v = v->next) links += LinkCount(v);
  EXPECT_EQ(links, 4L * kVertices);
  // The head of the list is the last vertex of the file; its first link is its last line.
  EXPECT_EQ(ArchiveCoordinatesText(back->position), point(kVertices - 1));
  EXPECT_EQ(ArchiveCoordinatesText(back->links->neighbour->position),
            point((kVertices - 1 + 4 * 7919) % kVertices));
  // Tenths of a second in fact; the bound only tells linear work from quadratic.
  EXPECT_LT(seconds, 5.0) << text.size() << " bytes";
}

TEST_F(SolidFiles, SuccessReplacesAndReleasesTheOldSolid) {
  AddVertex(back, {4, 4, 4}, nextId);
  AddVertex(back, {5, 5, 5}, nextId);
  WriteFile("one.dwg", Crlf({"1", "1 2 3", "0"}, true));
  int16_t id = 0;
  ASSERT_TRUE(ReadSolid("ONE.DWG", back, id).ok);
  EXPECT_EQ(VertexCount(back), 1);
  EXPECT_EQ(back->position.z, 3);
  EXPECT_EQ(id, 1);
}

// ---- the reader itself -----------------------------------------------------------

TEST(ArchiveTextReader, TokensKeywordsAndLineNumbers) {
  ArchiveText t;
  t.SetText("x", "  12  rest\r\n\r\n\t-3.5e+2\nlast");
  int16_t n = 0;
  ASSERT_TRUE(t.ReadInteger(n));
  EXPECT_EQ(n, 12);
  t.NextLine();
  double v = 0;
  ASSERT_TRUE(t.ReadReal(v));  // skips the empty line
  EXPECT_EQ(v, -350);
  EXPECT_EQ(t.LineNumber(), 3);
  t.NextLine();
  EXPECT_FALSE(t.AtEnd());
  EXPECT_EQ(t.ReadKeywordLine(2), "la");
  EXPECT_TRUE(t.AtEnd());
  EXPECT_EQ(t.ReadKeywordLine(), "");
  EXPECT_FALSE(t.ReadReal(v));
  EXPECT_EQ(t.LineNumber(), 5);
  for (const char* bad : {".", "-", "1e", "e5", "1.2.3", "+-1", "nan"}) {
    t.SetText("x", bad);
    EXPECT_FALSE(t.ReadReal(v)) << bad;
  }
  for (const char* good : {".5", "5.", "+7", "-0.0E-0003"}) {
    t.SetText("x", good);
    EXPECT_TRUE(t.ReadReal(v)) << good;
  }
  t.SetText("x", "-32768 32767 -32769");
  EXPECT_TRUE(t.ReadInteger(n));
  EXPECT_EQ(n, -32768);
  EXPECT_TRUE(t.ReadInteger(n));
  EXPECT_FALSE(t.ReadInteger(n));
}

}  // namespace
