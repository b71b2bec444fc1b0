// The pointer queue and the scripted pointer of the headless backend: what a reader gets,
// in which order, what a bounded queue gives up, and how a script hands drags and wheel
// turns to the program.
#include "platform/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "headless_fixture.h"
#include "support/fake_backend.h"

namespace {

using PointerTest = HeadlessBackendTest;

PointerEvent Event(PointerEvent::Kind kind, int x, int y, bool leftHeld = false) {
  PointerEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.leftHeld = leftHeld;
  if (kind == PointerEvent::kButtonDown || kind == PointerEvent::kButtonUp) e.button = kLeftButton;
  return e;
}

std::vector<PointerEvent> TakeAll() {
  std::vector<PointerEvent> events;
  PointerEvent e;
  while (TakePointerEvent(e)) events.push_back(e);
  return events;
}

std::vector<ScriptStep> Script(const std::string& text) {
  ScriptParse parse = ParseKeyScript(text, "");
  EXPECT_EQ(parse.error, "");
  return parse.steps;
}

TEST_F(PointerTest, EventsComeOutInOrderAndARunOfMotionsKeepsOnlyItsLast) {
  ClearPointerEvents();
  PushPointerEvent(Event(PointerEvent::kMotion, 1, 1));
  PushPointerEvent(Event(PointerEvent::kMotion, 2, 2));  // replaces the first
  PushPointerEvent(Event(PointerEvent::kButtonDown, 2, 2));
  PushPointerEvent(Event(PointerEvent::kMotion, 5, 6, true));
  PushPointerEvent(Event(PointerEvent::kMotion, 9, 12, true));  // replaces the one before
  PushPointerEvent(Event(PointerEvent::kMotion, 9, 13));        // the button was let go: kept apart
  EXPECT_EQ(PointerEventsWaiting(), 4);
  const std::vector<PointerEvent> expected = {
      Event(PointerEvent::kMotion, 2, 2), Event(PointerEvent::kButtonDown, 2, 2),
      Event(PointerEvent::kMotion, 9, 12, true), Event(PointerEvent::kMotion, 9, 13)};
  EXPECT_EQ(TakeAll(), expected);
  PointerEvent none;
  EXPECT_FALSE(TakePointerEvent(none));
}

TEST_F(PointerTest, AFullQueueDropsItsOldestEvents) {
  ClearPointerEvents();
  for (int i = 0; i < kPointerQueueLimit + 10; ++i) {
    PointerEvent wheel = Event(PointerEvent::kWheel, 0, 0);
    wheel.wheel = i;
    PushPointerEvent(wheel);
  }
  const std::vector<PointerEvent> events = TakeAll();
  ASSERT_EQ(static_cast<int>(events.size()), kPointerQueueLimit);
  EXPECT_EQ(events.front().wheel, 10);
  EXPECT_EQ(events.back().wheel, kPointerQueueLimit + 9);
}

TEST_F(PointerTest, ANewBackendAndAClearStartWithAnEmptyQueue) {
  PushPointerEvent(Event(PointerEvent::kButtonDown, 3, 3));
  ClearPointerEvents();
  EXPECT_EQ(PointerEventsWaiting(), 0);
  PushPointerEvent(Event(PointerEvent::kButtonDown, 3, 3));
  Install({});
  EXPECT_EQ(PointerEventsWaiting(), 0);
}

TEST(PointerScriptTest, DragAndWheelLinesBecomeSteps) {
  const std::vector<ScriptStep> steps = Script("drag 40 -12\nwheel -3\n  drag  0 7  \n");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, ScriptStep::kDrag);
  EXPECT_EQ(steps[0].dx, 40);
  EXPECT_EQ(steps[0].dy, -12);
  EXPECT_EQ(steps[0].line, 1);
  EXPECT_EQ(steps[1].kind, ScriptStep::kWheel);
  EXPECT_EQ(steps[1].notches, -3);
  EXPECT_EQ(steps[2].dy, 7);
  EXPECT_EQ(steps[2].line, 3);
}

