/*
 * Runs a drawing slot by slot until playback ends, with one playback control supplying the turns,
 * steps and status changes.
 */
#include "render/detail/step_drawing.h"

#include "platform/graphics.h"

namespace render_detail {

void RunStepDrawing(StepDrawing& drawing, ViewSettings& view, const PlaybackOptions& options) {
  view.turn = options.turn;
  drawing.Start(view, false);
  Playback playback(options);
  PlaybackControl& control = playback.control;
  do {
    if (control.TakeViewChanged()) {
      // The turn goes into the view first, since both calls below receive it; clearing after
      // DrawKept would erase its picture.
      view.turn = control.Turn();
      ClearViewPort();
      drawing.Start(view, true);
      drawing.DrawKept(view);
    }
    // Every step is drawn, also when several fall into one slot.
    const int n = control.TakeSteps();
    for (int i = 0; i < n; ++i) drawing.Step(view);
    if (control.TakeStatusChanged()) DrawPlaybackStatus(control.StatusText());
    playback.EndSlot();
  } while (!control.Ended());
}

}  // namespace render_detail
