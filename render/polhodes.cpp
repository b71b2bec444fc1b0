#include "render/polhodes.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap_image.h"
#include "platform/saved_settings.h"
#include "render/detail/step_drawing.h"
#include "render/playback.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

constexpr int kPictureTop = 10;
// The fixed plans are lifted off the bottom edge by this many pixels.
constexpr int kPlanLift = 50;
constexpr int kPointColour = YELLOW;
constexpr int kMovingPolhodeColour = LIGHTCYAN;
constexpr int kPlaneAxesColour = LIGHTMAGENTA;
// Where the notice of a polhode that shows nothing stands: near the top of its screen, and
// for the moving polhode laid over the fixed one, below the fixed one's.
constexpr int kFixedNoticeRow = 40;
constexpr int kOverlayNoticeRow = 80;

std::string HeightLabel(double z) {
  return "[z=" + RealText(z) + "]";
}

PlaybackOptions PolhodePlayback(const ViewTurn& turn) {
  // The plans zoom but do not turn.
  return {render_detail::SlotMsOf(DrawingStep(Drawing::kFixedPolhode)), false, false, turn};
}

// Axes across the whole viewport, crossing at the pixel (GetMaxX div 2, cy) of the plan as
// the view's zoom moves it.
void PlaneAxes(int cy, const char* yLabel, const char* xLabel, const ViewTurn& turn) {
  SavedColour colour;
  SavedTextSettings text;
  SetColor(kPlaneAxesColour);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  ProjectedPoint crossing;
  crossing.baseX = GetMaxX() / 2;
  crossing.baseY = cy;
  const ScreenPoint c = Zoomed(turn, crossing).Rounded();
  Line(c.x, 0, c.x, GetMaxY());
  OutTextXY(c.x + 20, 20, yLabel);
  Line(0, c.y, GetMaxX(), c.y);
  OutTextXY(GetMaxX() - 20, c.y + 20, xLabel);
}

// After this many steps of a polhode that shows nothing, the screen says so.
constexpr long kEmptyNoticeSteps = 150;

// A curve whose pixels all lie within this many pixels of each other, across and down, is a
// dot: it shows no line one could follow.
constexpr int kDotPixels = 2;

// The notice on a polhode's screen when its curve shows nothing one could see: no part of it
// falls on the screen, or all of it within a dot (a section that stays at one point, as for
// a rotation about a fixed point in a plane through it). It is put up over what it covers
// and taken down, giving that back, as soon as the curve shows more.
class EmptyPolhodeNotice {
 public:
  // which: "fissa" or "mobile"; row: the baseline of its first line in the viewport.
  EmptyPolhodeNotice(const char* which, bool planeMotion, int row) : row_(row) {
    lines_.push_back(std::string("La polare ") + which +
                     " si riduce a un punto o \x8A fuori dallo schermo.");
    // Another height of the cutting plane cuts the axes elsewhere; a plane motion has the
    // same section at every height.
    if (!planeMotion)
      lines_.push_back("Si provi a cambiare la quota del piano di intercettazione.");
  }

  // The drawing starts, or starts again on a cleared viewport (again): the steps are counted
  // anew, and a notice still up went with the clearing.
  void Start(bool again) {
    if (again) under_.Release();
    steps_ = 0;
    seen_ = false;
    shows_ = false;
  }

  // The piece of one step: the line from a to b.
  void Step(const ProjectedPoint& a, const ProjectedPoint& b) {
    if (shows_) return;
    ScreenPoint from, to;
    if (LineInViewport(a, b, from, to)) {
      if (!seen_) {
        seen_ = true;
        low_ = high_ = from;
      }
      for (const ScreenPoint& p : {from, to}) {
        low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y)};
        high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y)};
      }
      if (high_.x - low_.x > kDotPixels || high_.y - low_.y > kDotPixels) {
        shows_ = true;
        if (under_.Held()) TakeDown();
        return;
      }
    }
    if (++steps_ == kEmptyNoticeSteps) PutUp();
  }

 private:
  void PutUp() {
    SavedColour colour;
    SavedFill fill;
    SavedTextSettings text;
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
    const int cx = GetMaxX() / 2;
    int width = 0;
    for (const std::string& line : lines_) width = std::max(width, TextWidth(line));
    const int x1 = cx - width / 2 - 4, x2 = cx + width / 2 + 4;
    const int y1 = row_ - 11, y2 = row_ + 12 * (static_cast<int>(lines_.size()) - 1) + 3;
    under_ = HeapImage(x1, y1, x2, y2);
    SetFillStyle(SOLID_FILL, BLACK);
    Bar(x1, y1, x2, y2);
    SetColor(WHITE);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      OutTextXY(cx, row_ + 12 * static_cast<int>(i), lines_[i]);
    }
  }

  void TakeDown() {
    under_.PutBack(COPY_PUT);
    under_.Release();
  }

  const int row_;
  std::vector<std::string> lines_;
  long steps_ = 0;
  bool seen_ = false;       // a part of the curve fell on the screen
  ScreenPoint low_, high_;  // the corners of what fell there
  bool shows_ = false;      // the curve has shown more than a dot
  HeapImage under_;
};

