// Each case of the guided tour must show what its title promises. The curves are taken
// from the same tables kinelab-curves prints, with the presets the tour gives each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kinematics/curves.h"
#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "model/model.h"
#include "render/projection.h"

namespace {

const std::filesystem::path kData = KINELAB_DATA_SOURCE_DIR;
constexpr double kPi = 3.14159265358979323846;

struct Case {
  std::string solidFile;
  std::string motionFile;
  Motion motion;
  Vec3 bodyOrigin;  // centroid with the case's preset height
  bool heightFixed = false;
  double sectionHeight = 0.0;
  Solid solid = nullptr;  // file coordinates
};

class TourCase : public ::testing::Test {
 protected:
  void TearDown() override { FreeSolid(c_.solid); }

  // Reads the case's two files and applies its presets of origin height and plane.
  void Load(const std::string& solidFile, const std::string& motionFile,
            std::optional<double> originZ = std::nullopt,
            std::optional<double> fixedHeight = std::nullopt) {
    c_.solidFile = solidFile;
    c_.motionFile = motionFile;
    int16_t nextId = 0;
    const ArchiveResult solid = ReadSolid((kData / solidFile).string(), c_.solid, nextId);
    ASSERT_TRUE(solid.ok) << solid.message;
    const ArchiveResult motion = ReadMotion((kData / motionFile).string(), c_.motion);
    ASSERT_TRUE(motion.ok) << motion.message;
    c_.bodyOrigin = VertexCentroid(c_.solid);
    if (originZ) c_.bodyOrigin.z = *originZ;
    if (fixedHeight) {
      c_.heightFixed = true;
      c_.sectionHeight = *fixedHeight;
    }
  }

  std::vector<std::vector<double>> Rows(CurveMode mode, double to = 20.0) {
    CurveOptions options;
    options.origin = c_.bodyOrigin;
    options.heightFixed = c_.heightFixed;
    options.height = c_.sectionHeight;
    options.to = to;
    CurveTable table;
    const CurveResult result = ComputeCurve(mode, c_.motion, options, table);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(table.rows.empty());
    return table.rows;
  }

  // The largest distance of a row's point (columns 1..3) from the circle of radius r
  // about the centre, in the xy plane.
  static double WorstCircleError(const std::vector<std::vector<double>>& rows, double cx, double cy,
                                 double r) {
    double worst = 0.0;
    for (const auto& row : rows) {
      worst = std::max(worst, std::fabs(std::hypot(row[1] - cx, row[2] - cy) - r));
    }
    return worst;
  }

  // Distance of point p from the line through a and b.
  static double DistanceFromLine(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 w{p.x - a.x, p.y - a.y, p.z - a.z};
    const Vec3 c{d.y * w.z - d.z * w.y, d.z * w.x - d.x * w.z, d.x * w.y - d.y * w.x};
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) /
           std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }

  // Every ruling of the fixed axode passes through the point.
  void ExpectRulingsThrough(const Vec3& apex) {
    for (const auto& row : Rows(CurveMode::kFixedAxode, 15.0)) {
      const Vec3 a{row[1], row[2], row[3]};
      const Vec3 b{row[4], row[5], row[6]};
      ASSERT_LT(DistanceFromLine(apex, a, b), 1e-6) << "ruling at t=" << row[0];
    }
  }

  // For a plane motion the fixed-polhode point is the instantaneous centre: the body
  // point there has no velocity.
  void ExpectFixedPolhodeIsInstantCentre() {
    const RateMotion rates = DeriveMotion(c_.motion);
    ASSERT_TRUE(IsPlaneMotion(c_.motion, rates));
    for (const auto& row : Rows(CurveMode::kFixedPolhode, 20.0)) {
      const double t = row[0];
      const Vec3 o = EvalOrigin(c_.motion, t);
      const MotionRates r = EvalRates(rates, t);
      const Vec3 w = AngularVelocity(EvalEulerTrig(c_.motion, t), r);
      // v(P) = v(O) + w x (P - O)
      const double dx = row[1] - o.x, dy = row[2] - o.y;
      const double vx = r.values[0] - w.z * dy;
      const double vy = r.values[1] + w.z * dx;
      ASSERT_LT(std::hypot(vx, vy), 1e-9) << "t=" << t;
    }
  }

