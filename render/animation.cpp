#include "render/animation.h"

#include <cctype>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "render/detail/pacing.h"
#include "render/scene.h"

void AnimateMotion(const ViewSettings& view, const Motion& motion, Solid solid) {
  // Each clone reverses the list order; two of them give the working copy the order of
  // the session solid, which PlaceBody walks in step with it.
  Solid reversed = CloneSolid(solid);
  Solid copy = CloneSolid(reversed);
  FreeSolid(reversed);
  const RateMotion rates = DeriveMotion(motion);

  const bool perspective = view.mode == 'P';
  ViewSettings bodyFrameView = view;
  if (perspective) bodyFrameView.scale = kPerspectivePlanScale;
  const double step = DrawingStep(Drawing::kAnimation);
  const double axisLength = AxisLength(Drawing::kAnimation, view.mode);

  double t = 0.0;
  int active = 1;
  int visual = 0;
  SetActivePage(active);
  SetVisualPage(visual);
  SetColor(GetMaxColor());

  render_detail::StepPacer pacer(render_detail::SlotMsOf(step));
  char key = 0;
  do {
    t += step;
    ClearDevice();
    Vec3 origin = PlaceBody(motion, t, solid, copy);
    DrawFixedFrame(view);
    DrawBodyFrame(bodyFrameView, origin, motion, t);
    DrawSolid(view, origin, copy);
    SetColor(kAxisColour);
    DrawScrewAxis(view, origin, t, axisLength, motion, rates);
    SetColor(GetMaxColor());

    // The page just drawn is shown whole; the next frame goes to the other one.
    active = 1 - active;
    visual = 1 - visual;
    SetActivePage(active);
    SetVisualPage(visual);
    pacer.WaitForNextSlot();
    if (KeyPressed()) key = static_cast<char>(std::toupper(static_cast<unsigned char>(ReadKey())));
  } while (key != kKeyEsc);

  SetVisualPage(0);
  SetActivePage(0);
  ClearDevice();
  FreeSolid(copy);
}
