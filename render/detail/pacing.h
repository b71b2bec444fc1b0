// Keeps a drawing loop at one step per slot of wall time on the monotonic clock.
#pragma once

#include <cstdint>

namespace render_detail {

// The wall time of a step of stepSeconds of motion time, in whole milliseconds: the
// drawings run in real time.
constexpr unsigned SlotMsOf(double stepSeconds) {
  return static_cast<unsigned>(stepSeconds * 1000.0 + 0.5);
}

class StepPacer {
 public:
  // Start the first slot now; each slot lasts slotMs milliseconds.
  explicit StepPacer(unsigned slotMs);
  // Wait until the current slot is over and start the next one. The slots lie on a fixed
  // grid, so a loop that keeps up never drifts; a step that overran its slot is not made
  // up by hurrying the following ones (the grid starts again from now).
  void WaitForNextSlot();

 private:
  unsigned slotMs_;
  uint64_t slotEnd_;
};

}  // namespace render_detail
