// The heap budget: what is taken comes back, and running out is a run-time error.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "support/fresh_program.h"

namespace {

// A block the program still holds when it runs out; global, so that a leak checker
// sees it as in use at the exit.
void* volatile gHeld = nullptr;

struct Node {
  double x, y, z;
  Node* next;
};

class HeapTest : public kltest::FreshProgram {
 protected:
  HeapTest() : FreshProgram(Graphics::kOff) {}
  void TearDown() override {
    SetHeapBudget(kDefaultHeapBudget);
    FreshProgram::TearDown();
  }
};

TEST_F(HeapTest, TakenBytesReturnOnRelease) {
  SetHeapBudget(100000);
  ASSERT_EQ(HeapInUse(), 0);
  EXPECT_EQ(MemAvail(), 100000);
  void* image = GetMem(30000);
  Node* node = HeapNew<Node>(Node{1, 2, 3, nullptr});
  EXPECT_EQ(MemAvail(), 100000 - 30000 - static_cast<long>(sizeof(Node)));
  EXPECT_EQ(node->y, 2);
  EXPECT_TRUE(HeapCanHold(100000 - 30000 - sizeof(Node)));
  EXPECT_FALSE(HeapCanHold(100000 - 30000 - sizeof(Node) + 1));
  HeapDelete(node);
  FreeMem(image, 30000);
  EXPECT_EQ(MemAvail(), 100000);
  EXPECT_EQ(HeapInUse(), 0);
  HeapDelete<Node>(nullptr);
  EXPECT_EQ(MemAvail(), 100000);
}

TEST_F(HeapTest, BudgetIsExactlyTheFreeFigure) {
  SetHeapBudget(74001);
  EXPECT_EQ(MemAvail(), 74001);
  void* all = GetMem(74001);
  EXPECT_EQ(MemAvail(), 0);
  FreeMem(all, 74001);
  EXPECT_EQ(MemAvail(), 74001);
}

TEST_F(HeapTest, RunningOutIsTheHeapOverflowError) {
  SetHeapBudget(1000);
  EXPECT_EXIT(
      {
        gHeld = GetMem(600);
        GetMem(600);
      },
      ::testing::ExitedWithCode(kRunErrorHeapOverflow), "Errore di esecuzione 203");
}

// Giving back more than was taken is a programming mistake: it stops the program where it
// happens. The test command's builds keep assertions on in their optimised build type.
TEST_F(HeapTest, FreeingMoreThanWasTakenStopsTheProgram) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build (configure with -DKINELAB_ASSERTIONS=ON)";
#else
  EXPECT_DEATH(
      {
        void* block = GetMem(16);
        FreeMem(block, 17);
      },
      "FreeMem of more than was taken");
#endif
}

TEST(RunErrorTest, ExitCodeIsNeverSuccess) {
  // 256 would read as 0 after the exit-code truncation.
  EXPECT_EXIT(RunError(256, "prova"), ::testing::ExitedWithCode(1),
              "Errore di esecuzione 256: prova");
  EXPECT_EXIT(RunError(kRunErrorDiskRead, "asta.dwg"), ::testing::ExitedWithCode(100), "asta.dwg");
}

TEST(HaltTest, ExitsWithTheCode) {
  EXPECT_EXIT(Halt(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
