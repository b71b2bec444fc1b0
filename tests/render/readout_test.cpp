// The numbers of an instant: what the box says, checked against the kinematics and against
// the geometry of a motion whose axis is known, and how the box is drawn and placed.
#include "render/readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/archive.h"
#include "platform/cp437.h"
#include "support/fresh_program.h"

namespace {

using kltest::CountColour;
using kltest::CountInk;
using kltest::CurrentDrawingSettings;
using kltest::DrawingSettings;

using ReadoutTest = kltest::FreshProgram;

// The line that starts with the label (as written on the screen, in UTF-8).
std::string LineOf(const std::vector<std::string>& lines, const std::string& label) {
  const std::string start = Utf8ToCp437(label);
  for (const std::string& line : lines) {
    if (line.compare(0, start.size(), start) == 0) return line;
  }
  ADD_FAILURE() << "no line " << label;
  return "";
}

// The three numbers of a line that ends with "= (x, y, z)".
Vec3 PointOf(const std::string& line) {
  Vec3 p;
  const std::size_t open = line.find("= (");
  EXPECT_NE(open, std::string::npos) << line;
  if (open == std::string::npos) return p;
  EXPECT_EQ(std::sscanf(line.c_str() + open, "= (%lf, %lf, %lf)", &p.x, &p.y, &p.z), 3) << line;
  return p;
}

double NumberOf(const std::string& line) {
  double x = NAN;
  const std::size_t equals = line.find("= ");
  EXPECT_NE(equals, std::string::npos) << line;
  if (equals != std::string::npos) {
    EXPECT_EQ(std::sscanf(line.c_str() + equals, "= %lf", &x), 1);
  }
  return x;
}

// Tour case 2, the rod whose ends slide on two perpendicular lines, as the archive has it:
// its axis is the vertical through the instant centre, where the normals to the two lines
// at the rod's ends meet.
TEST_F(ReadoutTest, ForTheRodTheAxisIsTheVerticalThroughTheInstantCentre) {
  Motion rod;
  const ArchiveResult read =
      ReadMotion((std::filesystem::path(KINELAB_DATA_SOURCE_DIR) / "barra.fct").string(), rod);
  ASSERT_TRUE(read.ok) << read.message;
  const RateMotion rates = DeriveMotion(rod);
  for (const double t : {0.03, 1.5, 2.13, 6.0, 9.99}) {
    const std::vector<std::string> lines = ReadoutLines(EvalInstant(t, rod, rates), false);
    // The rod's ends lie on the lines x = 0 and y = 25; its middle is the body origin.
    const Vec3 middle = EvalOrigin(rod, t);
    const Vec3 endOnY{0, 2 * middle.y - 25, 0};  // the end on x = 0
    const Vec3 endOnX{2 * middle.x, 25, 0};      // the end on y = 25
    // The normal to x = 0 at the first end is horizontal, the normal to y = 25 at the
    // second is vertical in the plan: they meet at (endOnX.x, endOnY.y).
    const Vec3 centre{endOnX.x, endOnY.y, 0};
    const Vec3 point = PointOf(LineOf(lines, "Asse: punto"));
    EXPECT_NEAR(point.x, centre.x, 0.0005) << "t = " << t;
    EXPECT_NEAR(point.y, centre.y, 0.0005) << "t = " << t;
    EXPECT_NEAR(point.z, 0.0, 0.0005) << "the nearest point to the origin of a vertical line";
    // And the section the polhode draws at the rod's level is the same point.
    const Vec3 section = AxisPointAtHeight(t, middle.z, rod, rates);
    EXPECT_NEAR(point.x, section.x, 0.0005);
    EXPECT_NEAR(point.y, section.y, 0.0005);
    EXPECT_EQ(PointOf(LineOf(lines, "      versore")).z, 1.0) << "vertical, upwards";
    EXPECT_EQ(LineOf(lines, "      versore").substr(lines[0].find(" = ")),
              " = (0.000, 0.000, 1.000)");
    EXPECT_EQ(NumberOf(LineOf(lines, "Scorrimento")), 0.0) << "a plane motion does not slide";
    EXPECT_EQ(NumberOf(LineOf(lines, "Passo")), 0.0);
    EXPECT_NEAR(NumberOf(LineOf(lines, "Istante")), t, 0.0005);
    EXPECT_EQ(LineOf(lines, "Vel. angolare").substr(lines[0].find(" = ")),
              " = (0.000, 0.000, 0.500)");
  }
}

TEST_F(ReadoutTest, EveryNumberHasThreeDecimalsAndTheEqualsSignsLineUp) {
  Motion m;
  m.laws[kLawX] = MotionLaw{'S', 1.3, 0.2, 2, 1};
  m.laws[kLawPrecession] = MotionLaw{'L', 0.7, 0.1, 0, 0};
  m.laws[kLawNutation] = MotionLaw{'S', 0.9, 0.4, 0.6, 0.8};
  m.laws[kLawRotation] = MotionLaw{'L', -1.2, 0.5, 0, 0};
  const InstantValues instant = EvalInstant(1.25, m, DeriveMotion(m));
  const std::vector<std::string> lines = ReadoutLines(instant, false);
  ASSERT_EQ(lines.size(), 10u);
  const std::size_t column = lines[0].find(" = ");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find(" = "), column) << lines[i];
    // Each number: digits, a point and three decimals.
    std::size_t at = column;
    while ((at = lines[i].find('.', at + 1)) != std::string::npos) {
      if (!std::isdigit(static_cast<unsigned char>(lines[i][at - 1]))) continue;  // "Vel."
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[i][at + 3]))) << lines[i];
      EXPECT_FALSE(at + 4 < lines[i].size() &&
                   std::isdigit(static_cast<unsigned char>(lines[i][at + 4])))
          << lines[i];
    }
  }
  // The values are the kinematics', rounded.
  const Vec3 omega = PointOf(LineOf(lines, "Vel. angolare"));
  EXPECT_NEAR(omega.x, instant.omega.x, 0.0005);
  EXPECT_NEAR(omega.y, instant.omega.y, 0.0005);
  EXPECT_NEAR(omega.z, instant.omega.z, 0.0005);
  EXPECT_NEAR(NumberOf(lines[3]), instant.omegaMagnitude, 0.0005);
  EXPECT_NEAR(PointOf(LineOf(lines, "nel solidale")).x, instant.omegaBody.x, 0.0005);
  EXPECT_NEAR(NumberOf(LineOf(lines, "Passo")), instant.pitch, 0.0005);
}

