// The heap budget. The program reports and tests its free memory as DOS programs did,
// so every image and model node is counted against one settable figure.
#include "platform/heap.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "platform/runtime.h"

namespace {

struct HeapState {
  long budget = kDefaultHeapBudget;
  long inUse = 0;
};

HeapState& Heap() {
  static HeapState state;
  return state;
}

}  // namespace

long MemAvail() {
  long free = Heap().budget - Heap().inUse;
  return free > 0 ? free : 0;
}

void SetHeapBudget(long bytes) {
  Heap().budget = bytes > 0 ? bytes : 0;
}

long HeapInUse() {
  return Heap().inUse;
}

bool HeapCanHold(std::size_t size) {
  return size <= static_cast<std::size_t>(MemAvail());
}

void* GetMem(std::size_t size) {
  if (!HeapCanHold(size)) {
    RunError(kRunErrorHeapOverflow, "memoria esaurita (richiesti " + std::to_string(size) +
                                        " byte, liberi " + std::to_string(MemAvail()) + ")");
  }
  // A zero-byte request still gets a distinct block, so that it can be freed like any other.
  void* block = std::malloc(size > 0 ? size : 1);
  if (block == nullptr) {
    RunError(kRunErrorHeapOverflow, "memoria del sistema esaurita");
  }
  Heap().inUse += static_cast<long>(size);
  return block;
}

void FreeMem(void* block, std::size_t size) {
  if (block == nullptr) return;
  assert(static_cast<long>(size) <= Heap().inUse && "FreeMem of more than was taken");
  Heap().inUse -= static_cast<long>(size);
  if (Heap().inUse < 0) Heap().inUse = 0;
  std::free(block);
}