  // In both views of the tour, at scale 3, the whole body stays on the screen while
  // the animation runs its first seconds.
  void ExpectBodyOnScreen(double seconds, int margin = 0) {
    // The placed copy walks in step with the body: a clone of a clone keeps its order.
    Solid body = CloneSolid(c_.solid);
    SubtractFromVertices(body, c_.bodyOrigin);
    Solid reversed = CloneSolid(body);
    Solid placed = CloneSolid(reversed);
    FreeSolid(reversed);
    for (double t = 0.03; t <= seconds; t += 0.03) {
      const Vec3 origin = PlaceBody(c_.motion, t, body, placed);
      for (VertexNode* v = placed; v != nullptr; v = v->next) {
        const Vec3 p{origin.x + v->position.x, origin.y + v->position.y, origin.z + v->position.z};
        for (const ScreenPoint q : {ProjectPlan(3, p), ProjectAxonometric(3, p)}) {
          ASSERT_GE(q.x, -margin) << "t=" << t;
          ASSERT_LE(q.x, 639 + margin) << "t=" << t;
          ASSERT_GE(q.y, -margin) << "t=" << t;
          ASSERT_LE(q.y, 349 + margin) << "t=" << t;
        }
      }
    }
    FreeSolid(placed);
    FreeSolid(body);
  }

  Case c_;
};

// "1" Moto di rotolamento: the prism rolls on the line y = 10 without slipping.
TEST_F(TourCase, RollingPrismHasALineAndItsRimAsCentrodes) {
  Load("prisma.dwg", "striscia.fct");
  ExpectFixedPolhodeIsInstantCentre();
  for (const auto& row : Rows(CurveMode::kFixedPolhode)) EXPECT_NEAR(row[2], 10.0, 1e-9);
  EXPECT_LT(WorstCircleError(Rows(CurveMode::kMovingPolhode), 0.0, 0.0, 20.0), 1e-9);
  // The rim of the prism is the rolling profile: its corners are 20 from its axis.
  for (VertexNode* v = c_.solid; v != nullptr; v = v->next) {
    const double r = std::hypot(v->position.x - c_.bodyOrigin.x, v->position.y - c_.bodyOrigin.y);
    EXPECT_TRUE(std::fabs(r - 20.0) < 1e-9 || r < 1e-9);
  }
  ExpectBodyOnScreen(10.0);
}

// "2" Asta rigida: the ends slide on the lines y = 25 and x = 0, crossing at (0, 25).
TEST_F(TourCase, RodOnCrossedGuidesHasCirclesOfRadiusLAndHalfL) {
  Load("asta.dwg", "barra.fct");
  ExpectFixedPolhodeIsInstantCentre();
  EXPECT_LT(WorstCircleError(Rows(CurveMode::kFixedPolhode), 0.0, 25.0, 20.0), 1e-9);
  EXPECT_LT(WorstCircleError(Rows(CurveMode::kMovingPolhode), 0.0, 0.0, 10.0), 1e-9);
  for (double t = 0.0; t < 20.0; t += 0.37) {
    const RotationMatrix r = BuildRotation(EvalEulerTrig(c_.motion, t));
    const Vec3 o = EvalOrigin(c_.motion, t);
    const Vec3 front = BodyToFixed(r, {10, 0, 0});
    const Vec3 back = BodyToFixed(r, {-10, 0, 0});
    EXPECT_NEAR(o.y + front.y, 25.0, 1e-9) << "t=" << t;
    EXPECT_NEAR(o.x + back.x, 0.0, 1e-9) << "t=" << t;
  }
  ExpectBodyOnScreen(13.0);
}

