// The state of a program that has just started, without a test framework, for the tests'
// fixture, the benchmarks and the fuzz targets alike: the fake backend over a record the
// caller owns, an empty keyboard, a clear console, a graphics context not yet started, a
// heap budget, a new session and the program's own language with nobody told of its texts;
// and the graphics screen started from the built-in driver and fonts.
#pragma once

#include "platform/heap.h"
#include "support/fake_backend.h"

namespace kltest {

// Make the program as new, its backend the fake one over io (which must outlive it).
void StartFreshProgram(FakeIo& io, long heapBudget = kDefaultHeapBudget);
// Start the graphics screen in the program's mode (VGA, 640x350) from the built-in driver and
// fonts; false when it did not start.
bool StartBuiltInGraphics();
// Drop the keys, the graphics screen and the backend.
void EndProgram();

}  // namespace kltest
