// The tests' fake backend keeps its word: a program that waits for a key the test did not
// give fails the test instead of hanging, scripted steps reach the poll they are meant for,
// and the tones are heard for as long as they sounded.
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

class FakeBackendTest : public FreshProgram {
 protected:
  FakeBackendTest() : FreshProgram(Graphics::kOff) {}
};

TEST_F(FakeBackendTest, AWaitOrAPollLoopWithoutKeysFailsInsteadOfHanging) {
  EXPECT_THROW(ReadKey(), NoMoreKeys);
  fake.hangLimit = 500;
  EXPECT_THROW(
      {
        for (;;) KeyPressed();
      },
      NoMoreKeys);
  EXPECT_EQ(fake.now, 501u) << "each empty poll lets a millisecond pass";
}

TEST_F(FakeBackendTest, GivenEndKeysStopAtTheHangLimit) {
  fake.keysRunOut = KeysRunOut::kGiveKey;
  fake.endKey = ' ';
  fake.hangLimit = 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadKey(), ' ');
  EXPECT_THROW(ReadKey(), NoMoreKeys);
  EXPECT_EQ(fake.keysRanOut, 4);
}

TEST_F(FakeBackendTest, StepsGoToTheReadOrTheNthPollAndTimedKeysWaitForTheClock) {
  fake.pollsPerStep = 3;
  fake.Keys("a");
  fake.Keys("b");
  fake.KeyAt(50, 'z');
  EXPECT_FALSE(KeyPressed()) << "a single poll, a flush, gets nothing";
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b') << "a read that waits takes the next step at once";
  EXPECT_EQ(fake.stepsTaken, 2);
  Delay(40);
  while (!KeyPressed()) {
  }
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_EQ(fake.now, 50u);
}

TEST_F(FakeBackendTest, TonesAreHeardUntilTheyStopOrChange) {
  Sound(600);
  Delay(40);
  Sound(600);  // the same tone goes on
  Delay(10);
  Sound(400);
  Delay(5);
  NoSound();
  NoSound();
  EXPECT_EQ(fake.beeps, (std::vector<ToneHeard>{{600, 50}, {400, 5}}));
  EXPECT_FALSE(fake.Sounding());
}

}  // namespace