// "3" Coni di Poinsot: regular precession about the fixed tip; both axodes are cones.
TEST_F(TourCase, PoinsotConesShareTheirApexAndCutInCircles) {
  Load("trott.dwg", "coni.fct", 15.0, 105.0);
  const Vec3 apex = EvalOrigin(c_.motion, 0.0);
  for (double t = 0.0; t < 20.0; t += 0.5) {
    const Vec3 o = EvalOrigin(c_.motion, t);
    EXPECT_NEAR(o.x, apex.x, 1e-12);
    EXPECT_NEAR(o.y, apex.y, 1e-12);
    EXPECT_NEAR(o.z, apex.z, 1e-12);
  }
  ExpectRulingsThrough(apex);
  const auto fixed = Rows(CurveMode::kFixedPolhode);
  const double radius = std::hypot(fixed[0][1] - apex.x, fixed[0][2] - apex.y);
  EXPECT_GT(radius, 20.0);
  EXPECT_LT(WorstCircleError(fixed, apex.x, apex.y, radius), 1e-9);
  for (const auto& row : fixed) EXPECT_NEAR(row[3], 105.0, 1e-9);
  const auto moving = Rows(CurveMode::kMovingPolhode);
  const double bodyRadius = std::hypot(moving[0][1], moving[0][2]);
  EXPECT_GT(bodyRadius, 5.0);
  EXPECT_LT(WorstCircleError(moving, 0.0, 0.0, bodyRadius), 1e-9);
  // The tip of the top is the body origin.
  EXPECT_NEAR(c_.bodyOrigin.x, 0.0, 1e-12);
  EXPECT_NEAR(c_.bodyOrigin.y, 0.0, 1e-12);
  ExpectBodyOnScreen(10.0);
}

// "4" Spirale ascendente: a screw motion; the origin climbs a helix about the fixed axis.
// Both polhodes are single points, which must lie off the axes drawn in their plans
// (x = 0 and y = 0), or the screen would show nothing at all.
TEST_F(TourCase, AscendingSpiralIsAScrewMotionAboutAFixedAxis) {
  Load("suppira.dwg", "spirale.fct");
  for (const auto& row : Rows(CurveMode::kFixedPolhode)) {
    EXPECT_NEAR(row[1], 20.0, 1e-9);
    EXPECT_NEAR(row[2], 40.0, 1e-9);
  }
  double previousZ = -1e9;
  for (double t = 0.0; t < 20.0; t += 0.25) {
    const Vec3 o = EvalOrigin(c_.motion, t);
    EXPECT_NEAR(std::hypot(o.x - 20.0, o.y - 40.0), 30.0, 1e-9);
    EXPECT_GT(o.z, previousZ);
    previousZ = o.z;
  }
  // The body turns at the rate of the orbit, so the axis keeps one place in the body,
  // 30 from its origin, at 45 degrees between the body's -x and +y axes.
  const double leg = 30.0 * std::sqrt(0.5);
  for (const auto& row : Rows(CurveMode::kMovingPolhode)) {
    EXPECT_NEAR(row[1], -leg, 1e-9);
    EXPECT_NEAR(row[2], leg, 1e-9);
  }
  ExpectBodyOnScreen(10.0);
}

// "5" Pendolo di Focault: the pendulum swings about its pivot in a plane that turns
// slowly about the vertical.
TEST_F(TourCase, FoucaultPendulumSwingsInATurningPlane) {
  Load("pend.dwg", "focault.fct", 120.0, 130.0);
  const Vec3 pivot = EvalOrigin(c_.motion, 0.0);
  EXPECT_NEAR(pivot.z, 120.0, 1e-12);
  ExpectRulingsThrough(pivot);
  // Each point of the fixed polhode lies on the axis of the swing, the horizontal line
  // through the pivot that turns with the precession.
  for (const auto& row : Rows(CurveMode::kFixedPolhode)) {
    const double psi = EvalLaw(c_.motion.laws[kLawPrecession], row[0]);
    const double dx = row[1] - pivot.x, dy = row[2] - pivot.y;
    EXPECT_NEAR(dx * std::sin(psi) - dy * std::cos(psi), 0.0, 1e-6) << "t=" << row[0];
  }
  const RateMotion rates = DeriveMotion(c_.motion);
  const double turn = EvalRateLaw(rates.laws[kLawPrecession], 0.0);
  const double swing = EvalRateLaw(rates.laws[kLawNutation], 0.0);
  EXPECT_GT(turn, 0.0);
  EXPECT_LT(turn * 5.0, swing) << "the plane of swing must turn slowly";
  ExpectBodyOnScreen(10.0);
}