// A polhode screen: one curve of the polhodes' sweep, each step the segment from the point
// before to the new one, drawn again from what it kept.
class PolhodeScreen : public render_detail::StepDrawing {
 public:
  explicit PolhodeScreen(KeptPolhodes kept) : kept_(std::move(kept)) {}

  const RateMotion& Rates() const { return kept_.Cursor().Rates(); }
  const KeptPolhodes& Kept() const { return kept_; }

  void Step(const ViewSettings& view) final { Segment(view, kept_.Next()); }
  void DrawKept(const ViewSettings& view) final {
    const std::vector<PolhodePoints>& kept = kept_.Kept();
    for (std::size_t i = 1; i < kept.size(); ++i) Segment(view, kept[i]);
  }

 protected:
  // The point of t = 0, which the first segment starts from: swept now at the start, the one
  // kept when the drawing starts again.
  PolhodePoints First(bool again) { return again ? kept_.Kept().front() : kept_.Next(); }
  // The segment from the point before to the point p.
  virtual void Segment(const ViewSettings& view, const PolhodePoints& p) = 0;

  KeptPolhodes kept_;
};

// The fixed polhode: the track of the point where the axis meets the cutting plane, which
// follows the body origin unless its height was fixed; the fixed curve of the polhodes' sweep.
class FixedPolhode final : public PolhodeScreen {
 public:
  FixedPolhode(const ViewSettings& view, const Motion& motion)
      : FixedPolhode(view, motion,
                     KeptPolhodes(PolhodeSweep(motion, SweepSettingsOf(view), SweepCurves::kFixed),
                                  StepsOf(Drawing::kFixedPolhode).kept)) {}
  // The fixed polhode drawn again from what an earlier drawing of it kept.
  FixedPolhode(const ViewSettings& view, const Motion& motion, KeptPolhodes kept)
      : PolhodeScreen(std::move(kept)),
        // The bands only mean something when the cutting plane follows a rising or
        // sinking origin.
        colourMode_(!view.fixedHeightChosen && view.polhodeMode != PolhodeMode::kOverlaid &&
                    view.heightColours && !IsNullLaw(kept_.Cursor().Rates().laws[kLawZ])),
        notice_("fissa", IsPlaneMotion(motion, kept_.Cursor().Rates()), kFixedNoticeRow) {}

  void Start(const ViewSettings& view, bool again) override {
    notice_.Start(again);
    SetColor(kAxisColour);
    const PolhodePoints first = First(again);
    p_ = first.fixed;
    DrawFixedPlaneAxes(view.turn);
    previousColour_ = GetColor();
    previousOrigin_ = first.reference;
    if (colourMode_) {
      SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
      SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
      ShowHeightLabel(previousOrigin_.z, first.reference.z);
    }
  }

 private:
  // The plane of p's point is placed by the body origin of the step before.
  void Segment(const ViewSettings& view, const PolhodePoints& p) override {
    const Vec3 previous = p_;
    p_ = p.fixed;
    const ProjectedPoint a = Zoomed(view.turn, FixedPolhodePoint(view.scale, p_));
    const ProjectedPoint b = Zoomed(view.turn, FixedPolhodePoint(view.scale, previous));
    PixelAt(a, kPointColour);
    if (colourMode_) SetBrightColour(HeightBandIndex(p.reference.z, view.heightStep));
    const int currentColour = GetColor();
    if (colourMode_ && currentColour != previousColour_) {
      ShowHeightLabel(previousOrigin_.z, p.reference.z);
    }
    previousColour_ = currentColour;
    previousOrigin_ = p.reference;
    LineBetween(a, b);
    notice_.Step(a, b);
  }

  const bool colourMode_;
  Vec3 p_;
  int previousColour_ = 0;
  Vec3 previousOrigin_;
  EmptyPolhodeNotice notice_;
};

// The moving polhode, on its own screen or laid over the fixed one: each point of the
// section in body coordinates (the moving curve of the polhodes' sweep) goes to the plan
// through Place.
class MovingPolhode final : public PolhodeScreen {
 public:
  // own: on a screen of its own; otherwise over the fixed polhode, which is drawn again from
  // what it kept (underneath) when the view changes.
  MovingPolhode(const ViewSettings& view, const Motion& motion, bool own,
                const FixedPolhodeShown& underneath)
      : PolhodeScreen(
            KeptPolhodes(PolhodeSweep(motion, SweepSettingsOf(view), SweepCurves::kMoving),
                         StepsOf(Drawing::kMovingPolhode).kept)),
        own_(own),
        centre_(EvalOrigin(motion, view.polhodeTimeOrigin)),
        // Laid over the fixed polhode, below where the fixed one's notice would stand.
        notice_("mobile", IsPlaneMotion(motion, kept_.Cursor().Rates()),
                own ? kFixedNoticeRow : kOverlayNoticeRow) {
    if (!own && underneath.kept) fixed_.emplace(view, motion, *underneath.kept);
  }

