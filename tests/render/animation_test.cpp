#include "render/animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kinematics/kinematics.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "render/detail/pacing.h"
#include "render/projection.h"
#include "render_support.h"

namespace {

using namespace kltest;

using render_test::MakeCube;
using render_test::RenderTest;

class AnimationTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  }
  void TearDown() override {
    FreeSolid(solid);
    RenderTest::TearDown();
  }
  Solid solid = nullptr;
};

TEST_F(AnimationTest, ReturnsOnPageZeroBlankWithTheCopyReleased) {
  solid = MakeCube(10);
  const long heapBefore = MemAvail();
  EscAt(300);
  AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.5, 0), solid);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(CountInk(PageData(0), {0, 0, 639, 349}), 0);
  EXPECT_EQ(MemAvail(), heapBefore);
  // The session's solid is untouched: still the cube about its origin.
  double farthest = 0;
  for (VertexNode* v = solid; v; v = v->next) {
    farthest = std::max(
        {farthest, std::fabs(v->position.x), std::fabs(v->position.y), std::fabs(v->position.z)});
  }
  EXPECT_EQ(farthest, 5.0);
}

// A body whose working copy (two clones at once) does not fit in the free heap: nothing is
// shown, no key is read, the heap is as it was, and the words say how much was needed.
TEST_F(AnimationTest, ABodyWhoseCopyDoesNotFitIsRefusedWithTheFigures) {
  solid = MakeCube(10);
  const std::size_t copy = SolidHeapBytes(solid);
  SetHeapBudget(HeapInUse() + static_cast<long>(2 * copy) - 1);
  const long free = MemAvail();
  PushKey(27);
  const std::optional<std::string> refused =
      AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.5, 0), solid);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "il solido non entra nella memoria libera per l'animazione (" +
                          std::to_string(2 * copy) + " byte, liberi " + std::to_string(free) + ")");
  EXPECT_EQ(KeysWaiting(), 1) << "no key was read";
  EXPECT_EQ(fake.now, 0u);
  EXPECT_EQ(MemAvail(), free);
  EXPECT_EQ(CountInk(PageData(1), {0, 0, 639, 349}), 0) << "nothing was drawn";
  // One byte more, and it runs.
  SetHeapBudget(HeapInUse() + static_cast<long>(2 * copy));
  EXPECT_FALSE(AnimateMotion(View('A', 3), LinearMotion(1, 0, 0, 1, 0.5, 0), solid));
}

TEST_F(AnimationTest, EscBeforeTheFirstFrameStillShowsThatFrame) {
  solid = MakeCube(10);
  PushKey(27);
  AnimateMotion(View('L', 3), LinearMotion(0, 0, 0, 1, 0, 0), solid);
  EXPECT_EQ(fake.now, 30u) << "one frame slot";
  // The frame drawn on page 1 is the one of t = 0.03.
  const Page label =
      TextAlone({DEFAULT_FONT, 1, CENTER_TEXT, BOTTOM_TEXT, LIGHTMAGENTA}, 50, 50, "[t=0.0 s]");
  EXPECT_EQ(FirstDifference(PageData(1), label, {0, 35, 110, 55}), "");
  EXPECT_GT(CountColour(PageData(1), {0, 0, 639, 349}, WHITE), 0) << "the body";
  EXPECT_GT(CountColour(PageData(1), {0, 0, 639, 349}, LIGHTGREEN), 0) << "the screw axis";
}

