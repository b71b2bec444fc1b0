// The playback control on its own: keys and pointer events in, steps, views and status out.
#include "render/playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinematics/drawing_steps.h"
#include "platform/console.h"

namespace {

const PlaybackOptions kAnimation{
    render_detail::SlotMsOf(DrawingStep(Drawing::kAnimation)), true, true, {}};
const PlaybackOptions kPlanDrawing{
    render_detail::SlotMsOf(DrawingStep(Drawing::kFixedPolhode)), false, false, {}};

// Feed a sequence of keys: a character stands for itself, "\x01" followed by a scan code
// for an extended key (0 and its scan code, as ReadKey gives them).
void Keys(PlaybackControl& c, const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\x01') {
      c.Key(0);
      c.Key(keys[++i]);
    } else {
      c.Key(keys[i]);
    }
  }
}

const std::string kRight = {'\x01', static_cast<char>(kScanRight)};
const std::string kLeft = {'\x01', static_cast<char>(kScanLeft)};
const std::string kHome = {'\x01', static_cast<char>(kScanHome)};
const std::string kPgUp = {'\x01', static_cast<char>(kScanPgUp)};
const std::string kPgDn = {'\x01', static_cast<char>(kScanPgDn)};
const std::string kDel = {'\x01', static_cast<char>(kScanDel)};

// The steps of n slots in a row.
std::vector<int> Slots(PlaybackControl& c, int n) {
  std::vector<int> steps;
  for (int i = 0; i < n; ++i) steps.push_back(c.TakeSteps());
  return steps;
}

int Sum(const std::vector<int>& v) {
  int sum = 0;
  for (int x : v) sum += x;
  return sum;
}

PointerEvent Pointer(PointerEvent::Kind kind, int x, int y, uint8_t button = kLeftButton,
                     bool held = false) {
  PointerEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = kind == PointerEvent::kMotion ? 0 : button;
  e.leftHeld = held;
  return e;
}

PointerEvent Wheel(int notches) {
  PointerEvent e;
  e.kind = PointerEvent::kWheel;
  e.wheel = notches;
  return e;
}

TEST(PlaybackControlTest, UntouchedItGivesOneStepASlotAndNothingElse) {
  PlaybackControl c(kAnimation);
  EXPECT_EQ(Slots(c, 100), std::vector<int>(100, 1));
  EXPECT_FALSE(c.TakeViewChanged());
  EXPECT_FALSE(c.TakeStatusChanged());
  EXPECT_EQ(c.StatusText(), "");
  EXPECT_TRUE(c.Turn().IsDefault());
  EXPECT_EQ(c.Turn().Zoom(), 1.0);
  EXPECT_FALSE(c.Ended());
  Keys(c, "\x1b");
  EXPECT_TRUE(c.Ended());
}

TEST(PlaybackControlTest, EachSpeedGivesItsStepsPerSlotEvenlyAndIsShown) {
  struct Case {
    std::string keys;
    int stepsIn64Slots;
    int mostInOneSlot;
    const char* status;
  };
  const Case cases[] = {
      {"---", 8, 1, "x1/8"},    {"--", 16, 1, "x1/4"}, {"-", 32, 1, "x1/2"},    {"+", 128, 2, "x2"},
      {"++", 256, 4, "x4"},     {"+++", 512, 8, "x8"}, {"+++++", 512, 8, "x8"},  // no faster than 8
      {"------", 8, 1, "x1/8"},  // nor slower than 1/8
      {"++--", 64, 1, ""},       // back to 1
  };
  for (const Case& k : cases) {
    PlaybackControl c(kAnimation);
    Keys(c, k.keys);
    const std::vector<int> steps = Slots(c, 64);
    EXPECT_EQ(Sum(steps), k.stepsIn64Slots) << k.keys;
    int most = 0, least = 1000;
    for (int s : steps) {
      most = std::max(most, s);
      least = std::min(least, s);
    }
    EXPECT_EQ(most, k.mostInOneSlot) << k.keys;
    // Evenly: at most one step between the fullest and the emptiest slot.
    EXPECT_LE(most - least, 1) << k.keys;
    EXPECT_EQ(c.StatusText(), k.status) << k.keys;
  }
}