  void Start(const ViewSettings& view, bool again) override {
    if (again && fixed_) {
      fixed_->Start(view, true);
      fixed_->DrawKept(view);
    }
    notice_.Start(again);
    SetColor(kMovingPolhodeColour);
    p_ = First(again).moving;
    if (own_) {
      DrawBodyPlaneAxes(view.turn);
    } else {
      DrawOverlayAxes(view.scale, centre_, view.turn);
    }
  }

 private:
  void Segment(const ViewSettings& view, const PolhodePoints& p) override {
    const Vec3 previous = p_;
    p_ = p.moving;
    const ProjectedPoint a = Place(view, p_);
    const ProjectedPoint b = Place(view, previous);
    PixelAt(a, kPointColour);
    LineBetween(a, b);
    notice_.Step(a, b);
  }

  ProjectedPoint Place(const ViewSettings& view, const Vec3& p) const {
    if (own_) return Zoomed(view.turn, MovingPolhodePoint(view.scale, p));
    // Over the fixed polhode, about the body origin where it is at polhodeTimeOrigin.
    return Zoomed(view.turn,
                  FixedPolhodePoint(view.scale, Vec3{centre_.x + p.x, centre_.y + p.y, 0.0}));
  }

  const bool own_;
  const Vec3 centre_;
  std::optional<FixedPolhode> fixed_;
  EmptyPolhodeNotice notice_;
  Vec3 p_;
};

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

void DrawFixedPlaneAxes(const ViewTurn& turn) {
  PlaneAxes(GetMaxY() - kPlanLift, "Y'", "X'", turn);
}

void DrawBodyPlaneAxes(const ViewTurn& turn) {
  PlaneAxes(GetMaxY() / 2, "Y", "X", turn);
}

void DrawOverlayAxes(int scale, const Vec3& centre, const ViewTurn& turn) {
  SavedTextSettings text;
  SavedColour colour;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetColor(kBodyFrameColour);
  ProjectedPoint c = FixedPolhodePoint(scale, centre);
  const int hx = 40 * scale;
  const int hy = static_cast<int>(RoundHalfEven(40 * scale * kScreenAspect));
  ProjectedPoint top = c, bottom = c, left = c, right = c;
  top.baseY -= hy;
  bottom.baseY += hy;
  left.baseX -= hx;
  right.baseX += hx;
  // The axes are part of the plan: the zoom moves their ends with it.
  top = Zoomed(turn, top);
  bottom = Zoomed(turn, bottom);
  left = Zoomed(turn, left);
  right = Zoomed(turn, right);
  c = Zoomed(turn, c);
  LineBetween(top, bottom);
  if (c.Finite() && std::fabs(c.RealX()) < 16000 && std::fabs(c.RealY()) < 16000) {
    const ScreenPoint t = top.Rounded();
    const ScreenPoint r = right.Rounded();
    OutTextXY(t.x + 10, t.y, "Y");
    OutTextXY(r.x, r.y + 10, "X");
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

FixedPolhodeShown DrawFixedPolhode(const ViewSettings& view, const Motion& motion) {
  assert(ViewInRange(view));
  FixedPolhode polhode(view, motion);
  ViewSettings turned = view;
  FixedPolhodeShown shown;
  {
    SavedTextSettings text;
    ClearDevice();
    std::string title;
    if (IsPlaneMotion(motion, polhode.Rates())) {
      title = "Polare fissa :";
    } else if (!view.fixedHeightChosen) {
      title = "Intersezione di un piano orizz. per l'origine solidale della rigata fissa:";
    } else {
      title = "Intersezione della rigata fissa con il piano z=" + RealText(view.sectionHeight);
    }
    OutTextXY(320, 6, title);
    SavedColour colour;
    SavedBkColour background;
    SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);
    render_detail::RunStepDrawing(polhode, turned, PolhodePlayback(view.turn));
    shown.kept = polhode.Kept();
    shown.turn = turned.turn;
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  return shown;
}

void DrawMovingPolhode(const ViewSettings& view, const Motion& motion) {
  assert(ViewInRange(view));
  MovingPolhode polhode(view, motion, true, {});
  ClearDevice();
  std::string title =
      IsPlaneMotion(motion, polhode.Rates())
          ? std::string("Polare mobile :")
          : "Intersezione della rigata solidale con il piano z=" + RealText(view.sectionHeight);
  OutTextXY(320, 6, title);
  {
    SavedColour colour;
    SavedBkColour background;
    SetViewPort(0, kPictureTop, GetMaxX(), GetMaxY(), true);
    ViewSettings turned = view;
    render_detail::RunStepDrawing(polhode, turned, PolhodePlayback(view.turn));
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

void DrawOverlaidMovingPolhode(const ViewSettings& view, const Motion& motion,
                               const FixedPolhodeShown& underneath) {
  assert(ViewInRange(view));
  MovingPolhode polhode(view, motion, false, underneath);
  if (IsPlaneMotion(motion, polhode.Rates())) {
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
    // Laid over the fixed polhode, it starts in the view the fixed one was left in.
    ViewSettings turned = view;
    render_detail::RunStepDrawing(polhode, turned, PolhodePlayback(underneath.turn));
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}
