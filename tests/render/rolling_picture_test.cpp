// The rolling picture over the animation, toggled by R: which surfaces it shows in which view,
// its legend, and how it goes with pause, steps and the turned view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "render/animation.h"
#include "render/rolling.h"
#include "render_support.h"
#include "support/fresh_program.h"
#include "support/motions.h"

namespace {

using kltest::CountColour;
using kltest::FirstDifference;
using kltest::LinearMotion;
using render_test::MakeCube;

const std::string kRight = {'\0', static_cast<char>(kScanRight)};
const std::string kLeft = {'\0', static_cast<char>(kScanLeft)};
const std::string kHome = {'\0', static_cast<char>(kScanHome)};

std::string Times(int n, const std::string& keys) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

// The page below the status row, where PAUSA is written in yellow, and the legend under it.
constexpr kltest::Rect kPicture{0, 25, 639, 349};

// The Poinsot cones of the tour: the body turns about a fixed point, 50 units deep.
Motion Cones() {
  Motion m = LinearMotion(0, 0, 0, 1, 0, 2);
  m.laws[kLawY].p2 = 50;
  m.laws[kLawZ].p2 = 15;
  m.laws[kLawNutation].p2 = 0.7;
  return m;
}

// A disc of radius 10 rolling along the line y = 20 of the plan, its centre at y = 30.
Motion RollingDisc() {
  Motion m = LinearMotion(5, 0, 0, -0.5, 0, 0);
  m.laws[kLawY].p2 = 30;
  return m;
}

class RollingPictureTest : public kltest::FreshProgram, protected render_test::Timeline {
 protected:
  void SetUp() override {
    FreshProgram::SetUp();
    fake.pollMs = 0;
    fake.pollsPerStep = 0;
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    Attach(fake);
    solid = MakeCube(6);
  }
  void TearDown() override {
    FreeSolid(solid);
    FreshProgram::TearDown();
  }
  ViewSettings View(ViewMode mode, const Motion& motion) const {
    ViewSettings view;
    view.viewMode = mode;
    view.scale = 3;
    view.bodyOrigin = EvalOrigin(motion, 0);
    view.sectionHeight = view.bodyOrigin.z;
    return view;
  }
  Solid solid = nullptr;
};

TEST_F(RollingPictureTest, TheLegendSaysWhichColourIsWhichInEveryKindOfPicture) {
  struct Case {
    const char* what;
    ViewMode mode;
    Motion motion;
    bool translation;
    std::vector<std::pair<int, std::string>> legend;
  };
  const Case cases[] = {
      {"cones, axonometric",
       'A',
       Cones(),
       false,
       {{LIGHTBLUE, "Rigata fissa"}, {YELLOW, "Rigata solidale"}}},
      {"cones, perspective",
       'P',
       Cones(),
       false,
       {{LIGHTBLUE, "Rigata fissa"}, {YELLOW, "Rigata solidale"}}},
      {"cones from above",
       'L',
       Cones(),
       false,
       {{LIGHTBLUE, "Rigata fissa"}, {YELLOW, "Rigata solidale"}}},
      {"disc, axonometric: two cylinders",
       'A',
       RollingDisc(),
       false,
       {{LIGHTBLUE, "Rigata fissa"}, {YELLOW, "Rigata solidale"}}},
      {"disc from above: the centrodes",
       'L',
       RollingDisc(),
       false,
       {{LIGHTBLUE, "Polare fissa"}, {YELLOW, "Polare mobile"}}},
      {"a translation has no axis",
       'A',
       LinearMotion(0, 10, 20, 0, 0, 0),
       true,
       {{LIGHTGRAY, "Moto traslatorio: nessuna rigata"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearTimeline();
    const uint64_t start = fake.now;
    Page plain{}, shown{};
    KeysAt(start + 1500, " ");
    ShotAt(start + 1600, plain);
    KeysAt(start + 1600, "r");
    ShotAt(start + 1700, shown);
    KeysAt(start + 1700, "\x1b");
    ViewSettings view = View(c.mode, c.motion);
    view.translationOnly = c.translation;
    AnimateMotion(view, c.motion, solid);

    int x = 4;
    for (const auto& [colour, word] : c.legend) {
      const int width = 8 * static_cast<int>(word.size());
      EXPECT_EQ(kltest::RegionShowsText(shown, {x, 12, x + width - 1, 22}, x, 22, word,
                                        {DEFAULT_FONT, 1, LEFT_TEXT, BOTTOM_TEXT, colour, BLACK}),
                "")
          << word;
      x += width + 16;
    }
    // The surfaces (at t = 1.5 the disc's centrodes are short arcs), or nothing beside the
    // legend for a translation.
    EXPECT_EQ(CountColour(plain, kPicture, LIGHTBLUE) + CountColour(plain, kPicture, YELLOW), 0);
    EXPECT_EQ(CountColour(shown, kPicture, LIGHTBLUE) > 5, !c.translation);
    EXPECT_EQ(CountColour(shown, kPicture, YELLOW) > 5, !c.translation);
    if (c.translation) {
      EXPECT_EQ(FirstDifference(plain, shown, kPicture), "");
    }
  }
}

// Plan of the rolling disc held at t = 3. The fixed centrode is the stretch of the line y = 20
// the contact has run along, 5 t long from x = 0; the carried moving centrode is the arc of
// the disc's rim that has touched it, as long (t / 2 radians of radius 10) and ending where
// they touch, at the screw axis seen end on.
TEST_F(RollingPictureTest, InThePlanOfAPlaneMotionTheCentrodesTouchAtTheInstantCentre) {
  Page shown{};
  KeysAt(0, "r");
  KeysAt(3000, " ");
  ShotAt(3100, shown);
  KeysAt(3100, "\x1b");
  AnimateMotion(View('L', RollingDisc()), RollingDisc(), solid);

  constexpr int kScale = 3;
  const auto unitX = [](double x) { return (x - 319.0) / kScale; };
  const auto unitY = [](double y) { return (349.0 - y) / (kScale * 0.7292); };
  const int lineRow = 349 - static_cast<int>(std::lround(20 * kScale * 0.7292));
  int lineStart = 640, offLine = 0;
  std::vector<std::pair<int, int>> rim, axis;
  for (int y = kPicture.y1; y <= 327; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int colour = shown[y * kScreenWidth + x];
      if (colour == LIGHTBLUE) (y == lineRow ? lineStart = std::min(lineStart, x) : ++offLine);
      if (colour == YELLOW) rim.push_back({x, y});
      if (colour == LIGHTGREEN) axis.push_back({x, y});
    }
  }
  EXPECT_EQ(offLine, 0) << "the fixed centrode is the line";
  EXPECT_LE(lineStart, 320) << "from x = 0, where the y' axis of the fixed frame runs over it";
  ASSERT_FALSE(axis.empty());
  double contactX = 0, contactY = 0;
  for (const auto& [x, y] : axis) {
    contactX += unitX(x) / axis.size();
    contactY += unitY(y) / axis.size();
  }
  EXPECT_NEAR(contactY, 20, 0.5);
  const double t = contactX / 5;
  EXPECT_NEAR(t, 3, 0.1);

  ASSERT_GT(rim.size(), 30u);
  double lowest = 10, highest = -10;
  for (const auto& [x, y] : rim) {
    const double u = unitX(x) - 5 * t, v = unitY(y) - 30;
    EXPECT_NEAR(std::hypot(u, v), 10, 0.6) << x << "," << y;
    // Angles from the bottom of the rim, where it touches the line.
    const double angle = std::atan2(u, -v);
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
  }
  EXPECT_NEAR(lowest, -t / 2, 0.1) << "the arc rolled off";
  EXPECT_NEAR(highest, 0, 0.1) << "up to the contact";
}

TEST_F(RollingPictureTest, RAgainGivesBackThePlainFramePixelForPixelAlsoWhileRunning) {
  Page plain{}, rolling{}, again{};
  KeysAt(600, "r");
  ShotAt(900, rolling);
  KeysAt(900, "R");
  ShotAt(1500, again);
  KeysAt(1500, "\x1b");
  AnimateMotion(View('A', Cones()), Cones(), solid);
  // The same animation again, untouched, looked at as long after its start.
  ClearTimeline();
  const uint64_t start = fake.now;
  ShotAt(start + 1500, plain);
  KeysAt(start + 1500, "\x1b");
  AnimateMotion(View('A', Cones()), Cones(), solid);

  EXPECT_GT(CountColour(rolling, kPicture, LIGHTBLUE), 500);
  EXPECT_GT(CountColour(rolling, kPicture, YELLOW), 500);
  EXPECT_EQ(FirstDifference(again, plain), "");
}

// Held, the picture follows the steps, back and forth exactly, and the turns of the view;
// Home gives back the picture as first drawn.
TEST_F(RollingPictureTest, HeldThePictureFollowsTheStepsAndTheTurnedView) {
  Page held{}, forward{}, back{}, turned{}, home{};
  KeysAt(300, "r");
  KeysAt(1000, " ");
  ShotAt(1100, held);
  // The keys go one byte a slot: ten steps take twenty slots.
  KeysAt(1100, Times(10, kRight));
  ShotAt(1900, forward);
  KeysAt(1900, Times(10, kLeft));
  ShotAt(2700, back);
  DragAt(2700, 90, -20);
  ShotAt(2800, turned);
  KeysAt(2800, kHome);
  ShotAt(2900, home);
  KeysAt(2900, "\x1b");
  AnimateMotion(View('A', Cones()), Cones(), solid);

  EXPECT_NE(FirstDifference(held, forward, kPicture), "") << "the surfaces grew by ten steps";
  EXPECT_GT(CountColour(forward, kPicture, LIGHTBLUE), CountColour(held, kPicture, LIGHTBLUE));
  EXPECT_EQ(FirstDifference(held, back), "");
  EXPECT_NE(FirstDifference(held, turned, kPicture), "");
  EXPECT_GT(CountColour(turned, kPicture, LIGHTBLUE), 500);
  EXPECT_GT(CountColour(turned, kPicture, YELLOW), 500);
  EXPECT_EQ(FirstDifference(held, home), "");
}

// The perspective puts the eye among the surfaces of a body that moves far: no point at or
// behind the eye is drawn, and the program goes on.
TEST_F(RollingPictureTest, ThePerspectiveSurvivesSurfacesReachingTheEye) {
  Motion past = LinearMotion(0, -40, 0, 1, 0.3, 0);
  Page shown{};
  KeysAt(0, "r");
  ShotAt(4000, shown);
  KeysAt(4000, "\x1b");
  ViewSettings view = View('P', past);
  view.screenDistance = 20;
  view.observerHeight = 40;
  AnimateMotion(view, past, solid);
  EXPECT_GT(CountColour(shown, kPicture, LIGHTBLUE) + CountColour(shown, kPicture, YELLOW), 0);
}

// What a frame of a long run draws: every ruling (or point) of the first 20 s, then every
// second, fourth, ... one from the first, as few as the screens keep, so that a frame costs
// the same however long the motion has run; always with the pieces of the instant itself.
TEST_F(RollingPictureTest, ALongRunDrawsTheRulingsKeptByTheThinningRule) {
  struct Case {
    const char* what;
    ViewMode mode;
    Motion motion;
    double t;
    // The samples before t (50 rulings or 100 points a second), every stride-th of them drawn.
    long swept;
    long stride;
  };
  const Case cases[] = {
      // Between two steps, clear of the drift of a long sum of steps.
      {"cones at 10 s", 'A', Cones(), 10.01, 500, 1},
      {"cones at 30 s", 'A', Cones(), 30.01, 1500, 2},
      {"cones at 100 s", 'A', Cones(), 100.01, 5000, 8},
      {"cones at 1000 s", 'A', Cones(), 1000.01, 50000, 64},
      {"disc's centrodes at 30 s", 'L', RollingDisc(), 30.005, 3001, 2},
      {"disc's centrodes at 100 s", 'L', RollingDisc(), 100.005, 10001, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewSettings view = View(c.mode, c.motion);
    RollingPicture picture(view, c.motion);
    picture.Draw(view, c.t);
    const bool centrodes = c.mode == 'L';
    ASSERT_EQ(picture.Axodes() == nullptr, centrodes);
    ASSERT_EQ(picture.Centrodes() == nullptr, !centrodes);
    const long count = centrodes ? picture.Centrodes()->Count() : picture.Axodes()->Count();
    EXPECT_EQ(count, c.swept);
    std::vector<double> times;
    if (centrodes) {
      for (const PolhodePoints& p : picture.Centrodes()->Kept()) times.push_back(p.t);
    } else {
      for (const AxodeRulings& r : picture.Axodes()->Kept()) times.push_back(r.t);
    }
    ASSERT_EQ(static_cast<long>(times.size()), (c.swept + c.stride - 1) / c.stride);
    // Evenly spaced from the first sample: 0.02 s for the rulings, 0 for the points.
    const double step = centrodes ? 0.01 : 0.02;
    const double first = centrodes ? 0 : 0.02;
    for (std::size_t i = 0; i < times.size(); ++i) {
      ASSERT_NEAR(times[i], first + static_cast<double>(i * c.stride) * step, 1e-9) << i;
    }
    EXPECT_LT(times.back(), c.t);
    EXPECT_GT(times.back() + static_cast<double>(c.stride) * step, c.t - 1e-9);
  }
}

// A step back or a turn of the view sweeps nothing again: the frame of an instant reached
// back from a later one, across the count at which the rulings thin, is the frame of a
// picture drawn at that instant alone.
TEST_F(RollingPictureTest, AFrameReachedBackIsTheFrameOfItsInstant) {
  const ViewSettings view = View('A', Cones());
  // 2000 rulings lie before 40.01 s (every second one is drawn), 2002 before 40.05 s (every
  // fourth).
  const double earlier = 40.01, later = 40.05;
  RollingPicture there(view, Cones());
  there.Draw(view, later);
  ASSERT_EQ(there.Axodes()->Stride(), 4);
  ClearDevice();
  there.Draw(view, earlier);
  EXPECT_EQ(there.Axodes()->Stride(), 2);
  const Page back = kltest::Snapshot(0);
  ClearDevice();
  RollingPicture fresh(view, Cones());
  fresh.Draw(view, earlier);
  EXPECT_GT(CountColour(back, kPicture, LIGHTBLUE), 500);
  EXPECT_EQ(FirstDifference(kltest::Snapshot(0), back), "");
}

}  // namespace