TEST(PlaybackControlTest, PausedOnlySingleStepsAreTaken) {
  PlaybackControl c(kAnimation);
  Keys(c, " ");
  EXPECT_TRUE(c.Paused());
  EXPECT_TRUE(c.TakeStatusChanged());
  EXPECT_EQ(c.StatusText(), "PAUSA");
  EXPECT_EQ(Slots(c, 50), std::vector<int>(50, 0)) << "nothing moves while paused";
  Keys(c, kRight + kRight + kRight);
  EXPECT_EQ(Slots(c, 3), (std::vector<int>{3, 0, 0}));
  Keys(c, kLeft + kLeft);
  EXPECT_EQ(c.TakeSteps(), -2);
  Keys(c, kRight + kLeft);
  EXPECT_EQ(c.TakeSteps(), 0);
  Keys(c, "+");
  EXPECT_EQ(c.StatusText(), "PAUSA x2");
  EXPECT_EQ(c.TakeSteps(), 0) << "a speed change does not resume";
  // Space resumes at the speed chosen meanwhile; arrows while running do nothing.
  Keys(c, " " + kRight + kLeft);
  EXPECT_FALSE(c.Paused());
  EXPECT_EQ(c.StatusText(), "x2");
  EXPECT_EQ(Slots(c, 3), (std::vector<int>{2, 2, 2}));
}

TEST(PlaybackControlTest, LeftStepsBackOnlyWhereTheDrawingCan) {
  PlaybackControl c(kPlanDrawing);
  Keys(c, " " + kLeft + kLeft + kRight);
  EXPECT_EQ(c.TakeSteps(), 1);
}

TEST(PlaybackControlTest, TurnKeysTurnTiltAndZoomWithinTheirLimits) {
  struct Case {
    std::string keys;
    ViewTurn expected;
  };
  const Case cases[] = {
      {"d", {15, 0, 0}},
      {"aA", {-30, 0, 0}},
      {"dddddddddddda", {165, 0, 0}},   // half a turn is 180, and back by one key
      {"ddddddddddddd", {-165, 0, 0}},  // past half a turn the angle is kept in (-180, 180]
      {"s", {0, 10, 0}},
      {"w", {0, -10, 0}},
      {"ssssssssss", {0, 90, 0}},  // no further than a view straight down the screen
      {"wwwwwwwwwwww", {0, -90, 0}},
      {kPgUp + kPgUp, {0, 0, 2}},
      {kPgDn, {0, 0, -1}},
      {"da", {0, 0, 0}},
  };
  for (const Case& k : cases) {
    PlaybackControl c(kAnimation);
    Keys(c, k.keys);
    EXPECT_EQ(c.Turn().yawDegrees, k.expected.yawDegrees) << k.keys;
    EXPECT_EQ(c.Turn().tiltDegrees, k.expected.tiltDegrees) << k.keys;
    EXPECT_EQ(c.Turn().zoomStep, k.expected.zoomStep) << k.keys;
  }
  PlaybackControl zoom(kAnimation);
  for (int i = 0; i < 30; ++i) Keys(zoom, kPgUp);
  EXPECT_EQ(zoom.Turn().zoomStep, kZoomStepLimit);
  EXPECT_DOUBLE_EQ(zoom.Turn().Zoom(), 8.0);
  for (int i = 0; i < 60; ++i) Keys(zoom, kPgDn);
  EXPECT_DOUBLE_EQ(zoom.Turn().Zoom(), 1.0 / 8.0);
}

TEST(PlaybackControlTest, AViewChangeIsReportedOnceAndOnlyWhenSomethingChanged) {
  PlaybackControl c(kAnimation);
  Keys(c, "d");
  EXPECT_TRUE(c.TakeViewChanged());
  EXPECT_FALSE(c.TakeViewChanged());
  Keys(c, "ssssssssss");
  EXPECT_TRUE(c.TakeViewChanged());
  Keys(c, "s");  // already at the limit
  EXPECT_FALSE(c.TakeViewChanged());
  Keys(c, kHome);
  EXPECT_TRUE(c.TakeViewChanged());
  EXPECT_TRUE(c.Turn().IsDefault());
  Keys(c, kHome);
  EXPECT_FALSE(c.TakeViewChanged());
  EXPECT_FALSE(c.TakeStatusChanged()) << "turning says nothing in the status";
}

TEST(PlaybackControlTest, HomeGivesBackSpeedOneAndTheDefaultViewButKeepsThePause) {
  PlaybackControl c(kAnimation);
  Keys(c, "++ dw" + kPgUp);
  ASSERT_FALSE(c.Turn().IsDefault());
  c.TakeStatusChanged();
  Keys(c, kHome);
  EXPECT_TRUE(c.Turn().IsDefault());
  EXPECT_EQ(c.SpeedExponent(), 0);
  EXPECT_TRUE(c.Paused());
  EXPECT_EQ(c.StatusText(), "PAUSA");
  EXPECT_TRUE(c.TakeStatusChanged());
}

