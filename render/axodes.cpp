#include "render/axodes.h"

#include <cctype>
#include <cmath>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "render/detail/pacing.h"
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

// Poll the keyboard once; true when the key read is Esc.
bool EscRead() {
  if (!KeyPressed()) return false;
  return std::toupper(static_cast<unsigned char>(ReadKey())) == kKeyEsc;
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

void DrawFixedAxode(const ViewSettings& view, const Motion& motion) {
  StartAxodeScreen("Rigata fissa :");
  const RateMotion rates = DeriveMotion(motion);
  const double step = DrawingStep(Drawing::kFixedAxode);
  const double length = AxisLength(Drawing::kFixedAxode, view.mode);
  double t = 0.0;
  // Each ruling starts on the level of the body origin of the step before.
  Vec3 origin = view.bodyOrigin;
  render_detail::StepPacer pacer(render_detail::SlotMsOf(step));
  bool done = false;
  while (!done) {
    t += step;
    SetColor(RulingColour(t));
    DrawAxisRuling(view, origin, t, length, motion, rates);
    origin = EvalOrigin(motion, t);
    pacer.WaitForNextSlot();
    done = EscRead();
  }
  EndAxodeScreen();
}

void DrawMovingAxode(const ViewSettings& view, const Motion& motion) {
  StartAxodeScreen("Rigata solidale :");
  const RateMotion rates = DeriveMotion(motion);
  const double step = DrawingStep(Drawing::kMovingAxode);
  const double length = AxisLength(Drawing::kMovingAxode, view.mode);
  double t = 0.0;
  render_detail::StepPacer pacer(render_detail::SlotMsOf(step));
  bool done = false;
  while (!done) {
    t += step;
    SetColor(RulingColour(t));
    DrawMovingRuling(view, t, length, motion, rates);
    pacer.WaitForNextSlot();
    done = EscRead();
  }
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
  switch (view.mode) {
    case 'L':
      a = ExactPlan(scale, first).Lifted(GetMaxY() / 2);
      b = ExactPlan(scale, second).Lifted(GetMaxY() / 2);
      break;
    case 'P':
      a = ExactPerspective(view.screenDistance, view.observerHeight,
                           Vec3{first.x, first.y + 20.0, first.z});
      b = ExactPerspective(view.screenDistance, view.observerHeight,
                           Vec3{second.x, second.y + 20.0, second.z});
      break;
    default:
      a = ExactAxonometric(scale, Vec3{first.x + 20.0, first.y + 20.0, first.z});
      b = ExactAxonometric(scale, Vec3{second.x + 20.0, second.y + 20.0, second.z});
      break;
  }
  LineBetween(a, b);
}
