// Rotation of the Euler angles, frame changes and the placement of a body.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kinematics/kinematics.h"
#include "platform/heap.h"
#include "support/fresh_program.h"
#include "support/motions.h"

namespace {

using kltest::ExpectVecNear;
using kltest::StillMotion;

const double kPi = std::numbers::pi;

Motion AnglesMotion(double psi, double theta, double phi) {
  Motion m = StillMotion();
  // The angle is the constant term of a law with zero slope, so the motion holds it at every t and
  // the 0 passed by RotationOf is arbitrary.
  m.laws[kLawPrecession] = {'L', 0, psi, 0, 0};
  m.laws[kLawNutation] = {'L', 0, theta, 0, 0};
  m.laws[kLawRotation] = {'L', 0, phi, 0, 0};
  return m;
}

RotationMatrix RotationOf(double psi, double theta, double phi) {
  return BuildRotation(EvalEulerTrig(AnglesMotion(psi, theta, phi), 0));
}

// Rz(a), Rx(a) built independently, for checking the composed matrix.
using M3 = std::array<std::array<double, 3>, 3>;
M3 Rz(double a) {
  return {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}
M3 Rx(double a) {
  return {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
}
M3 Mul(const M3& a, const M3& b) {
  // The braces zero the matrix, which the sums below add into.
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

TEST(Placement, MatrixIsRzRxRzStoredByColumns) {
  for (auto [psi, theta, phi] :
       {std::array{0.3, 1.1, -0.7}, std::array{2.5, -0.4, 4.0}, std::array{-1.0, 3.0, 0.2}}) {
    const RotationMatrix r = RotationOf(psi, theta, phi);
    const M3 e = Mul(Mul(Rz(psi), Rx(theta)), Rz(phi));
    // m1 to m3 are the first column, so row i of column j sits at 3 * j + i: m4 is row 0 of column
    // 1. Reading the entries by rows would give the transpose, which is the inverse turn.
    const double columns[9] = {r.m1, r.m2, r.m3, r.m4, r.m5, r.m6, r.m7, r.m8, r.m9};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(columns[3 * j + i], e[i][j], 1e-14);
  }
}

struct AxisImage {
  const char* name;
  double psi, theta, phi;
  Vec3 body;
  Vec3 fixed;
};

TEST(Placement, BodyAxesLandWhereTheAnglesTurnThem) {
  const AxisImage cases[] = {
      {"identity", 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
      {"precession_quarter", kPi / 2, 0, 0, {1, 0, 0}, {0, 1, 0}},
      {"nutation_quarter_y", 0, kPi / 2, 0, {0, 1, 0}, {0, 0, 1}},
      {"nutation_quarter_z", 0, kPi / 2, 0, {0, 0, 1}, {0, -1, 0}},
      {"rotation_quarter", 0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
  };
  for (const AxisImage& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectVecNear(BodyToFixed(RotationOf(c.psi, c.theta, c.phi), c.body), c.fixed);
  }
  // The cosine and sine of 0 are exact, so no tolerance is needed, and a negative zero would still
  // compare equal to 0.
  const RotationMatrix id = RotationOf(0, 0, 0);
  EXPECT_EQ(id.m1, 1);
  EXPECT_EQ(id.m5, 1);
  EXPECT_EQ(id.m9, 1);
  EXPECT_EQ(id.m2, 0);
  EXPECT_EQ(id.m4, 0);
  EXPECT_EQ(id.m7, 0);
}

TEST(Placement, FixedToBodyUndoesBodyToFixed) {
  const Vec3 v{1.5, -2.25, 7};
  for (auto [psi, theta, phi] : {std::array{0.3, 1.1, -0.7}, std::array{2.5, -0.4, 4.0}}) {
    const RotationMatrix r = RotationOf(psi, theta, phi);
    ExpectVecNear(FixedToBody(r, BodyToFixed(r, v)), v, 1e-13);
    ExpectVecNear(BodyToFixed(r, FixedToBody(r, v)), v, 1e-13);
  }
}

// A small solid of the heap budget, freed at the end of each test.
class PlacedSolid : public kltest::FreshProgram {
 protected:
  PlacedSolid() : FreshProgram(Graphics::kOff) {}
  // Both solids are freed before the heap is compared with its level at the start, and the base
  // teardown runs last. A solid that a test clones into a local variable has to be freed or handed
  // to a member by that test, or the comparison fails.
  void TearDown() override {
    FreeSolid(source);
    FreeSolid(target);
    EXPECT_EQ(HeapInUse(), heapInUseAtStart);
    FreshProgram::TearDown();
  }
  Solid source = nullptr;
  Solid target = nullptr;
  int16_t nextId = 0;
};

TEST_F(PlacedSolid, CubeCentroidShiftAndRestore) {
  // The three low bits of i are the corner's x, y and z: i = 5 gives (1, 0, 1).
  for (int i = 0; i < 8; ++i)
    AddVertex(source, {double(i & 1), double(i >> 1 & 1), double(i >> 2)}, nextId);
  const Vec3 c = VertexCentroid(source);
  ExpectVecNear(c, {0.5, 0.5, 0.5});
  SubtractFromVertices(source, c);
  for (VertexNode* v = source; v; v = v->next) {
    // Halves are exact in binary, so neither the shift nor its undoing needs a tolerance.
    EXPECT_EQ(std::fabs(v->position.x), 0.5);
    EXPECT_EQ(std::fabs(v->position.y), 0.5);
    EXPECT_EQ(std::fabs(v->position.z), 0.5);
  }
  AddToVertices(source, c);
  int i = 7;  // head insertion: the last added comes first
  for (VertexNode* v = source; v; v = v->next, --i) {
    ExpectVecNear(v->position, {double(i & 1), double(i >> 1 & 1), double(i >> 2)}, 0);
  }
}

TEST_F(PlacedSolid, CentroidCountsEveryVertexOnceAndEmptyIsZero) {
  ExpectVecNear(VertexCentroid(nullptr), {0, 0, 0}, 0);
  AddVertex(source, {0, 0, 0}, nextId);
  AddVertex(source, {3, 0, 0}, nextId);
  AddVertex(source, {3, 0, 0}, nextId);
  // The link gives a second way to reach a vertex, which must not add weight. The three positions
  // alone give (0 + 3 + 3) / 3 = 2, with the repeated point counting as two vertices.
  AddLink(source->links, source->next);
  ExpectVecNear(VertexCentroid(source), {2, 0, 0});
}

TEST_F(PlacedSolid, PlaceBodyTurnsPositionsAndReturnsTheOrigin) {
  AddVertex(source, {1, 0, 0}, nextId);
  AddVertex(source, {0, 2, 0}, nextId);
  AddLink(source->links, source->next);
  // PlaceBody pairs source and target nodes by their place in the list, so the target needs the
  // source's order, which the id comparison below checks at the head. The copy in between is freed
  // here because TearDown knows only source and target.
  Solid middle = CloneSolid(source);
  target = CloneSolid(middle);
  FreeSolid(middle);

  Motion m = StillMotion();
  m.laws[kLawX] = {'L', 1, 0, 0, 0};
  m.laws[kLawPrecession] = {'L', kPi / 4, 0, 0, 0};  // a quarter turn at t = 2
  const Vec3 origin = PlaceBody(m, 2, source, target);
  ExpectVecNear(origin, {2, 0, 0});
  // The head is the vertex added last, (0, 2, 0), which a quarter turn takes to (-2, 0, 0). The
  // origin (2, 0, 0) is returned but not added, so the target holds positions relative to it.
  ExpectVecNear(target->position, {-2, 0, 0});
  ExpectVecNear(target->next->position, {0, 1, 0});
  // Only positions change: ids and links stay those of the target.
  EXPECT_EQ(target->id, source->id);
  ASSERT_NE(target->links, nullptr);
  EXPECT_EQ(target->links->neighbour, target->next);
  // The source is read, never written.
  ExpectVecNear(source->position, {0, 2, 0}, 0);
}

TEST_F(PlacedSolid, TranslationShiftsEveryPlacedVertex) {
  AddVertex(source, {1, -1, 4}, nextId);
  AddVertex(source, {-3, 2, 0.5}, nextId);
  target = CloneSolid(source);
  Solid ordered = CloneSolid(target);
  FreeSolid(target);
  target = ordered;
  Motion m = StillMotion();
  m.laws[kLawX] = {'L', 1, 0, 0, 0};
  const Vec3 origin = PlaceBody(m, 2, source, target);
  // Only s ends the loop, so the target must be at least as long as the source. With no turn and
  // these short values the sums are exact, hence the tolerance of 0.
  for (VertexNode *s = source, *d = target; s; s = s->next, d = d->next) {
    ExpectVecNear({origin.x + d->position.x, origin.y + d->position.y, origin.z + d->position.z},
                  {s->position.x + 2, s->position.y, s->position.z}, 0);
  }
}

TEST_F(PlacedSolid, ShorterTargetStopsTheWalk) {
  AddVertex(source, {1, 0, 0}, nextId);
  AddVertex(source, {2, 0, 0}, nextId);
  AddVertex(target, {9, 9, 9}, nextId);
  RotateVertices(AnglesMotion(0, 0, 0), 0, source, target);
  // The source's head (2, 0, 0) goes to the only target node. The vertex (1, 0, 0) finds no
  // partner and is left out, and no node is added for it.
  ExpectVecNear(target->position, {2, 0, 0}, 0);
  EXPECT_EQ(target->next, nullptr);
}

}  // namespace
