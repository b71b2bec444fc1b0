/*
 * Runs ReferenceSystemDialog and OptionsDialog against a script of keystrokes, then checks the
 * values they leave in their reference arguments and the text on saved pages. Actions queued with
 * OnWait and ShotThenType are used up in order, one at each wait for a key, so the queue has to
 * follow the dialog's questions. ShotThenType also saves the page as it stood before its keys are
 * typed.
 */
#include "dialogs/options.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class OptionsTest : public FreshProgram {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    fake.pollsPerStep = FakeIo::kPollLoop;
    SetViewPort(101, 51, 539, 229, true);
  }
};

TEST_F(OptionsTest, KeepingTheBarycentreOffersItsHeightForThePlane) {
  Vec3 origin{1.5, 0, -3};
  bool fixed = true;
  // A height that matches no coordinate of the origin, so that the -3 found afterwards can only
  // come from origin.z.
  double height = 99;
  Page first, second;
  ShotThenType(first, "n");
  ShotThenType(second, "n");
  ReferenceSystemDialog(origin, fixed, height);
  EXPECT_DOUBLE_EQ(origin.x, 1.5);
  EXPECT_DOUBLE_EQ(origin.z, -3);
  EXPECT_FALSE(fixed);
  EXPECT_DOUBLE_EQ(height, -3);
  EXPECT_EQ(RegionShowsText(first, {102, 101, 538, 111}, 321, 111,
                            Utf8ToCp437("Il baricentro è (1.5,0.0,-3.0)"), CentredBottom()),
            "");
  EXPECT_EQ(RegionShowsText(second, {102, 181, 538, 191}, 321, 191,
                            "l'asse nel sist. di rif. fisso <-3.0> (S/N)", CentredBottom()),
            "");
}

TEST_F(OptionsTest, ANewOriginAndAFixedHeight) {
  Vec3 origin{1, 2, 3};
  bool fixed = false;
  double height = 0;
  Page plane;
  // Yes to a new origin, its three numbers on one line, yes to a fixed height, then that height.
  // The plane question already offers the new z as <10.0>, which 25.5 replaces.
  fake.OnWait([] { Type("s"); });
  fake.OnWait([] { Type("0 0 10\r"); });
  ShotThenType(plane, "s");
  fake.OnWait([] { Type("25.5\r"); });
  ReferenceSystemDialog(origin, fixed, height);
  EXPECT_DOUBLE_EQ(origin.x, 0);
  EXPECT_DOUBLE_EQ(origin.z, 10);
  EXPECT_TRUE(fixed);
  EXPECT_DOUBLE_EQ(height, 25.5);
  EXPECT_EQ(RegionShowsText(plane, {102, 181, 538, 191}, 321, 191,
                            "l'asse nel sist. di rif. fisso <10.0> (S/N)", CentredBottom()),
            "");
}

