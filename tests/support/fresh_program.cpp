/*
 * Puts the program into its just-started state before a test, or again within one, and ends it
 * afterwards.
 */
#include "support/fresh_program.h"

#include "platform/heap.h"
#include "support/program_state.h"

namespace kltest {

void FreshProgram::SetUp() {
  folder.Enter();
  ASSERT_NO_FATAL_FAILURE(Restart());
}

void FreshProgram::Restart() {
  fake = FakeIo{};
  StartFreshProgram(fake);
  if (graphics_ == Graphics::kStarted) {
    ASSERT_NO_FATAL_FAILURE(StartBuiltInGraphics());
  }
  // Measured last, so that whatever the graphics start took belongs to the baseline.
  heapInUseAtStart = HeapInUse();
}

void FreshProgram::TearDown() {
  EndProgram();
}

void FreshProgram::StartBuiltInGraphics() {
  ASSERT_TRUE(kltest::StartBuiltInGraphics()) << "the built-in driver and fonts did not start";
}

void FreshProgram::ShotThenType(Page& shot, const std::string& keys) {
  // The wait comes after this call: keys is copied, but shot must still exist then.
  fake.OnWait([&shot, keys] {
    shot = Snapshot(0);
    Type(keys);
  });
}

}  // namespace kltest