TEST_F(AnimationTest, OtherKeysAreReadOneAFrameAndIgnored) {
  solid = MakeCube(10);
  // A letter, an extended key's two codes, then Esc: four frames.
  for (uint8_t code : {uint8_t('a'), uint8_t(0), uint8_t(72), uint8_t(27)}) PushKey(code);
  AnimateMotion(View('A', 3), LinearMotion(0, 0, 0, 1, 0, 0), solid);
  EXPECT_EQ(fake.now, 120u);
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(AnimationTest, OnlyWholeFramesAreEverShown) {
  solid = MakeCube(10);
  int checked = 0, partial = 0;
  fake.onPresent = [&](ScreenMode) {
    if (GetVisualPage() == GetActivePage()) {
      ++partial;
      return;
    }
    const int shown = GetVisualPage();
    ++checked;
    // Every frame has the fixed frame, the body frame, the body and the axis.
    for (int colour : {LIGHTCYAN, LIGHTRED, WHITE, LIGHTGREEN}) {
      if (CountColour(PageData(shown), {0, 0, 639, 349}, colour) == 0) ++partial;
    }
  };
  EscAt(200);
  AnimateMotion(View('A', 3), LinearMotion(0, 0, 0, 1, 0.3, 0), solid);
  fake.onPresent = nullptr;
  EXPECT_GE(checked, 6);
  EXPECT_EQ(partial, 0);
}

TEST_F(AnimationTest, TheWorkingCopyKeepsTheOrderOfTheSolid) {
  // Three vertices in list order A, B, C, with the one edge A-B; C lies far to the left.
  VertexNode* c = AddVertex(solid, {-60, 0, 0}, nextVertexId);
  VertexNode* b = AddVertex(solid, {20, 0, 0}, nextVertexId);
  VertexNode* a = AddVertex(solid, {0, 0, 0}, nextVertexId);
  AddLink(a->links, b);
  (void)c;
  PushKey(27);
  settings.translationOnly = true;
  AnimateMotion(View('L', 2), LinearMotion(0, 0, 0, 0, 0, 0), solid);
  // In plan at scale 2 the edge runs from (319, 349) to (359, 349), and nothing reaches C.
  EXPECT_EQ(CountColour(PageData(1), {330, 349, 359, 349}, WHITE), 30);
  EXPECT_EQ(CountColour(PageData(1), {0, 300, 300, 349}, WHITE), 0);
}

TEST_F(AnimationTest, PerspectiveDrawsAShorterAxisAndABodyFrameAtScaleThree) {
  settings.screenDistance = 20;
  settings.observerHeight = 40;
  // Spinning about the vertical through the body origin, which stands at (-40, 0, 0).
  Motion motion = LinearMotion(0, 0, 0, 1, 0, 0);
  motion.laws[kLawX].p2 = -40;
  PushKey(27);
  AnimateMotion(View('P', 7), motion, nullptr);  // the frame of t = 0.03 is left on page 1
  auto pixel = [](const Vec3& p) {
    const ScreenPoint s = ProjectPerspective(20, 40, p);
    for (int colour = 0; colour < 16; ++colour) {
      if (CountColour(PageData(1), {s.x, s.y, s.x, s.y}, colour) == 1) return colour;
    }
    return -1;
  };
  // The axis piece is 90 units long, with its end circle of radius 3 there.
  EXPECT_EQ(pixel({-40, 0, 90}), LIGHTGREEN);
  const ScreenPoint end = ProjectPerspective(20, 40, {-40, 0, 90});
  EXPECT_EQ(CountColour(PageData(1), {end.x + 3, end.y, end.x + 3, end.y}, LIGHTGREEN), 1);
  EXPECT_EQ(pixel({-40, 0, 100}), BLACK);
  // The body x axis is 10 x 3 units long whatever scale the view was given.
  const Vec3 axisEnd{-40 + 30 * std::cos(0.03), 30 * std::sin(0.03), 0};
  EXPECT_EQ(pixel(axisEnd), LIGHTRED);
  EXPECT_NE(pixel({-40 + 50 * std::cos(0.03), 50 * std::sin(0.03), 0}), LIGHTRED);
}

TEST_F(AnimationTest, TranslationShowsNoScrewAxis) {
  solid = MakeCube(10);
  settings.translationOnly = true;
  PushKey(27);
  AnimateMotion(View('A', 3), LinearMotion(1, 1, 0, 0, 0, 0), solid);
  EXPECT_EQ(CountColour(PageData(1), {0, 0, 639, 349}, LIGHTGREEN), 0);
  EXPECT_GT(CountColour(PageData(1), {0, 0, 639, 349}, WHITE), 0);
  EXPECT_GT(CountColour(PageData(1), {0, 0, 639, 349}, LIGHTCYAN), 0);
  EXPECT_GT(CountColour(PageData(1), {0, 0, 639, 349}, LIGHTRED), 0);
}

TEST_F(AnimationTest, AnHourOfAnExponentialMotionEndsCleanly) {
  // The origin and the precession grow without bound: after some minutes every position
  // is infinite or not a number, and the drawing must still neither crash nor hang.
  solid = MakeCube(10);
  Motion motion = LinearMotion(0, 0, 0, 0, 0.2, 0);
  motion.laws[kLawX] = MotionLaw{'E', 1.0, 0.0, 1.0, 0.0};
  motion.laws[kLawPrecession] = MotionLaw{'E', 0.5, 0.0, 1.0, 0.0};
  const long heapBefore = MemAvail();
  EscAt(3600u * 1000u);
  AnimateMotion(View('P', 3), motion, solid);
  EXPECT_GE(fake.now, 3600u * 1000u);
  EXPECT_EQ(MemAvail(), heapBefore);
}

// The pacer, driven by a clock that moves only when it is told to.
class PacerTest : public RenderTest {};

TEST_F(PacerTest, StepsStayOnTheGridAndAnOverrunIsNotMadeUp) {
  render_detail::StepPacer pacer(30);
  struct Step {
    unsigned work;    // program time the step itself takes
    uint64_t endsAt;  // when the pacer lets the next step begin
  };
  const Step steps[] = {
      {5, 30},     // waits out the slot
      {100, 130},  // overran by more than a slot: the next one starts now, no waiting
      {5, 160},    // and gets its whole slot rather than a hurried one
      {40, 200},   // a little late: no wait
      {5, 220},    // back on the grid of 30 ms
  };
  for (const Step& s : steps) {
    fake.now += s.work;
    pacer.WaitForNextSlot();
    EXPECT_EQ(fake.now, s.endsAt) << "work " << s.work;
  }
  // Light steps over a long run do not drift.
  for (int i = 0; i < 1000; ++i) {
    fake.now += 1;
    pacer.WaitForNextSlot();
  }
  EXPECT_EQ(fake.now, 220u + 30u * 1000u);
}

}  // namespace
