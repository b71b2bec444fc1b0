// The curve tables are the very points the drawings compute, at the drawings' instants.
#include "kinematics/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kinematics/kinematics.h"
#include "kinematics/rolling.h"
#include "support/motions.h"

namespace {

using kltest::Linear;

// Spins about the vertical at 1 rad/s while the origin moves by (1, 0, 1) per second, so
// the axis is the vertical through origin + (0, 1, 0) and the section heights show which
// plane each row used.
Motion ClimbingSpin() {
  Motion m;
  // Linear takes the slope first and the constant second. Zeroing all the laws leaves the nutation
  // at 0, which keeps the axis vertical: at t the origin is (t, 0, t) and the axis passes through
  // x = t, y = 1.
  for (MotionLaw& l : m.laws) l = Linear(0, 0);
  m.laws[kLawX] = Linear(1, 0);
  m.laws[kLawZ] = Linear(1, 0);
  m.laws[kLawPrecession] = Linear(1, 0);
  return m;
}

CurveTable Table(CurveMode mode, const Motion& m, const CurveOptions& o) {
  CurveTable table;
  const CurveResult r = ComputeCurve(mode, m, o, table);
  // A fatal ASSERT needs a function returning void, so a refusal is only recorded here and the
  // caller still gets the table as ComputeCurve left it.
  EXPECT_TRUE(r.ok) << r.message;
  return table;
}

TEST(Curves, InstantsAreTheDrawingsStepsUpToTheEndInclusive) {
  struct Case {
    CurveMode mode;
    double first;
    double step;
    std::size_t rows;  // up to t = 1
  };
  // Placement, axis and axode tables start one step after 0, so 33 steps of 0.03 end at 0.99 and
  // 50 steps of 0.02 end at 1. Polhode tables start at 0 itself, which makes 101 rows out of 100
  // steps of 0.01.
  const Case cases[] = {
      {CurveMode::kPlacement, 0.03, 0.03, 33},    {CurveMode::kAxis, 0.03, 0.03, 33},
      {CurveMode::kFixedAxode, 0.02, 0.02, 50},   {CurveMode::kMovingAxode, 0.02, 0.02, 50},
      {CurveMode::kFixedPolhode, 0.0, 0.01, 101}, {CurveMode::kMovingPolhode, 0.0, 0.01, 101}};
  CurveOptions o;
  o.to = 1;
  for (const Case& c : cases) {
    const CurveTable table = Table(c.mode, ClimbingSpin(), o);
    ASSERT_EQ(table.rows.size(), c.rows) << static_cast<int>(c.mode);
    EXPECT_EQ(table.rows[0][0], c.first);
    // Time advances by repeated addition, exactly as the drawing loops do.
    double t = c.first;
    // Computing first + i * step instead could differ in the last bits, and the comparison below
    // is exact.
    for (std::size_t i = 1; i < table.rows.size(); ++i) t += c.step;
    EXPECT_EQ(table.rows.back()[0], t);
    EXPECT_EQ(table.columns.size(), table.rows[0].size());
  }
  // A given step replaces the mode's own, and the first row still stands one step after 0: 0.25,
  // 0.5, 0.75 and 1 make four rows.
  o.step = 0.25;
  EXPECT_EQ(Table(CurveMode::kPlacement, ClimbingSpin(), o).rows.size(), 4u);
}

TEST(Curves, FixedPolhodeCutsAtTheHeightOfThePreviousOrigin) {
  CurveOptions o;
  o.to = 0.05;
  const CurveTable free = Table(CurveMode::kFixedPolhode, ClimbingSpin(), o);
  ASSERT_EQ(free.rows.size(), 6u);
  EXPECT_EQ(free.rows[0][3], 0);
  EXPECT_EQ(free.rows[1][3], 0);  // t = 0.01 still cuts at the origin of t = 0
  // With z = t, the time of the row before is also the origin height that cuts this row. The row
  // of t = 0.03 has z = 0.02, while its x and y are those of the axis at its own instant, (0.03,
  // 1).
  for (std::size_t i = 2; i < free.rows.size(); ++i) {
    EXPECT_NEAR(free.rows[i][3], free.rows[i - 1][0], 1e-15);
    EXPECT_NEAR(free.rows[i][1], free.rows[i][0], 1e-12);
    EXPECT_NEAR(free.rows[i][2], 1, 1e-12);
  }
  o.heightFixed = true;
  o.height = 70;
  // Looping over the rows member of the returned temporary directly keeps the whole table alive
  // until the loop ends.
  for (const auto& row : Table(CurveMode::kFixedPolhode, ClimbingSpin(), o).rows) {
    EXPECT_EQ(row[3], 70);
  }
}

TEST(Curves, MovingPolhodeCutsAtTheBodyOriginHeightUnlessFixed) {
  CurveOptions o;
  o.to = 0.03;
  // The 4 and 5 must not show in the rows. The 6 alone sets the cutting plane, and it stays put in
  // the body while the origin climbs.
  o.origin = {4, 5, 6};
  for (const auto& row : Table(CurveMode::kMovingPolhode, ClimbingSpin(), o).rows) {
    EXPECT_NEAR(row[3], 6, 1e-12);
    // In fixed directions the axis lies at (0, 1, 0) from the origin. Turning that back by the
    // precession angle t gives (sin t, cos t) in the body, a unit circle that starts at (0, 1).
    EXPECT_NEAR(row[1], std::sin(row[0]), 1e-12);
    EXPECT_NEAR(row[2], std::cos(row[0]), 1e-12);
  }
  o.heightFixed = true;
  o.height = -1;
  for (const auto& row : Table(CurveMode::kMovingPolhode, ClimbingSpin(), o).rows) {
    EXPECT_NEAR(row[3], -1, 1e-12);
  }
}

TEST(Curves, FixedAxodeStartsFromTheGivenOriginThenFromThePreviousOne) {
  CurveOptions o;
  o.to = 0.1;
  o.origin = {0, 0, 7};
  const CurveTable table = Table(CurveMode::kFixedAxode, ClimbingSpin(), o);
  EXPECT_EQ(table.rows[0][3], 7);  // z1 of the first ruling
  EXPECT_NEAR(table.rows[0][6], 107, 1e-12);
  // From the second ruling on the given origin no longer counts. The ruling of t = 0.04 starts at
  // z = 0.02, the origin height of t = 0.02, though its x is already 0.04.
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    EXPECT_NEAR(table.rows[i][3], table.rows[i - 1][0], 1e-15);
    EXPECT_NEAR(table.rows[i][1], table.rows[i][0], 1e-12);
  }
}

