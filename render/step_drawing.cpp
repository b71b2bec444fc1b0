/*
 * Plays a drawing slot by slot and counts its steps, so that a changed view can be redrawn up to
 * the same point.
 */
#include "render/detail/step_drawing.h"

#include "platform/graphics.h"

namespace render_detail {

long RunStepDrawing(StepDrawing& drawing, ViewSettings& view, const PlaybackOptions& options) {
  view.turn = options.turn;
  drawing.Start(view, false);
  Playback playback(options);
  PlaybackControl& control = playback.control;
  long steps = 0;
  do {
    if (control.TakeViewChanged()) {
      view.turn = control.Turn();
      ClearViewPort();
      drawing.Start(view, true);
      // Repeat the steps counted so far on the cleared viewport; this slot's new ones follow below
      // and are not yet in steps.
      for (long i = 0; i < steps; ++i) drawing.Step(view);
    }
    // Every step is drawn, also when several fall into one slot.
    const int n = control.TakeSteps();
    for (int i = 0; i < n; ++i) drawing.Step(view);
    steps += n;
    if (control.TakeStatusChanged()) DrawPlaybackStatus(control.StatusText());
    playback.EndSlot();
  } while (!control.Ended());
  return steps;
}

}  // namespace render_detail
