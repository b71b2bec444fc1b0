// The loop of the drawings that add one piece per step (the axodes and the polhodes) under
// the playback control: steps at the chosen speed, pause and single steps, and the whole
// drawing again from its first step when the view changes, so that no picture is ever
// half in the old view and half in the new one.
#pragma once

#include "render/playback.h"
#include "render/view.h"

namespace render_detail {

// A drawing that goes step by step.
class StepDrawing {
 public:
  virtual ~StepDrawing() = default;
  // Draw what stands under the first step (axes) and go back to time 0. again: the
  // drawing starts over on a cleared viewport because the view changed.
  virtual void Start(const ViewSettings& view, bool again) = 0;
  // Advance by one step and draw its piece.
  virtual void Step(const ViewSettings& view) = 0;
};

// Run the drawing in the viewport in force until Esc is read: Start, then the steps slot
// after slot. view.turn follows the user's turns and zooms (beginning with options.turn);
// returns the number of steps drawn.
long RunStepDrawing(StepDrawing& drawing, ViewSettings& view, const PlaybackOptions& options);

}  // namespace render_detail