// "6" Moto di un proiettile: x linear, z quadratic, spinning about its own axis, which
// follows the path.
TEST_F(TourCase, ProjectileFlightIsAParabolaWithTheNoseAlongThePath) {
  Load("ogiva.dwg", "proiett.fct");
  EXPECT_EQ(c_.motion.laws[kLawX].kind, 'L');
  EXPECT_EQ(c_.motion.laws[kLawZ].kind, 'Q');
  EXPECT_LT(c_.motion.laws[kLawZ].p1, 0.0) << "the path must bend down";
  const RateMotion rates = DeriveMotion(c_.motion);
  for (double t = 0.0; t <= 15.0; t += 0.5) {
    const MotionRates r = EvalRates(rates, t);
    const Vec3 nose = BodyToFixed(BuildRotation(EvalEulerTrig(c_.motion, t)), {0, 0, 1});
    const double speed = std::sqrt(r.values[0] * r.values[0] + r.values[2] * r.values[2]);
    const double cosine = (nose.x * r.values[0] + nose.z * r.values[2]) / speed;
    EXPECT_GT(cosine, std::cos(10.0 * kPi / 180.0)) << "t=" << t;
    EXPECT_GT(std::fabs(r.values[5]), 1.0) << "it spins";
  }
  ExpectBodyOnScreen(14.0);
}

// "7" Rotazione attorno ad un punto variabile: the origin only moves vertically, and
// the fixed polhode crosses several height bands of 10.
TEST_F(TourCase, RotationAboutAMovingPointCrossesHeightBands) {
  Load("cubo.dwg", "osc1.fct");
  const RateMotion rates = DeriveMotion(c_.motion);
  EXPECT_FALSE(IsNullLaw(rates.laws[kLawZ]));
  EXPECT_FALSE(IsPlaneMotion(c_.motion, rates));
  std::set<long> bands;
  for (double t = 0.0; t < 20.0; t += 0.05) {
    const Vec3 o = EvalOrigin(c_.motion, t);
    EXPECT_NEAR(o.x, 0.0, 1e-12);
    EXPECT_NEAR(o.y, 40.0, 1e-12);
    bands.insert(std::lround(o.z / 10.0));
  }
  EXPECT_GE(bands.size(), 5u);
  // The axis stays near the moving point: the polhode is a small rosette about it.
  for (const auto& row : Rows(CurveMode::kFixedPolhode)) {
    EXPECT_LT(std::hypot(row[1], row[2] - 40.0), 20.0) << "t=" << row[0];
  }
  ExpectBodyOnScreen(10.0);
}

// "8" Precessione quadratica con centro su una crf.: a plane motion with a quadratic
// precession law about a centre that runs on a circle.
TEST_F(TourCase, QuadraticPrecessionAboutACentreOnACircle) {
  Load("elle.dwg", "roto2.fct");
  EXPECT_EQ(c_.motion.laws[kLawPrecession].kind, 'Q');
  EXPECT_NE(c_.motion.laws[kLawPrecession].p1, 0.0);
  ExpectFixedPolhodeIsInstantCentre();
  for (double t = 0.0; t < 20.0; t += 0.25) {
    const Vec3 o = EvalOrigin(c_.motion, t);
    EXPECT_NEAR(std::hypot(o.x, o.y - 55.0), 30.0, 1e-9);
  }
  ExpectBodyOnScreen(10.0);
}