// Values that round to zero are shown without a sign: a barycentre of small negative
// coordinates, and a typed origin of "-0".
TEST_F(OptionsTest, WhatRoundsToZeroIsShownWithoutASign) {
  const struct {
    const char* name;
    Vec3 barycentre;
    std::string typed;  // a new origin, or "" to keep the barycentre
    const char* barycentreText;
    const char* heightText;
  } cases[] = {
      {"the barycentre of (0, 0, -0.1) and (-0.02, 0, 0.02)",
       {-0.01, 0, -0.04},
       "",
       "Il baricentro \x8A (0.0,0.0,0.0)",
       "l'asse nel sist. di rif. fisso <0.0> (S/N)"},
      {"a typed origin 0 0 -0",
       {1, 2, 3},
       "0 0 -0\r",
       "Il baricentro \x8A (1.0,2.0,3.0)",
       "l'asse nel sist. di rif. fisso <0.0> (S/N)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a restarted program, so the poll setting and the window made in SetUp
    // have to be made again.
    Restart();
    fake.pollsPerStep = FakeIo::kPollLoop;
    SetViewPort(101, 51, 539, 229, true);
    Vec3 origin = c.barycentre;
    bool fixed = false;
    double height = 0;
    Page question, plane;
    const std::string typed = c.typed;
    ShotThenType(question, typed.empty() ? "n" : "s");
    if (!typed.empty()) fake.OnWait([typed] { Type(typed); });
    ShotThenType(plane, "n");
    ReferenceSystemDialog(origin, fixed, height);
    // With one decimal, -0.01 and -0.04 would print as -0.0. In the second case this question
    // still shows the old barycentre (1.0,2.0,3.0); only the plane question reflects the typed -0,
    // as <0.0>.
    EXPECT_EQ(RegionShowsText(question, {102, 101, 538, 111}, 321, 111, c.barycentreText,
                              CentredBottom()),
              "");
    EXPECT_EQ(RegionShowsText(plane, {102, 181, 538, 191}, 321, 191, c.heightText, CentredBottom()),
              "");
  }
}

MotionLaw Linear(double a, double b) {
  return {'L', a, b, 0, 0};
}

// Motions of the four kinds the options dialog tells apart.
Motion Translation() {
  Motion m;
  // Laws run x, y, z, precession, nutation, rotation. The three angles are constant here, so the
  // body moves without turning.
  m.laws = {Linear(1, 0), Linear(0, 0), Linear(2, 0), Linear(0, 1), Linear(0, 0.5), Linear(0, 0)};
  return m;
}
Motion PlaneMotion() {
  Motion m;
  // Height stays at 5 and nutation at 0 while precession grows, so the body turns about the
  // vertical only.
  m.laws = {Linear(1, 0), Linear(0, 0), Linear(0, 5), Linear(1, 0), Linear(0, 0), Linear(0, 0)};
  return m;
}
Motion SpatialMotion(bool originRises) {
  Motion m;
  // A constant nutation of 0.5 with precession and rotation both growing takes the body out of
  // plane motion. The z law is t or 0, which decides whether height colours can be offered.
  m.laws = {Linear(0, 0), Linear(0, 0),   Linear(originRises ? 1 : 0, 0),
            Linear(1, 0), Linear(0, 0.5), Linear(2, 0)};
  return m;
}

struct OptionsCase {
  const char* name;
  Motion motion;
  bool fixedHeight;
  const char* keys;  // typed at the first wait ("" : nothing may be asked)
  PolhodeMode polhodeMode;
  bool heightColours;
  // The test starts with a time origin of 3 and a step of 0, so these values in a case mean the
  // dialog left them alone.
  double timeOrigin;
  int heightStep;
  int beeps;
};

class OptionsCases : public OptionsTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsCases, AsksOnlyWhatTheMotionAllows) {
  const OptionsCase& c = GetParam();
  const std::string keys = c.keys;
  if (!keys.empty()) fake.OnWait([keys] { Type(keys); });
  // The opposite of what the dialog must leave, so that leaving either alone shows.
  PolhodeMode mode =
      c.polhodeMode == PolhodeMode::kSeparate ? PolhodeMode::kOverlaid : PolhodeMode::kSeparate;
  bool colours = !c.heightColours;
  double timeOrigin = 3;
  int16_t step = 0;
  OptionsDialog(c.fixedHeight, c.motion, mode, colours, timeOrigin, step);
  EXPECT_EQ(mode, c.polhodeMode);
  EXPECT_EQ(colours, c.heightColours);
  EXPECT_DOUBLE_EQ(timeOrigin, c.timeOrigin);
  EXPECT_EQ(step, c.heightStep);
  EXPECT_EQ(static_cast<int>(fake.beeps.size()), c.beeps);
  for (const ToneHeard& b : fake.beeps) EXPECT_EQ(b, (ToneHeard{600, 100}));
  EXPECT_EQ(KeysWaiting(), 0);
}

// In "s-0.5\r\r0\r" the s picks superimposed, -0.5 is refused with a bell, the second Enter closes
// the warning and 0 is accepted. In "s0\r\r-3\r\r1\r" both 0 and -3 are refused, giving two bells,
// before 1 is taken as the step.
INSTANTIATE_TEST_SUITE_P(
    Motions, OptionsCases,
    ::testing::Values(
        // The answers typed are the letters the dialog shows (S/N, S/D). A translation shows
        // nothing; the stored step is not touched by the early exit.
        OptionsCase{"translation", Translation(), false, "", PolhodeMode::kSeparate, false, 3, 0,
                    0},
        OptionsCase{"plane superimposed", PlaneMotion(), false, "s-0.5\r\r0\r",
                    PolhodeMode::kOverlaid, false, 0, 1, 1},
        OptionsCase{"plane distinct", PlaneMotion(), true, "d", PolhodeMode::kSeparate, false, 3, 1,
                    0},
        OptionsCase{"spatial with fixed height", SpatialMotion(true), true, "",
                    PolhodeMode::kSeparate, false, 3, 0, 0},
        OptionsCase{"spatial rising", SpatialMotion(true), false, "s0\r\r-3\r\r1\r",
                    PolhodeMode::kSeparate, true, 3, 1, 2},
        OptionsCase{"spatial rising no colours", SpatialMotion(true), false, "n",
                    PolhodeMode::kSeparate, false, 3, 1, 0},
        OptionsCase{"spatial level", SpatialMotion(false), false, "", PolhodeMode::kSeparate, false,
                    3, 1, 0}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(OptionsTest, ALevelSpatialMotionShowsTheStripAndAnEmptyWindow) {
  ClearViewPort();
  SetColor(YELLOW);
  // Paint left in the window beforehand; the zero count below shows that the dialog clears it even
  // when it asks nothing.
  Bar(0, 0, 400, 150);
  PolhodeMode mode = PolhodeMode::kSeparate;
  bool colours = false;
  double timeOrigin = 3;
  int16_t step = 4;
  OptionsDialog(false, SpatialMotion(false), mode, colours, timeOrigin, step);
  const Page shot = Snapshot(0);
  EXPECT_EQ(CountColour(shot, {101, 51, 539, 229}, YELLOW), 0);
  EXPECT_GT(CountColour(shot, {81, 281, 559, 329}, LIGHTMAGENTA), 0);  // "Opzioni"
  // A step already set is kept, whereas the level case above starts at 0 and ends at 1.
  EXPECT_EQ(step, 4);
}

}  // namespace