TEST(Curves, AxisAndMovingAxodeRowsAreTheLibraryPieces) {
  Motion m = ClimbingSpin();
  // A nutation of 0.4 sin(t) + 0.3 gives the angular velocity a horizontal part, so the axis leans
  // and swapped components or ends would show.
  m.laws[kLawNutation] = {'S', 1, 0, 0.4, 0.3};
  const RateMotion rates = DeriveMotion(m);
  CurveOptions o;
  o.to = 0.3;
  o.length = 90;
  for (const auto& row : Table(CurveMode::kAxis, m, o).rows) {
    const double t = row[0];
    const Vec3 origin = EvalOrigin(m, t);
    const AxisPiece p = AxisSegment(origin, t, 90, origin.z, m, rates);
    const Vec3 w = AngularVelocity(EvalEulerTrig(m, t), EvalRates(rates, t));
    const std::vector<double> expected = {t,          p.first.x,  p.first.y, p.first.z, p.second.x,
                                          p.second.y, p.second.z, w.x,       w.y,       w.z};
    // Exact equality of whole vectors fixes the order and number of the columns as well as the
    // values: the time, the two ends, then the angular velocity, ten cells in all.
    EXPECT_EQ(row, expected);
  }
  // Clearing the length brings back the moving axode's own, the 120 expected below.
  o.length.reset();
  for (const auto& row : Table(CurveMode::kMovingAxode, m, o).rows) {
    const double t = row[0];
    const RotationMatrix r = BuildRotation(EvalEulerTrig(m, t));
    const AxisPiece p = RelativeAxisSegment(t, 120, 0, m, rates);
    const Vec3 a = FixedToBody(r, p.first), b = FixedToBody(r, p.second);
    EXPECT_EQ(row, (std::vector<double>{t, a.x, a.y, a.z, b.x, b.y, b.z}));
  }
}

