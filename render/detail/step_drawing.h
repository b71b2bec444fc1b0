// The loop of the drawings that add one piece per step (the axodes and the polhodes) under
// the playback control: steps at the chosen speed, pause and single steps, and the picture
// drawn again when the view changes, from what the drawing keeps of its sweep, so that no
// picture is ever half in the old view and half in the new one and a redraw costs the same
// however long the drawing has run.
#pragma once

#include "render/playback.h"
#include "render/view.h"

namespace render_detail {

// A drawing that goes step by step.
class StepDrawing {
 public:
  virtual ~StepDrawing() = default;
  // Draw what stands under the first step (axes). again: the drawing starts over on a cleared
  // viewport because the view changed, and DrawKept follows.
  virtual void Start(const ViewSettings& view, bool again) = 0;
  // Sweep one step further and draw its piece.
  virtual void Step(const ViewSettings& view) = 0;
  // Draw again what the drawing keeps of the steps taken so far (all of them for the first
  // stretch of time, then fewer and fewer as the sweep thins what it keeps).
  virtual void DrawKept(const ViewSettings& view) = 0;
};

// Run the drawing in the viewport in force until Esc is read: Start, then the steps slot
// after slot. view.turn follows the user's turns and zooms (beginning with options.turn).
void RunStepDrawing(StepDrawing& drawing, ViewSettings& view, const PlaybackOptions& options);

}  // namespace render_detail
