// The heap budget: every image and every model node is taken from it and returned
// to it, so that the free figure goes back to where it was when a widget closes.
// Running out is the platform's heap-overflow run-time error.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

constexpr long kDefaultHeapBudget = 16L * 1024 * 1024;

// Free bytes of the heap budget.
long MemAvail();
// Set the budget: MemAvail gives exactly bytes afterwards if nothing is held.
void SetHeapBudget(long bytes);
// Bytes currently taken from the budget.
long HeapInUse();
// Take size bytes from the budget; runs the heap-overflow run-time error when they do not fit.
void* GetMem(std::size_t size);
// Give back a block taken with GetMem of the same size.
void FreeMem(void* block, std::size_t size);
// Whether size bytes can be taken now (for callers that report instead of failing).
bool HeapCanHold(std::size_t size);

// Allocate an object of type T from the budget.
template <typename T, typename... Args>
T* HeapNew(Args&&... args) {
  return new (GetMem(sizeof(T))) T(std::forward<Args>(args)...);
}
// Release an object allocated with HeapNew.
template <typename T>
void HeapDelete(T* object) {
  if (object == nullptr) return;
  object->~T();
  FreeMem(object, sizeof(T));
}