TEST(Curves, PlacementRowsHoldOriginAndRotationColumns) {
  CurveOptions o;
  o.to = 0.06;
  const CurveTable table = Table(CurveMode::kPlacement, ClimbingSpin(), o);
  ASSERT_EQ(table.rows.size(), 2u);
  // Cells 1 to 3 hold the origin and cells 4 to 12 the matrix, m1 to m9. The second row is t =
  // 0.03 + 0.03, so the origin is (0.06, 0, 0.06) and the turn is 0.06 rad.
  const auto& row = table.rows[1];
  EXPECT_NEAR(row[1], 0.06, 1e-15);
  EXPECT_NEAR(row[3], 0.06, 1e-15);
  EXPECT_NEAR(row[4], std::cos(0.06), 1e-15);  // m1: body x axis
  EXPECT_NEAR(row[5], std::sin(0.06), 1e-15);  // m2
  EXPECT_NEAR(row[12], 1, 1e-15);              // m9
}

TEST(Curves, RefusedCurvesGiveAReasonAndNoTable) {
  Motion still;
  for (MotionLaw& l : still.laws) l = Linear(0, 0);
  still.laws[kLawX] = Linear(1, 0);
  CurveTable table;
  // The marker shows that a refusal leaves the caller's table alone. The same table goes through
  // the refused calls below and is checked again at the end.
  table.columns = {"kept"};
  EXPECT_FALSE(ComputeCurve(CurveMode::kAxis, still, {}, table).ok);
  EXPECT_FALSE(ComputeCurve(CurveMode::kMovingPolhode, still, {}, table).ok);
  EXPECT_EQ(table.columns, std::vector<std::string>{"kept"});
  // A translation still has a placement.
  CurveOptions o;
  o.to = 0.03;
  EXPECT_EQ(Table(CurveMode::kPlacement, still, o).rows.size(), 1u);
  // NaN is in the list because ordered comparisons with it are false, so a check such as step <= 0
  // alone would let it through.
  for (double step : {0.0, -0.01, std::nan("")}) {
    o.step = step;
    EXPECT_FALSE(ComputeCurve(CurveMode::kPlacement, still, o, table).ok) << step;
  }
  // A carried curve stands at an instant from 0 on.
  CurveOptions carried;
  for (double at : {-0.01, std::nan(""), HUGE_VAL}) {
    carried.at = at;
    for (CurveMode mode : {CurveMode::kCarriedAxode, CurveMode::kCarriedPolhode}) {
      const CurveResult r = ComputeCurve(mode, ClimbingSpin(), carried, table);
      EXPECT_FALSE(r.ok) << at;
      EXPECT_NE(r.message.find("not before 0"), std::string::npos) << r.message;
    }
  }
  EXPECT_EQ(table.columns, std::vector<std::string>{"kept"});
}

// The carried curves are the moving ones of the same instants placed by the body at the
// table's instant; the views give them the moving axode's lengths.
TEST(Curves, CarriedRowsAreTheMovingOnesPlacedAtTheInstant) {
  Motion m = ClimbingSpin();
  m.laws[kLawNutation] = {'S', 1, 0, 0.4, 0.3};
  CurveOptions o;
  // 0.5 is a whole number of both steps, 25 of 0.02 and 50 of 0.01, so the carried and the moving
  // tables end at the same instant and can be compared row by row.
  o.at = 0.5;
  o.origin = {0, 0, 2};
  for (ViewMode view : {'A', 'P'}) {
    o.view = view;
    const Placement p = PlacementAt(m, o.at);
    CurveOptions moving = o;
    // The moving curves end at "to" and the carried ones at "at", so the copy needs its end set to
    // the same instant.
    moving.to = o.at;
    const CurveTable body = Table(CurveMode::kMovingAxode, m, moving);
    const CurveTable carried = Table(CurveMode::kCarriedAxode, m, o);
    ASSERT_EQ(carried.rows.size(), body.rows.size());
    EXPECT_EQ(carried.columns, body.columns);
    for (size_t i = 0; i < carried.rows.size(); ++i) {
      const auto& b = body.rows[i];
      const auto& c = carried.rows[i];
      EXPECT_NEAR(c[0], b[0], 1e-15);
      kltest::ExpectVecNear({c[1], c[2], c[3]}, Carry(p, Vec3{b[1], b[2], b[3]}), 1e-12);
      kltest::ExpectVecNear({c[4], c[5], c[6]}, Carry(p, Vec3{b[4], b[5], b[6]}), 1e-12);
    }
    const CurveTable points = Table(CurveMode::kMovingPolhode, m, moving);
    const CurveTable carriedPoints = Table(CurveMode::kCarriedPolhode, m, o);
    ASSERT_EQ(carriedPoints.rows.size(), points.rows.size());
    for (size_t i = 0; i < points.rows.size(); ++i) {
      const auto& b = points.rows[i];
      const auto& c = carriedPoints.rows[i];
      EXPECT_NEAR(c[0], b[0], 1e-15);
      kltest::ExpectVecNear({c[1], c[2], c[3]}, Carry(p, Vec3{b[1], b[2], b[3]}), 1e-12);
    }
  }
}

