#include "render/detail/pacing.h"

#include <cassert>

#include "platform/console.h"

namespace render_detail {

StepPacer::StepPacer(unsigned slotMs) : slotMs_(slotMs), slotEnd_(ClockMs() + slotMs) {
  assert(slotMs > 0 && "a drawing's slot has the length of its step");
}

void StepPacer::WaitForNextSlot() {
  uint64_t now = ClockMs();
  if (now < slotEnd_) {
    Delay(static_cast<unsigned>(slotEnd_ - now));
    slotEnd_ += slotMs_;
  } else if (now - slotEnd_ < slotMs_) {
    // A little late: the next slot keeps its place on the grid.
    slotEnd_ += slotMs_;
  } else {
    // More than a whole slot behind: catching up would show a burst of steps.
    slotEnd_ = now + slotMs_;
  }
}

}  // namespace render_detail