TEST(PlaybackControlTest, PlanDrawingsZoomButDoNotTurn) {
  PlaybackControl c(kPlanDrawing);
  Keys(c, "adws");
  c.Pointer(Pointer(PointerEvent::kButtonDown, 100, 100));
  c.Pointer(Pointer(PointerEvent::kMotion, 180, 60, 0, true));
  c.Pointer(Pointer(PointerEvent::kButtonUp, 180, 60));
  EXPECT_FALSE(c.TakeViewChanged());
  c.Pointer(Wheel(3));
  Keys(c, kPgDn);
  EXPECT_TRUE(c.TakeViewChanged());
  EXPECT_EQ(c.Turn(), (ViewTurn{0, 0, 2}));
  EXPECT_EQ(c.TakeOtherKeys(), "") << "the turning keys are not handed on";
}

TEST(PlaybackControlTest, ALeftDragTurnsAndTiltsByHalfADegreeAPixel) {
  PlaybackControl c(kAnimation);
  c.Pointer(Pointer(PointerEvent::kMotion, 10, 10));  // moving without a button: nothing
  c.Pointer(Pointer(PointerEvent::kButtonDown, 100, 100));
  c.Pointer(Pointer(PointerEvent::kMotion, 140, 110, 0, true));
  EXPECT_EQ(c.Turn(), (ViewTurn{20, 5, 0}));
  c.Pointer(Pointer(PointerEvent::kMotion, 120, 90, 0, true));
  c.Pointer(Pointer(PointerEvent::kButtonUp, 130, 90));  // the release moves it too
  EXPECT_EQ(c.Turn(), (ViewTurn{15, -5, 0}));
  // After the release, moving does nothing; a right-button drag does nothing either.
  c.Pointer(Pointer(PointerEvent::kMotion, 300, 300));
  c.Pointer(Pointer(PointerEvent::kButtonDown, 0, 0, kRightButton));
  c.Pointer(Pointer(PointerEvent::kMotion, 50, 50));
  c.Pointer(Pointer(PointerEvent::kButtonUp, 50, 50, kRightButton));
  EXPECT_EQ(c.Turn(), (ViewTurn{15, -5, 0}));
  // A drag whose press was lost (the queue is bounded) starts at its first motion.
  c.Pointer(Pointer(PointerEvent::kMotion, 200, 200, 0, true));
  c.Pointer(Pointer(PointerEvent::kMotion, 210, 200, 0, true));
  EXPECT_EQ(c.Turn(), (ViewTurn{20, -5, 0}));
  // Back by the same way gives exactly the view before.
  c.Pointer(Pointer(PointerEvent::kMotion, 190, 200, 0, true));
  c.Pointer(Pointer(PointerEvent::kButtonUp, 190, 200));
  EXPECT_EQ(c.Turn(), (ViewTurn{10, -5, 0}));
  c.Pointer(Wheel(-2));
  EXPECT_EQ(c.Turn().zoomStep, -2);
}

TEST(PlaybackControlTest, ExtendedKeysAreNeverTakenForTheLettersOfTheirScanCodes) {
  PlaybackControl c(kAnimation);
  // Del is 0 and 83, the code of 'S'; Left is 0 and 75, the code of 'K'.
  Keys(c, kDel + kLeft);
  EXPECT_TRUE(c.Turn().IsDefault());
  EXPECT_EQ(c.TakeOtherKeys(), "");
  // The two bytes of an extended key may come in two slots.
  Keys(c, " ");
  c.Key(0);
  EXPECT_EQ(c.TakeSteps(), 0);
  c.Key(static_cast<char>(kScanRight));
  EXPECT_EQ(c.TakeSteps(), 1);
}

TEST(PlaybackControlTest, KeysItDoesNotUseAreHandedOnUpperCased) {
  PlaybackControl c(kAnimation);
  Keys(c, "ix\r");
  EXPECT_EQ(c.TakeOtherKeys(), "IX\r");
  EXPECT_EQ(c.TakeOtherKeys(), "");
  // A drawing that never asks keeps only the latest few.
  for (int i = 0; i < 1000; ++i) Keys(c, "q");
  EXPECT_LE(c.TakeOtherKeys().size(), 16u);
}

}  // namespace
