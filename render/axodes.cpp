#include "render/axodes.h"

#include <cctype>
#include <cmath>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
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
  return {render_detail::SlotMsOf(DrawingStep(drawing)), false, view.mode != 'L', view.turn};
}

// Each ruling starts on the level of the body origin of the step before (the first one on
// the body origin's level).
class FixedAxode final : public render_detail::StepDrawing {
 public:
  FixedAxode(const ViewSettings& view, const Motion& motion)
      : motion_(motion),
        rates_(DeriveMotion(motion)),
        length_(AxisLength(Drawing::kFixedAxode, view.mode)) {}
  void Start(const ViewSettings& view, bool) override {
    t_ = 0.0;
    origin_ = view.bodyOrigin;
  }
  void Step(const ViewSettings& view) override {
    t_ += step_;
    SetColor(RulingColour(t_));
    DrawAxisRuling(view, origin_, t_, length_, motion_, rates_);
    origin_ = EvalOrigin(motion_, t_);
  }

 private:
  const Motion& motion_;
  const RateMotion rates_;
  const double step_ = DrawingStep(Drawing::kFixedAxode);
  const double length_;
  double t_ = 0.0;
  Vec3 origin_;
};

class MovingAxode final : public render_detail::StepDrawing {
 public:
  MovingAxode(const ViewSettings& view, const Motion& motion)
      : motion_(motion),
        rates_(DeriveMotion(motion)),
        length_(AxisLength(Drawing::kMovingAxode, view.mode)) {}
  void Start(const ViewSettings&, bool) override { t_ = 0.0; }
  void Step(const ViewSettings& view) override {
    t_ += step_;
    SetColor(RulingColour(t_));
    DrawMovingRuling(view, t_, length_, motion_, rates_);
  }

 private:
  const Motion& motion_;
  const RateMotion rates_;
  const double step_ = DrawingStep(Drawing::kMovingAxode);
  const double length_;
  double t_ = 0.0;
};

}  // namespace

void DrawFixedAxode(const ViewSettings& view, const Motion& motion) {
  StartAxodeScreen("Rigata fissa :");
  FixedAxode axode(view, motion);
  ViewSettings turned = view;
  render_detail::RunStepDrawing(axode, turned, AxodePlayback(view, Drawing::kFixedAxode));
  EndAxodeScreen();
}

void DrawMovingAxode(const ViewSettings& view, const Motion& motion) {
  StartAxodeScreen("Rigata solidale :");
  MovingAxode axode(view, motion);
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
  switch (view.mode) {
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
