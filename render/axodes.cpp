#include "render/axodes.h"

#include <cassert>
#include <cctype>
#include <cmath>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "kinematics/sweep.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "render/detail/step_drawing.h"
#include "render/playback.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

// The rulings sit below the title line.
constexpr int kPictureTop = 10;

void StartAxodeScreen(const char* title) {
  ClearDevice();
  OutTextXY(320, 6, title);
  SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);
}

void EndAxodeScreen() {
  SetColor(GetMaxColor());
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

}  // namespace

int RulingColour(double t) {
  // One colour per second of motion, rounding to the nearest second; the second that
  // would give 16 (outside the palette) is drawn white like the one before it.
  double second = std::round(t);
  if (!std::isfinite(second) || second < 0.0) return BLUE;
  int colour = static_cast<int>(std::fmod(second, 16.0)) + 1;
  return colour > WHITE ? WHITE : colour;
}

namespace {

PlaybackOptions AxodePlayback(const ViewSettings& view, Drawing drawing) {
  // A drawing starts in the view it is given (the default one, unless a caller turned it).
  return {render_detail::SlotMsOf(DrawingStep(drawing)), false, view.viewMode != 'L', view.turn};
}

// An axode screen: the rulings of one curve of the axodes' sweep, each in the colour of its
// second. The fixed axode's rulings each start on the level of the body origin of the step
// before (the first one on the body origin's level); the moving axode's stand in body
// coordinates.
class AxodeScreen final : public render_detail::StepDrawing {
 public:
  AxodeScreen(const ViewSettings& view, const Motion& motion, Drawing drawing)
      : fixed_(drawing == Drawing::kFixedAxode),
        kept_(AxodeSweep(motion, SweepSettingsOf(view),
                         fixed_ ? SweepCurves::kFixed : SweepCurves::kMoving),
              StepsOf(drawing).kept) {}
  void Start(const ViewSettings&, bool) override {}
  void Step(const ViewSettings& view) override { Draw(view, kept_.Next()); }
  void DrawKept(const ViewSettings& view) override {
    for (const AxodeRulings& r : kept_.Kept()) Draw(view, r);
  }

 private:
  void Draw(const ViewSettings& view, const AxodeRulings& r) const {
    SetColor(RulingColour(r.t));
    if (fixed_) {
      DrawAxisPiece(view, r.fixed, false);
    } else {
      DrawBodyRuling(view, r.moving);
    }
  }

  const bool fixed_;
  KeptAxodes kept_;
};

}  // namespace

void DrawFixedAxode(const ViewSettings& view, const Motion& motion) {
  assert(ViewInRange(view));
  StartAxodeScreen("Rigata fissa :");
  AxodeScreen axode(view, motion, Drawing::kFixedAxode);
  ViewSettings turned = view;
  render_detail::RunStepDrawing(axode, turned, AxodePlayback(view, Drawing::kFixedAxode));
  EndAxodeScreen();
}

void DrawMovingAxode(const ViewSettings& view, const Motion& motion) {
  assert(ViewInRange(view));
  StartAxodeScreen("Rigata solidale :");
  AxodeScreen axode(view, motion, Drawing::kMovingAxode);
  ViewSettings turned = view;
  render_detail::RunStepDrawing(axode, turned, AxodePlayback(view, Drawing::kMovingAxode));
  EndAxodeScreen();
}

void DrawMovingRuling(const ViewSettings& view, double t, double length, const Motion& motion,
                      const RateMotion& rates) {
  // The piece seen from the body, so that the rulings of successive instants build the
  // surface the axis sweeps in the body.
  DrawBodyRuling(view, BodyAxisSegment(t, length, motion, rates));
}

void DrawBodyRuling(const ViewSettings& view, const AxisPiece& bodyPiece) {
  const int scale = view.scale;
  const Vec3& first = bodyPiece.first;
  const Vec3& second = bodyPiece.second;
  ProjectedPoint a, b;
  // The body-frame points stand beside the fixed origin as the view places them, and turn
  // with the view from there.
  switch (view.viewMode) {
    case 'L':
      a = Zoomed(view.turn, ExactPlan(scale, first).Lifted(GetMaxY() / 2));
      b = Zoomed(view.turn, ExactPlan(scale, second).Lifted(GetMaxY() / 2));
      break;
    case 'P':
      a = ExactTurned(view, Vec3{first.x, first.y + 20.0, first.z});
      b = ExactTurned(view, Vec3{second.x, second.y + 20.0, second.z});
      break;
    default:
      a = ExactTurned(view, Vec3{first.x + 20.0, first.y + 20.0, first.z});
      b = ExactTurned(view, Vec3{second.x + 20.0, second.y + 20.0, second.z});
      break;
  }
  LineBetween(a, b);
}
