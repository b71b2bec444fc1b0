// The rolling picture as a theorem: at every instant T the moving axode, carried by the body's
// placement at T, touches the fixed axode along the screw axis of T with the same tangent
// plane; in a plane motion the carried moving centrode touches the fixed one at the instant
// centre and has rolled off the same arc length since t = 0 (rolling without slipping).
#include "kinematics/rolling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/archive.h"
#include "support/motions.h"

namespace {

using kltest::ExpectVecNear;
using kltest::Linear;

// Distance of p from the line through the piece.
double OffLine(const Vec3& p, const AxisPiece& line) {
  const Vec3 u = Unit((line.second - line.first));
  return Norm(Cross((p - line.first), u));
}

struct NamedMotion {
  std::string name;
  Motion motion;
};

Motion Shipped(const std::string& file) {
  Motion m;
  const ArchiveResult read = ReadMotion(std::string(KINELAB_DATA_SOURCE_DIR) + "/" + file, m);
  EXPECT_TRUE(read.ok) << read.message;
  return m;
}

// Motions whose axis really moves in space: tour cases and motions of our own, with laws of
// every kind.
std::vector<NamedMotion> SpatialMotions() {
  std::vector<NamedMotion> motions;
  for (const char* file :
       {"coni.fct", "trott.fct", "osc1.fct", "fiore.fct", "focault.fct", "proiett.fct"}) {
    motions.push_back({file, Shipped(file)});
  }
  // A top whose nutation nods while it spins about a fixed point.
  Motion nodding = kltest::StillMotion();
  nodding.laws[kLawZ] = Linear(0, 10);
  nodding.laws[kLawPrecession] = Linear(0.8, 0);
  nodding.laws[kLawNutation] = {'S', 1.3, 0, 0.2, 0.5};
  nodding.laws[kLawRotation] = Linear(2.5, 0);
  motions.push_back({"nodding top", nodding});
  motions.push_back({"tumbling body", kltest::TumblingMotion()});
  return motions;
}

// Plane motions: the rod of tour case 2, the prism of case 1, the precession of case 8, the
// disc rolling on a line, and two of our own with a rate of turn that changes.
std::vector<NamedMotion> PlaneMotions() {
  std::vector<NamedMotion> motions;
  for (const char* file : {"barra.fct", "striscia.fct", "roto2.fct"}) {
    motions.push_back({file, Shipped(file)});
  }
  motions.push_back({"disc on a line", kltest::LinearMotion(1, 0, 0, 1, 0, 0)});
  Motion swaying = kltest::StillMotion();
  swaying.laws[kLawX] = {'C', 0.3, 0, 5, 0};
  swaying.laws[kLawY] = {'Q', 0.1, 2, 0};
  swaying.laws[kLawZ] = Linear(0, 4);
  swaying.laws[kLawPrecession] = {'Q', 0.05, 0.5, 0};
  motions.push_back({"swaying", swaying});
  Motion backwards = kltest::StillMotion();
  backwards.laws[kLawX] = Linear(3, 0);
  backwards.laws[kLawY] = {'S', 0.4, 0, 6, 0};
  backwards.laws[kLawPrecession] = Linear(-0.7, 1);
  motions.push_back({"turning clockwise", backwards});
  return motions;
}

SweepSettings Settings(const Motion& motion) {
  SweepSettings s;
  s.bodyOrigin = EvalOrigin(motion, 0);
  s.movingHeight = 3;
  return s;
}

const double kInstants[] = {0.7, 2.31, 5.1};

TEST(RollingPicture, InstantsAreTheScreensStepsBeforeTheInstantThenTheInstant) {
  struct Case {
    double at;
    std::vector<double> axodes;    // instants of the rulings
    std::vector<double> polhodes;  // instants of the points
  };
  const Case cases[] = {
      {0.05, {0.02, 0.04, 0.05}, {0, 0.01, 0.02, 0.03, 0.04, 0.05}},
      // An instant the steps reach (within their drift) is drawn once, as itself.
      {0.04, {0.02, 0.04}, {0, 0.01, 0.02, 0.03, 0.04}},
      {0.025, {0.02, 0.025}, {0, 0.01, 0.02, 0.025}},
      {0.01, {0.01}, {0, 0.01}},
      {0, {0}, {0}},
  };
  const Motion m = kltest::LinearMotion(0, 0, 0, 1, 0.2, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    std::vector<double> axodes, polhodes;
    ForEachRollingRuling(m, Settings(m), c.at,
                         [&](const RollingRulings& r) { axodes.push_back(r.t); });
    ForEachRollingPoint(m, Settings(m), c.at,
                        [&](const RollingPoints& p) { polhodes.push_back(p.t); });
    ASSERT_EQ(axodes.size(), c.axodes.size());
    ASSERT_EQ(polhodes.size(), c.polhodes.size());
    for (size_t i = 0; i < axodes.size(); ++i) EXPECT_NEAR(axodes[i], c.axodes[i], 1e-15);
    for (size_t i = 0; i < polhodes.size(); ++i) EXPECT_NEAR(polhodes[i], c.polhodes[i], 1e-15);
    EXPECT_EQ(axodes.back(), c.at);
    EXPECT_EQ(polhodes.back(), c.at);
  }
}

TEST(RollingPicture, TheCarriedRulingOfTheInstantLiesOnItsFixedRuling) {
  for (const NamedMotion& named : SpatialMotions()) {
    for (double at : kInstants) {
      SCOPED_TRACE(named.name + " at " + std::to_string(at));
      const Motion& m = named.motion;
      const RateMotion rates = DeriveMotion(m);
      std::vector<RollingRulings> rulings;
      ForEachRollingRuling(m, Settings(m), at,
                           [&](const RollingRulings& r) { rulings.push_back(r); });
      ASSERT_FALSE(rulings.empty());
      const RollingRulings& last = rulings.back();
      ASSERT_EQ(last.t, at);
      // The same line, run the same way: along the angular velocity.
      EXPECT_LT(OffLine(last.carried.first, last.fixed), 1e-9);
      EXPECT_LT(OffLine(last.carried.second, last.fixed), 1e-9);
      const Vec3 u = Unit((last.fixed.second - last.fixed.first));
      EXPECT_NEAR(Dot(Unit((last.carried.second - last.carried.first)), u), 1, 1e-12);
      const Vec3 omega = AngularVelocity(EvalEulerTrig(m, at), EvalRates(rates, at));
      EXPECT_NEAR(Dot(u, Unit(omega)), 1, 1e-12);
      // The moving ruling is the moving axode's, as long as on its screen.
      EXPECT_NEAR(Norm((last.carried.second - last.carried.first)),
                  StepsOf(Drawing::kMovingAxode).axisLength, 1e-9);

      // Away from the instant the two surfaces part: the carried ruling of an earlier
      // instant is off the fixed ruling of that instant.
      const RollingRulings& earlier = rulings[rulings.size() / 2 - 1];
      ASSERT_LT(earlier.t, at - 0.3);
      EXPECT_GT(std::max(OffLine(earlier.carried.first, earlier.fixed),
                         OffLine(earlier.carried.second, earlier.fixed)),
                1e-3);
    }
  }
}

// The normal of the ruled surface a(s) + lambda u(s) at its point p of the ruling of s = T,
// from central differences of the rulings of T - h and T + h.
Vec3 SurfaceNormal(const std::function<AxisPiece(double)>& ruling, double at, const Vec3& p) {
  const double h = 1e-5;
  const auto base = [&](double s) { return ruling(s).first; };
  const auto direction = [&](double s) {
    const AxisPiece r = ruling(s);
    return Unit((r.second - r.first));
  };
  const Vec3 u = direction(at);
  const double lambda = Dot((p - base(at)), u);
  const Vec3 da = ((base(at + h) - base(at - h)) * 0.5 / h);
  const Vec3 du = ((direction(at + h) - direction(at - h)) * 0.5 / h);
  return Cross((da + (du * lambda)), u);
}

TEST(RollingPicture, NearTheInstantBothSurfacesShareTheirTangentPlaneAlongTheAxis) {
  for (const NamedMotion& named : SpatialMotions()) {
    for (double at : kInstants) {
      SCOPED_TRACE(named.name + " at " + std::to_string(at));
      const Motion& m = named.motion;
      const RateMotion rates = DeriveMotion(m);
      const Placement placement = PlacementAt(m, at);
      // Nearby rulings of each surface: the fixed axode's from one plane, and the moving
      // axode's carried by the placement of the instant.
      const auto fixed = [&](double s) {
        return AxisSegment(placement.origin, s, 100, placement.origin.z, m, rates);
      };
      const auto carried = [&](double s) {
        return Carry(placement, BodyAxisSegment(s, 120, m, rates));
      };
      const AxisPiece axis = fixed(at);
      const Vec3 u = Unit((axis.second - axis.first));
      for (double along : {15.0, 40.0, 70.0, 100.0}) {
        SCOPED_TRACE(along);
        const Vec3 p = (axis.first + (u * along));
        const Vec3 nFixed = SurfaceNormal(fixed, at, p);
        const Vec3 nCarried = SurfaceNormal(carried, at, p);
        // A ruling where the surface has no tangent plane would prove nothing.
        ASSERT_GT(Norm(nFixed), 1e-3);
        EXPECT_LT(Norm((nFixed - nCarried)) / Norm(nFixed), 1e-6);
      }
    }
  }
}

TEST(RollingPicture, CarriedCentrodeTouchesTheFixedOneAtTheInstantCentre) {
  for (const NamedMotion& named : PlaneMotions()) {
    ASSERT_TRUE(IsPlaneMotion(named.motion, DeriveMotion(named.motion))) << named.name;
    for (double at : kInstants) {
      SCOPED_TRACE(named.name + " at " + std::to_string(at));
      const Motion& m = named.motion;
      const RateMotion rates = DeriveMotion(m);
      const SweepSettings settings = Settings(m);
      RollingPoints last;
      ForEachRollingPoint(m, settings, at, [&](const RollingPoints& p) { last = p; });
      ASSERT_EQ(last.t, at);
      // The instant centre: the point of the plane that does not move at that instant.
      const Vec3 omega = AngularVelocity(EvalEulerTrig(m, at), EvalRates(rates, at));
      const Vec3 v = EvalRates(rates, at).OriginVelocity();
      const Vec3 o = EvalOrigin(m, at);
      const Vec3 centre{o.x - v.y / omega.z, o.y + v.x / omega.z, 0};
      EXPECT_NEAR(last.fixed.x, centre.x, 1e-9);
      EXPECT_NEAR(last.fixed.y, centre.y, 1e-9);
      EXPECT_NEAR(last.carried.x, centre.x, 1e-9);
      EXPECT_NEAR(last.carried.y, centre.y, 1e-9);

      // Touching, not crossing: the contact point runs along both curves with one velocity.
      const Placement placement = PlacementAt(m, at);
      const double h = 1e-5;
      const auto fixedPoint = [&](double s) { return AxisPointAtHeight(s, 0, m, rates); };
      const auto carriedPoint = [&](double s) {
        return Carry(placement, BodyAxisPointAtHeight(s, 0, m, rates));
      };
      const Vec3 dFixed = ((fixedPoint(at + h) - fixedPoint(at - h)) * 0.5 / h);
      const Vec3 dCarried = ((carriedPoint(at + h) - carriedPoint(at - h)) * 0.5 / h);
      ASSERT_GT(Norm(dFixed), 1e-3);
      EXPECT_LT(Norm((dFixed - dCarried)) / Norm(dFixed), 1e-6);
    }
  }
}

TEST(RollingPicture, TheCentrodesRollWithoutSlipping) {
  for (const NamedMotion& named : PlaneMotions()) {
    for (double at : kInstants) {
      SCOPED_TRACE(named.name + " at " + std::to_string(at));
      const Motion& m = named.motion;
      SweepSettings settings = Settings(m);
      settings.polhodeStep = 1e-3;
      double fixedArc = 0, carriedArc = 0;
      bool first = true;
      RollingPoints previous;
      ForEachRollingPoint(m, settings, at, [&](const RollingPoints& p) {
        if (!first) {
          fixedArc += Norm((p.fixed - previous.fixed));
          carriedArc += Norm((p.carried - previous.carried));
        }
        first = false;
        previous = p;
      });
      ASSERT_GT(fixedArc, 0.1);
      EXPECT_NEAR(carriedArc / fixedArc, 1, 1e-6) << fixedArc << " against " << carriedArc;
    }
  }
}

TEST(RollingPicture, CarryingPlacesBodyPointsAsTheBodyIs) {
  // Turned a quarter about the vertical and moved to (1, 2, 3): the body x axis points along y.
  Motion m = kltest::StillMotion();
  m.laws[kLawX] = Linear(0, 1);
  m.laws[kLawY] = Linear(0, 2);
  m.laws[kLawZ] = Linear(0, 3);
  m.laws[kLawPrecession] = Linear(0, std::acos(0.0));
  const Placement p = PlacementAt(m, 4);
  ExpectVecNear(Carry(p, Vec3{10, 0, 0}), {1, 12, 3});
  const AxisPiece piece = Carry(p, AxisPiece{{0, 0, 0}, {0, 5, 1}});
  ExpectVecNear(piece.first, {1, 2, 3});
  ExpectVecNear(piece.second, {-4, 2, 4});
}

}  // namespace