TEST(Curves, ModeNames) {
  EXPECT_EQ(CurveModeFromName("fixed-polhode"), CurveMode::kFixedPolhode);
  EXPECT_EQ(CurveModeFromName("moving-axode"), CurveMode::kMovingAxode);
  EXPECT_FALSE(CurveModeFromName("Axis").has_value());
  for (CurveMode mode :
       {CurveMode::kPlacement, CurveMode::kAxis, CurveMode::kFixedAxode, CurveMode::kMovingAxode,
        CurveMode::kFixedPolhode, CurveMode::kMovingPolhode, CurveMode::kCarriedAxode,
        CurveMode::kCarriedPolhode}) {
    EXPECT_EQ(CurveModeFromName(CurveModeName(mode)), mode) << CurveModeName(mode);
  }
}

TEST(Curves, CsvNumbersAreTheShortestThatReadBackTheSame) {
  const struct {
    std::vector<double> row;
    const char* text;
  } cases[] = {
      {{0.1, -2, 1e-20}, "0.1,-2,1e-20"},
      // The instants of repeated addition, as the drawings reach them.
      {{0.01 + 0.01 + 0.01, 0.03 + 0.03}, "0.03,0.06"},
      {{0.1 + 0.2}, "0.30000000000000004"},
      // A negative zero is printed as a zero.
      {{-0.0, 0.0 * -1.0, 5.0}, "0,0,5"},
      {{-1e-300, 123456789012.5}, "-1e-300,123456789012.5"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    // Cells are joined by single commas with nothing after the last one, and an empty row gives an
    // empty string.
    EXPECT_EQ(CurveCsvRow(c.row), c.text);
  }
  // Every number reads back as the very same double.
  for (const double x : {0.1 + 0.2, std::sqrt(2.0), 1.0 / 3.0, -4.8731993228199544, 1e-300}) {
    EXPECT_EQ(std::stod(CurveCsvRow({x})), x);
  }
  // Whatever sign bit a NaN carries (0 * inf on this machine gives a negative one).
  const double inf = std::numeric_limits<double>::infinity();
  // volatile keeps the compiler from folding zero * inf, so that NaN is made at run time with
  // whatever sign the processor gives it.
  volatile double zero = 0.0;
  EXPECT_EQ(CurveCsvRow({std::nan(""), -std::nan(""), zero * inf, inf, -inf}),
            "nan,nan,nan,inf,-inf");
}

// A row's time is the exact multiple of the step, in the step's own decimals, however the step
// is written and however large the multiple.
TEST(Curves, TimesAreMultiplesOfTheStepInItsDecimals) {
  const struct {
    long steps;
    double step;
    const char* text;
  } cases[] = {
      {0, 0.01, "0.00"},
      {1, 0.02, "0.02"},
      {50, 0.02, "1.00"},
      {3, 0.1, "0.3"},
      {12, 0.25, "3.00"},
      {4, 1.5, "6.0"},
      {2, 3, "6"},
      {0, 3, "0"},
      {7, 2.5e-7, "0.00000175"},
      {3, 1e22, "30000000000000000000000"},
      {1000000000000000, 0.003, "3000000000000.000"},
      // A multiple too large for 64 bits.
      {9000000000000000000, 3e-16, "2700.0000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurveTimeText(c.steps, c.step), c.text) << c.steps << " x " << c.step;
  }
}

}  // namespace