// "9" Ascensore rotante frenato: the lift rises ever more slowly while it turns.
TEST_F(TourCase, BrakedRotatingLiftRisesEverMoreSlowly) {
  Load("cubo.dwg", "fiore.fct", std::nullopt, 45.0);
  const RateMotion rates = DeriveMotion(c_.motion);
  double previousRate = 1e9;
  for (double t = 0.0; t < 20.0; t += 0.5) {
    const double climb = EvalRates(rates, t).values[2];
    EXPECT_GT(climb, 0.0);
    EXPECT_LT(climb, previousRate);
    previousRate = climb;
    EXPECT_GT(EvalRates(rates, t).values[3], 0.0) << "it turns";
  }
  // The axis meets the fixed plane near the lift's vertical, on a flower of petals
  // that comes back close to the centre again and again.
  int returns = 0;
  bool near = false;
  for (const auto& row : Rows(CurveMode::kFixedPolhode, 7.85)) {
    EXPECT_NEAR(row[3], 45.0, 1e-9);
    const double r = std::hypot(row[1], row[2] - 45.0);
    EXPECT_LT(r, 25.0);
    if (!near && r < 3.0) ++returns;
    near = r < 3.0;
  }
  EXPECT_GE(returns, 5);
  ExpectBodyOnScreen(10.0);
}

// "0" Trottola con vertice sospeso: precession and nutation about the held vertex.
TEST_F(TourCase, TopOnASuspendedVertexPrecessesAndNutates) {
  Load("trott2.dwg", "trott.fct", 15.0, 70.0);
  const Vec3 vertex = EvalOrigin(c_.motion, 0.0);
  EXPECT_GT(vertex.z, 0.0) << "the vertex is held above the ground";
  ExpectRulingsThrough(vertex);
  const RateMotion rates = DeriveMotion(c_.motion);
  EXPECT_FALSE(IsNullLaw(rates.laws[kLawPrecession]));
  EXPECT_FALSE(IsNullLaw(rates.laws[kLawNutation]));
  double lowest = 1e9, highest = -1e9;
  for (double t = 0.0; t < 10.0; t += 0.05) {
    const double nutation = EvalLaw(c_.motion.laws[kLawNutation], t);
    lowest = std::min(lowest, nutation);
    highest = std::max(highest, nutation);
  }
  EXPECT_GT(highest - lowest, 0.1);
  EXPECT_GT(lowest, 0.0) << "the top leans the same way all the time";
  ExpectBodyOnScreen(10.0);
}

}  // namespace

namespace {

// The axode drawings run each ruling a fixed length along the angular velocity: a case
// whose body turns clockwise seen from above would draw its rulings down off the
// bottom of the screen. Every case but the projectile (whose spin axis lies nearly
// level) keeps its rulings rising.
struct RisingCase {
  const char* motion;
};

class TourRulings : public ::testing::TestWithParam<RisingCase> {};

TEST_P(TourRulings, RiseFromTheirStartingPlane) {
  Motion motion;
  const auto data = std::filesystem::path(KINELAB_DATA_SOURCE_DIR);
  ASSERT_TRUE(ReadMotion((data / GetParam().motion).string(), motion).ok);
  CurveOptions options;
  options.to = 20.0;
  CurveTable table;
  ASSERT_TRUE(ComputeCurve(CurveMode::kFixedAxode, motion, options, table).ok);
  ASSERT_FALSE(table.rows.empty());
  for (const auto& row : table.rows) {
    ASSERT_GT(row[6], row[3]) << GetParam().motion << " t=" << row[0];
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedCases, TourRulings,
                         ::testing::Values(RisingCase{"striscia.fct"}, RisingCase{"barra.fct"},
                                           RisingCase{"coni.fct"}, RisingCase{"spirale.fct"},
                                           RisingCase{"focault.fct"}, RisingCase{"osc1.fct"},
                                           RisingCase{"roto2.fct"}, RisingCase{"fiore.fct"},
                                           RisingCase{"trott.fct"}),
                         [](const auto& info) {
                           const std::string file = info.param.motion;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