TEST(PointerScriptTest, BadDragAndWheelLinesAreNamed) {
  // The limit is named, so that a number too large is not taken for one that is not whole.
  const char* const kDrag =
      "drag needs two whole numbers of pixels \"DX DY\", from -10000 to 10000";
  const char* const kWheel = "wheel needs a whole number of notches, from -10000 to 10000";
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"drag\n", kDrag},
      {"drag 10\n", kDrag},
      {"drag 1.5 2\n", kDrag},
      {"drag 1 2 3\n", kDrag},
      {"drag a b\n", kDrag},
      {"drag 20000 0\n", kDrag},
      {"wheel\n", kWheel},
      {"wheel up\n", kWheel},
      {"wheel 1 2\n", kWheel},
      {"wheel -10001\n", kWheel},
      // The most negative long has no magnitude of its own: refused like any number too large.
      {"drag -9223372036854775808 0\n", kDrag},
      {"drag 0 -9223372036854775808\n", kDrag},
      {"wheel -9223372036854775808\n", kWheel},
      {"wheel 9223372036854775808\n", kWheel},
  };
  for (const Case& c : cases) {
    const ScriptParse parse = ParseKeyScript(std::string("key a\n") + c.text, "");
    EXPECT_EQ(parse.error, std::string("script line 2: ") + c.message) << c.text;
    EXPECT_TRUE(parse.steps.empty()) << c.text;
  }
}

TEST_F(PointerTest, AScriptedDragIsHandedToAPollLikeAKey) {
  Install(Script("key a\ndrag 30 -20\nwheel 2\nkey b\n"));
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  // Like the next key, the drag waits until the program had time to react to the 'a'.
  const uint64_t start = ClockMs();
  while (PointerEventsWaiting() == 0) ASSERT_FALSE(KeyPressed());
  EXPECT_GE(ClockMs() - start, kScriptKeyPollGapMs);
  const std::vector<PointerEvent> drag = {
      Event(PointerEvent::kButtonDown, kScriptPointerX, kScriptPointerY),
      Event(PointerEvent::kMotion, kScriptPointerX + 30, kScriptPointerY - 20, true),
      Event(PointerEvent::kButtonUp, kScriptPointerX + 30, kScriptPointerY - 20)};
  EXPECT_EQ(TakeAll(), drag);
  // The wheel turn comes a gap after the drag, then the key a gap after that.
  const uint64_t taken = ClockMs();
  while (PointerEventsWaiting() == 0) ASSERT_FALSE(KeyPressed());
  EXPECT_GE(ClockMs() - taken, kScriptKeyPollGapMs);
  const std::vector<PointerEvent> events = TakeAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PointerEvent::kWheel);
  EXPECT_EQ(events[0].wheel, 2);
  const uint64_t wheeled = ClockMs();
  while (!KeyPressed()) {
  }
  EXPECT_GE(ClockMs() - wheeled, kScriptKeyPollGapMs);
  EXPECT_EQ(ReadKey(), 'b');
}

// A program that polls the keyboard and never looks at the pointer (a "press a key" wait)
// still gets the keys after a drag, a gap after it was handed over.
TEST_F(PointerTest, APollThatIgnoresThePointerStillGetsTheNextKey) {
  Install(Script("drag 5 5\nkey x\n"));
  const uint64_t start = ClockMs();
  while (!KeyPressed()) ASSERT_LT(ClockMs() - start, 10 * kScriptKeyPollGapMs);
  EXPECT_GE(ClockMs() - start, kScriptKeyPollGapMs);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(PointerEventsWaiting(), 3);
}

TEST_F(PointerTest, AReadThatWaitsForAKeyGoesPastPointerSteps) {
  // A drag in a menu means nothing: the key after it still answers the read.
  Install(Script("drag 5 5\nwheel 1\nkey x\n"));
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(PointerEventsWaiting(), 4) << "the events stay for a reader of the pointer";
}

}  // namespace

namespace {

// Whether a screen reads the pointer is told by when the program last looked into its queue,
// an empty queue included, on the backend's clock; a new backend has not looked yet.
TEST(PointerReadTest, TellsWhetherTheProgramLookedIntoTheQueueLately) {
  kltest::FakeIo io;
  kltest::InstallFakeBackend(io);
  EXPECT_FALSE(PointerReadWithin(250)) << "nothing has looked yet";
  io.now = 1000;
  PointerEvent event;
  EXPECT_FALSE(TakePointerEvent(event));
  io.now = 1250;
  EXPECT_TRUE(PointerReadWithin(250));
  io.now = 1251;
  EXPECT_FALSE(PointerReadWithin(250));
  kltest::InstallFakeBackend(io);
  EXPECT_FALSE(PointerReadWithin(100000)) << "a new backend brings a new clock";
}

}  // namespace