TEST_F(ReadoutTest, WithoutRotationTheBoxGivesTheVelocityAndSaysThereIsNoAxis) {
  InstantValues instant;
  instant.t = 2.5;
  instant.origin = {1, 2, 3};
  instant.velocity = {-0.25, 0, 4};
  const std::vector<std::string> translation = ReadoutLines(instant, true);
  const std::vector<std::string> expected = {
      Utf8ToCp437("Istante        t = 2.500 s"),
      Utf8ToCp437("Origine        O = (1.000, 2.000, 3.000)"),
      Utf8ToCp437("Velocità       v = (-0.250, 0.000, 4.000)"),
      Utf8ToCp437("Moto traslatorio: l'asse di"),
      Utf8ToCp437("istantanea rotazione non esiste."),
  };
  EXPECT_EQ(translation, expected);
  // A rotation that stops for an instant: no axis at that instant only.
  const std::vector<std::string> stopped = ReadoutLines(instant, false);
  ASSERT_EQ(stopped.size(), 5u);
  EXPECT_EQ(stopped[3], Utf8ToCp437("Ω nulla in questo istante: l'asse di"));
}

// x = 3 ln(2 - 0.2 t) has no value after t = 10: the drawings go on with the guarded value,
// a body that only turns about O, while the rate would still give O a velocity. There the
// box says which law is outside its domain and leaves out every number made from it.
TEST_F(ReadoutTest, ALawOutsideItsDomainIsSaidInsteadOfItsNumbers) {
  Motion m;
  m.laws[kLawX] = MotionLaw{'N', -0.2, 2, 3, 0};
  m.laws[kLawPrecession] = MotionLaw{'L', 1, 0, 0, 0};
  const RateMotion rates = DeriveMotion(m);
  const std::vector<std::string> before = ReadoutLines(EvalInstant(5, m, rates), false);
  EXPECT_EQ(before.size(), 10u) << "every number while the law has a value";
  const std::vector<std::string> after = ReadoutLines(EvalInstant(12, m, rates), false);
  const std::vector<std::string> expected = {
      Utf8ToCp437("Istante        t = 12.000 s"),
      "x: fuori dominio",
      Utf8ToCp437("Vel. angolare  Ω = (0.000, 0.000, 1.000)"),
      Utf8ToCp437("             |Ω| = 1.000"),
      Utf8ToCp437("nel solidale   Ω = (0.000, 0.000, 1.000)"),
      Utf8ToCp437("      versore  u = (0.000, 0.000, 1.000)"),
  };
  EXPECT_EQ(after, expected);

  // An angle outside its domain takes the angular velocity and the axis; a translation keeps
  // its words, without the velocity of a coordinate outside its domain.
  Motion turning = m;
  turning.laws[kLawX] = MotionLaw{'L', 0, 1, 0, 0};
  turning.laws[kLawRotation] = MotionLaw{'F', 1, -2, 1, 0};
  EXPECT_EQ(ReadoutLines(EvalInstant(2, turning, DeriveMotion(turning)), false),
            (std::vector<std::string>{Utf8ToCp437("Istante        t = 2.000 s"),
                                      Utf8ToCp437("Origine        O = (1.000, 0.000, 0.000)"),
                                      "rotazione propria: fuori dominio"}));
  Motion sliding;
  sliding.laws[kLawY] = MotionLaw{'N', 1, -1, 1, 0};
  EXPECT_EQ(ReadoutLines(EvalInstant(0.5, sliding, DeriveMotion(sliding)), true),
            (std::vector<std::string>{Utf8ToCp437("Istante        t = 0.500 s"), "y: fuori dominio",
                                      Utf8ToCp437("Moto traslatorio: l'asse di"),
                                      Utf8ToCp437("istantanea rotazione non esiste.")}));
}

