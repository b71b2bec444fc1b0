#include "render/animation.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "platform/translation.h"
#include "render/playback.h"
#include "render/readout.h"
#include "render/rolling.h"
#include "render/scene.h"

namespace {

// I shows and hides the numbers of the instant.
constexpr char kReadoutKey = 'I';
// The keys hint stands at the left of the top row, in the colour of the status.
constexpr int kHintX = 4;
constexpr int kHintColour = YELLOW;

// Its lines stand one under the other, as the 8x8 font's lines do.
constexpr int kHintLineHeight = 10;

void DrawKeysHint() {
  SavedColour colour;
  SavedTextSettings text;
  SetColor(kHintColour);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, TOP_TEXT);
  int y = 1;
  for (const std::string& line : KeysHintLines()) {
    OutTextXY(kHintX, y, line);
    y += kHintLineHeight;
  }
}

// One animation: the working copy of the body, the view as turned, and what is shown over it.
class Animation {
 public:
  Animation(const ViewSettings& view, const Motion& motion, Solid solid, bool keysHint)
      : view_(view),
        motion_(motion),
        solid_(solid),
        rates_(DeriveMotion(motion)),
        keysHint_(keysHint) {
    // Each clone reverses the list order; two of them give the working copy the order of
    // the session solid, which PlaceBody walks in step with it.
    Solid reversed = CloneSolid(solid);
    copy_ = CloneSolid(reversed);
    FreeSolid(reversed);
    axisLength_ = AxisLength(Drawing::kAnimation, view.viewMode);
  }
  ~Animation() { FreeSolid(copy_); }
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  void Run() {
    SetActivePage(active_);
    SetVisualPage(1 - active_);
    SetColor(GetMaxColor());

    Playback playback({render_detail::SlotMsOf(step_), true, view_.viewMode != 'L', view_.turn});
    PlaybackControl& control = playback.control;
    const uint64_t hintEnd = ClockMs() + kKeysHintMs;
    bool redraw = false;
    do {
      // The hint goes with the first key or when its time is over (paused, the frame is
      // drawn again without it).
      if (hint_ && (control.InputCount() > 0 || ClockMs() >= hintEnd)) {
        hint_ = false;
        redraw = true;
      }
      const int steps = control.TakeSteps();
      if (control.TakeViewChanged()) {
        view_.turn = control.Turn();
        redraw = true;
      }
      if (control.TakeStatusChanged()) redraw = true;
      if (steps > 0) {
        // Above the display's pace several frames fall into one slot: only the last is shown.
        for (int i = 0; i < steps; ++i) t_ += step_;
        frame_ += steps;
      } else if (steps < 0) {
        frame_ = std::max(1L, frame_ + steps);
        // A frame reached again shows exactly the instant it showed before.
        t_ = StepTime(frame_, step_);
      }
      if (steps != 0 || redraw) {
        DrawFrame(control.StatusText());
        redraw = false;
      }
      playback.EndSlot();
      for (char key : control.TakeOtherKeys()) {
        if (key == kRollingKey) {
          rolling_ = !rolling_;
          if (!picture_) picture_.emplace(view_, motion_);
          redraw = true;
        }
        if (key != kReadoutKey) continue;
        readout_ = !readout_;
        // Shown over the picture where it hides the least of the frame on the screen.
        if (readout_) corner_ = QuietestCorner(Readout(), GetVisualPage());
        redraw = true;
      }
    } while (!control.Ended());

    SetVisualPage(0);
    SetActivePage(0);
    ClearDevice();
  }

 private:
  std::vector<std::string> Readout() const {
    return ReadoutLines(EvalInstant(t_, motion_, rates_), view_.translationOnly);
  }

  // The frame of the current instant on the hidden page, which is then shown whole; the
  // next frame goes to the other page.
  void DrawFrame(const std::string& status) {
    ClearDevice();
    const Vec3 origin = PlaceBody(motion_, t_, solid_, copy_);
    ViewSettings bodyFrameView = view_;
    if (view_.viewMode == 'P') bodyFrameView.scale = kPerspectivePlanScale;
    // The surfaces lie under the frames, the body and the axis along which they touch.
    if (rolling_) {
      picture_->Draw(view_, t_);
      picture_->DrawLegend(view_);
    }
    DrawFixedFrame(view_);
    DrawBodyFrame(bodyFrameView, origin, motion_, t_);
    DrawSolid(view_, origin, copy_);
    SetColor(kAxisColour);
    DrawScrewAxis(view_, origin, t_, axisLength_, motion_, rates_);
    SetColor(GetMaxColor());
    if (readout_) DrawReadout(Readout(), corner_);
    if (hint_) DrawKeysHint();
    if (!status.empty()) DrawPlaybackStatus(status);

    active_ = 1 - active_;
    SetActivePage(active_);
    SetVisualPage(1 - active_);
  }

  ViewSettings view_;
  const Motion& motion_;
  Solid solid_;
  Solid copy_ = nullptr;
  const RateMotion rates_;
  const double step_ = DrawingStep(Drawing::kAnimation);
  double axisLength_ = 0.0;
  // The frame on the screen (the first is frame 1, at one step) and its motion time.
  long frame_ = 0;
  double t_ = 0.0;
  // The page being drawn; the other one is shown.
  int active_ = 1;
  const bool keysHint_;
  bool hint_ = keysHint_;
  bool readout_ = false;
  bool rolling_ = false;
  // What the rolling picture keeps from frame to frame, from its first showing on.
  std::optional<RollingPicture> picture_;
  ReadoutCorner corner_ = ReadoutCorner::kTopRight;
};

}  // namespace

std::vector<std::string> KeysHintLines() {
  return {Tr("Spazio pausa  ← → passo  +/- velocità  I valori  R rotolamento"),
          Tr("mouse ruota  rotella/PgUp/PgDn zoom  Home vista e velocità iniziali"),
          Tr("Maiusc+F12 registra una GIF  Maiusc+F11 salva la figura SVG")};
}

std::optional<std::string> AnimateMotion(const ViewSettings& view, const Motion& motion,
                                         Solid solid, bool keysHint) {
  assert(ViewInRange(view));
  // The working copy is made of two clones held at once: asked of the heap first, so that a
  // body too large for it is said instead of ending the program.
  if (std::optional<std::string> noRoom = NoRoomForCopies(solid, 2, Tr("l'animazione")))
    return noRoom;
  Animation animation(view, motion, solid, keysHint);
  animation.Run();
  return std::nullopt;
}
