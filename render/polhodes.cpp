#include "render/polhodes.h"

#include <cctype>
#include <cmath>
#include <string>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap_image.h"
#include "platform/saved_settings.h"
#include "render/detail/pacing.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

constexpr int kPictureTop = 10;
// The fixed plans are lifted off the bottom edge by this many pixels.
constexpr int kPlanLift = 50;
constexpr int kPointColour = YELLOW;
constexpr int kMovingPolhodeColour = LIGHTCYAN;
constexpr int kPlaneAxesColour = LIGHTMAGENTA;

bool EscRead() {
  if (!KeyPressed()) return false;
  return std::toupper(static_cast<unsigned char>(ReadKey())) == kKeyEsc;
}

std::string HeightLabel(double z) {
  return "[z=" + RealText(z) + "]";
}

void PlaneAxes(int cy, const char* yLabel, const char* xLabel) {
  SavedColour colour;
  SavedTextSettings text;
  SetColor(kPlaneAxesColour);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const int cx = GetMaxX() / 2;
  Line(cx, 0, cx, GetMaxY());
  OutTextXY(cx + 20, 20, yLabel);
  Line(0, cy, GetMaxX(), cy);
  OutTextXY(GetMaxX() - 20, cy + 20, xLabel);
}

// The moving polhode's loop, shared by its own screen and the overlay: each point of the
// section in body coordinates goes through place() to the screen.
template <typename Place>
void TraceMovingPolhode(const Motion& motion, const RateMotion& rates, double height, Place place,
                        bool ownAxes, int scale, const Vec3& overlayCentre) {
  const double step = DrawingStep(Drawing::kMovingPolhode);
  double t = 0.0;
  SetColor(kMovingPolhodeColour);
  Vec3 p = BodyAxisPointAtHeight(0.0, height, motion, rates);
  if (ownAxes) {
    DrawBodyPlaneAxes();
  } else {
    DrawOverlayAxes(scale, overlayCentre);
  }
  render_detail::StepPacer pacer(render_detail::SlotMsOf(step));
  bool done = false;
  while (!done) {
    Vec3 previous = p;
    t += step;
    p = BodyAxisPointAtHeight(t, height, motion, rates);
    ProjectedPoint a = place(p);
    ProjectedPoint b = place(previous);
    PixelAt(a, kPointColour);
    LineBetween(a, b);
    pacer.WaitForNextSlot();
    done = EscRead();
  }
}

}  // namespace

ProjectedPoint FixedPolhodePoint(int scale, const Vec3& p) {
  return ExactPlan(scale, p).Lifted(kPlanLift);
}

ProjectedPoint MovingPolhodePoint(int scale, const Vec3& p) {
  return ExactPlan(scale, p).Lifted(GetMaxY() / 2);
}

void SetBrightColour(int index) {
  SetColor(index <= 7 ? index + 8 : index);
}

int HeightBandIndex(double z, int step) {
  // A band must be at least one unit high; a zero would make every height infinite.
  if (step < 1) step = 1;
  // To the nearest band, a height on the edge between two going to the band above it
  // (below it for negative heights), as the ruling colours do with the seconds: bands then
  // begin at 5, 15, 25 ... for bands 10 high.
  double band = std::round(z / step);
  if (!std::isfinite(band)) return 0;
  double index = std::fmod(band, 16.0);
  if (index < 0) index += 16.0;
  return static_cast<int>(index);
}

void DrawFixedPlaneAxes() {
  PlaneAxes(GetMaxY() - kPlanLift, "Y'", "X'");
}

void DrawBodyPlaneAxes() {
  PlaneAxes(GetMaxY() / 2, "Y", "X");
}

void DrawOverlayAxes(int scale, const Vec3& centre) {
  SavedTextSettings text;
  SavedColour colour;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetColor(kBodyFrameColour);
  ProjectedPoint c = FixedPolhodePoint(scale, centre);
  const int hx = 40 * scale;
  const int hy = static_cast<int>(RoundHalfEven(40 * scale * kVerticalAspect));
  ProjectedPoint top = c, bottom = c, left = c, right = c;
  top.baseY -= hy;
  bottom.baseY += hy;
  left.baseX -= hx;
  right.baseX += hx;
  LineBetween(top, bottom);
  if (c.Finite() && std::fabs(c.RealX()) < 16000 && std::fabs(c.RealY()) < 16000) {
    ScreenPoint s = c.Rounded();
    OutTextXY(s.x + 10, s.y - hy, "Y");
    OutTextXY(s.x + hx, s.y + 10, "X");
  }
  LineBetween(left, right);
}