TEST_F(ReadoutTest, TheBoxStaysInItsRectangleAndKeepsTheSettings) {
  const std::vector<std::string> lines = ReadoutLines(InstantValues{}, true);
  SetColor(LIGHTCYAN);
  SetViewPort(0, 10, 639, 349, true);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  const DrawingSettings before = CurrentDrawingSettings();
  for (ReadoutCorner corner : {ReadoutCorner::kTopRight, ReadoutCorner::kBottomLeft}) {
    ClearDevice();
    SetViewPort(0, 10, 639, 349, true);
    DrawReadout(lines, corner);
    EXPECT_EQ(CurrentDrawingSettings(), before);
    int x1, y1, x2, y2;
    ReadoutRectangle(lines, corner, x1, y1, x2, y2);
    EXPECT_GE(x1, 0);
    EXPECT_LE(x2, 639);
    EXPECT_GE(y1, 10) << "below the status row";
    EXPECT_LE(y2, 349);
    EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), CountInk(PageData(0), {x1, y1, x2, y2}))
        << "nothing outside";
    // The double frame, and every line's text inside.
    EXPECT_EQ(CountColour(PageData(0), {x1, y1, x2, y1}, LIGHTRED), x2 - x1 + 1);
    EXPECT_EQ(CountColour(PageData(0), {x1 + 2, y2 - 2, x2 - 2, y2 - 2}, LIGHTRED), x2 - x1 - 3);
    EXPECT_GT(CountColour(PageData(0), {x1, y1, x2, y2}, LIGHTGREEN), 200);
    EXPECT_GT(CountColour(PageData(0), {x1, y1, x2, y2}, WHITE), 100);
  }
}

TEST_F(ReadoutTest, TheBoxGoesWhereItHidesTheLeast) {
  const std::vector<std::string> lines = ReadoutLines(InstantValues{}, false);
  struct Case {
    std::vector<ReadoutCorner> busy;
    ReadoutCorner chosen;
  };
  const Case cases[] = {
      {{}, ReadoutCorner::kTopRight},
      {{ReadoutCorner::kTopRight}, ReadoutCorner::kTopLeft},
      {{ReadoutCorner::kTopRight, ReadoutCorner::kTopLeft}, ReadoutCorner::kBottomRight},
      {{ReadoutCorner::kTopRight, ReadoutCorner::kTopLeft, ReadoutCorner::kBottomRight},
       ReadoutCorner::kBottomLeft},
  };
  for (const Case& c : cases) {
    ClearDevice();
    // Something drawn at the page's corner, where only that corner's box would hide it
    // (the boxes are wider than half the page: side by side, they overlap).
    for (ReadoutCorner busy : c.busy) {
      int x1, y1, x2, y2;
      ReadoutRectangle(lines, busy, x1, y1, x2, y2);
      const bool right = busy == ReadoutCorner::kTopRight || busy == ReadoutCorner::kBottomRight;
      const int x = right ? x2 - 30 : x1 + 10;
      SetColor(WHITE);
      Line(x, y1 + 10, x + 20, y2 - 10);
    }
    EXPECT_EQ(QuietestCorner(lines, 0), c.chosen) << c.busy.size();
  }
}

}  // namespace
