// Keeps a drawing loop at one step per slot of wall time on the monotonic clock.
#pragma once

#include <cstdint>

namespace render_detail {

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