void ShowHeightLabel(double oldHeight, double newHeight) {
  SavedColour colour;
  SetColor(WHITE);
  const std::string text = HeightLabel(newHeight);
  // The copied rectangle must be as wide as the longer label, so that nothing of the old
  // one survives; a minus sign that disappears makes the old one the longer.
  const bool oldIsLonger =
      std::fabs(newHeight) < std::fabs(oldHeight) || (oldHeight < 0.0 && newHeight >= 0.0);
  const int n = static_cast<int>((oldIsLonger ? HeightLabel(oldHeight) : text).size());

  // The label is built on the hidden page and copied in one step over the old one. The
  // clear of the hidden page resets its viewport; the caller's is put back so that the
  // label lands in the same place and the drawing goes on where it was.
  {
    SavedViewPort viewport;
    SetActivePage(1);
    ClearDevice();
  }
  OutTextXY(510, 10, text);
  const HeapImage image(510, 2, 510 + 6 * n, 10);
  SetActivePage(0);
  image.PutBack(COPY_PUT);
}

void DrawFixedPolhode(const ViewSettings& view, const Motion& motion) {
  const int scale = view.scale;
  const RateMotion rates = DeriveMotion(motion);
  // The bands only mean something when the cutting plane follows a rising or sinking origin.
  const bool colourMode = view.fixedHeightChosen != 'S' && view.polhodeMode != 'S' &&
                          view.heightColours == 'S' && !IsNullLaw(rates.laws[kLawZ]);
  {
    SavedTextSettings text;
    ClearDevice();
    std::string title;
    if (IsPlaneMotion(motion, rates)) {
      title = "Polare fissa :";
    } else if (view.fixedHeightChosen != 'S') {
      title = "Intersezione di un piano orizz. per l'origine solidale della rigata fissa:";
    } else {
      title = "Intersezione della rigata fissa con il piano z=" + RealText(view.sectionHeight);
    }
    OutTextXY(320, 6, title);
    SavedColour colour;
    SavedBkColour background;
    SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);

    double t = 0.0;
    SetColor(kAxisColour);
    Vec3 origin = EvalOrigin(motion, 0.0);
    // The cutting plane follows the origin unless the user fixed its height.
    auto cutHeight = [&view](const Vec3& at) {
      return SectionHeight(at, view.fixedHeightChosen, view.sectionHeight);
    };
    Vec3 p = AxisPointAtHeight(0.0, cutHeight(origin), motion, rates);
    DrawFixedPlaneAxes();
    int previousColour = GetColor();
    Vec3 previousOrigin = origin;
    if (colourMode) {
      SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
      SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
      ShowHeightLabel(previousOrigin.z, origin.z);
    }
    const double step = DrawingStep(Drawing::kFixedPolhode);
    render_detail::StepPacer pacer(render_detail::SlotMsOf(step));
    bool done = false;
    while (!done) {
      Vec3 previous = p;
      t += step;
      // The plane is placed by the origin of the step before.
      p = AxisPointAtHeight(t, cutHeight(origin), motion, rates);
      ProjectedPoint a = FixedPolhodePoint(scale, p);
      ProjectedPoint b = FixedPolhodePoint(scale, previous);
      PixelAt(a, kPointColour);
      if (colourMode) SetBrightColour(HeightBandIndex(origin.z, view.heightStep));
      const int currentColour = GetColor();
      if (colourMode && currentColour != previousColour) {
        ShowHeightLabel(previousOrigin.z, origin.z);
      }
      previousColour = currentColour;
      previousOrigin = origin;
      LineBetween(a, b);
      origin = EvalOrigin(motion, t);
      pacer.WaitForNextSlot();
      done = EscRead();
    }
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

void DrawMovingPolhode(const ViewSettings& view, const Motion& motion) {
  const int scale = view.scale;
  const RateMotion rates = DeriveMotion(motion);
  ClearDevice();
  std::string title =
      IsPlaneMotion(motion, rates)
          ? std::string("Polare mobile :")
          : "Intersezione della rigata solidale con il piano z=" + RealText(view.sectionHeight);
  OutTextXY(320, 6, title);
  {
    SavedColour colour;
    SavedBkColour background;
    SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);
    TraceMovingPolhode(
        motion, rates, view.sectionHeight,
        [scale](const Vec3& p) { return MovingPolhodePoint(scale, p); }, true, scale, Vec3{});
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

void DrawOverlaidMovingPolhode(const ViewSettings& view, const Motion& motion) {
  const int scale = view.scale;
  const RateMotion rates = DeriveMotion(motion);
  const Vec3 centre = EvalOrigin(motion, view.polhodeTimeOrigin);
  if (IsPlaneMotion(motion, rates)) {
    SavedColour colour;
    SetColor(kAxisColour);
    ClearArea(0, 0, GetMaxX(), 9);
    OutTextXY(320, 6, "Polare mobile sovrapposta:");
  } else {
    OutTextXY(320, 6,
              "Intersezione della rigata solidale con il piano z=" + RealText(view.sectionHeight));
  }
  {
    SavedColour colour;
    SavedBkColour background;
    SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);
    TraceMovingPolhode(
        motion, rates, view.sectionHeight,
        [scale, centre](const Vec3& p) {
          // Over the fixed polhode, the body origin where it is at polhodeTimeOrigin.
          return FixedPolhodePoint(scale, Vec3{centre.x + p.x, centre.y + p.y, 0.0});
        },
        false, scale, centre);
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}
