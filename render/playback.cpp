/*
 * Turns key bytes and pointer events into playback state: pause, speed, single steps and the
 * turned view. Playback::EndSlot waits out a slot and feeds the waiting input to PlaybackControl,
 * and a drawing collects the effect through the Take methods, which clear what they hand over.
 * Turns and speeds pass through SetTurn and SetSpeed, which raise their flag only when the value
 * really changes.
 */
#include "render/playback.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"

namespace {

constexpr std::size_t kOtherKeysKept = 16;
// The status corner: the right end of the top row, wide enough for "PAUSA x1/8" in the
// 8x8 font and clear of the longest title.
constexpr int kStatusLeft = 552;
constexpr int kStatusBottom = 9;
constexpr int kStatusColour = YELLOW;

// Degrees of yaw kept in (-180, 180], so that turning round and round stays exact.
double WrapDegrees(double degrees) {
  // fmod leaves a value strictly between -360 and 360, so one correction is enough: 190 becomes
  // -170, and -180 becomes 180.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped > 180.0) wrapped -= 360.0;
  if (wrapped <= -180.0) wrapped += 360.0;
  return wrapped;
}

}  // namespace

PlaybackControl::PlaybackControl(const PlaybackOptions& options)
    : options_(options), turn_(options.turn) {}

void PlaybackControl::Key(char byte) {
  ++inputs_;
  const auto code = static_cast<uint8_t>(byte);
  // This test comes before the switch because a scan code can have the same value as a letter or a
  // command key. The flag outlives the call, so the two bytes may arrive in different slots.
  if (extendedNext_) {
    extendedNext_ = false;
    ExtendedKey(code);
    return;
  }
  switch (byte) {
    case 0:
      extendedNext_ = true;
      return;
    case kKeyEsc:
      ended_ = true;
      return;
    case ' ':
      paused_ = !paused_;
      // Single steps not yet taken are dropped, so they are not added to the run on resuming.
      pendingSteps_ = 0;
      statusChanged_ = true;
      return;
    case '+':
      SetSpeed(speedExponent_ + 1);
      return;
    case '-':
      SetSpeed(speedExponent_ - 1);
      return;
    default:
      Letter(static_cast<char>(std::toupper(code)));
      return;
  }
}

void PlaybackControl::ExtendedKey(uint8_t scan) {
  switch (scan) {
    case kScanRight:
      if (paused_) ++pendingSteps_;
      break;
    case kScanLeft:
      if (paused_ && options_.stepsBack) --pendingSteps_;
      break;
    case kScanHome:
      SetSpeed(0);
      // Home goes to the default ViewTurn, not to options.turn, and does so even where turning is
      // off.
      SetTurn(ViewTurn{});
      break;
    case kScanPgUp:
    case kScanPgDn: {
      ViewTurn turn = turn_;
      turn.zoomStep =
          std::clamp(turn.zoomStep + (scan == kScanPgUp ? 1 : -1), -kZoomStepLimit, kZoomStepLimit);
      SetTurn(turn);
      break;
    }
    default:
      break;
  }
}

void PlaybackControl::Letter(char upper) {
  ViewTurn turn = turn_;
  switch (upper) {
    case 'A':
    case 'D':
      turn.yawDegrees = WrapDegrees(turn.yawDegrees + (upper == 'D' ? 1 : -1) * kTurnKeyDegrees);
      break;
    case 'W':
    case 'S':
      turn.tiltDegrees = std::clamp(turn.tiltDegrees + (upper == 'S' ? 1 : -1) * kTiltKeyDegrees,
                                    -kTiltLimitDegrees, kTiltLimitDegrees);
      break;
    default:
      // Kept for the drawing, which may never ask: only the latest few wait.
      if (otherKeys_.size() >= kOtherKeysKept) otherKeys_.erase(0, 1);
      otherKeys_ += upper;
      return;
  }
  // Where turning is off, A, D, W and S have no effect, yet they are not passed on through
  // TakeOtherKeys either.
  if (options_.turns) SetTurn(turn);
}

void PlaybackControl::Pointer(const PointerEvent& event) {
  ++inputs_;
  switch (event.kind) {
    case PointerEvent::kWheel: {
      ViewTurn turn = turn_;
      // The inner clamp bounds the wheel to 24 steps either way, enough to cross the whole zoom
      // range, so a huge count cannot overflow the sum.
      turn.zoomStep = std::clamp(
          turn.zoomStep + std::clamp(event.wheel, -kZoomStepLimit * 2, kZoomStepLimit * 2),
          -kZoomStepLimit, kZoomStepLimit);
      SetTurn(turn);
      return;
    }
    case PointerEvent::kButtonDown:
      if (event.button != kLeftButton) return;
      dragging_ = true;
      dragX_ = event.x;
      dragY_ = event.y;
      return;
    case PointerEvent::kMotion:
    case PointerEvent::kButtonUp: {
      const bool held =
          event.kind == PointerEvent::kMotion ? event.leftHeld : event.button == kLeftButton;
      // A motion without the left button ends a drag whose release was not seen; the release of
      // another button leaves the drag going.
      if (!held) {
        if (event.kind == PointerEvent::kMotion) dragging_ = false;
        return;
      }
      // A motion with the button held whose press was not seen starts the drag here.
      if (dragging_ && options_.turns) {
        ViewTurn turn = turn_;
        // Movement is measured from the previous event, not from the press: 30 pixels across add
        // 15 degrees.
        turn.yawDegrees = WrapDegrees(turn.yawDegrees + (event.x - dragX_) * kDragDegreesPerPixel);
        turn.tiltDegrees = std::clamp(turn.tiltDegrees + (event.y - dragY_) * kDragDegreesPerPixel,
                                      -kTiltLimitDegrees, kTiltLimitDegrees);
        SetTurn(turn);
      }
      dragging_ = event.kind == PointerEvent::kMotion;
      dragX_ = event.x;
      dragY_ = event.y;
      return;
    }
  }
}

int PlaybackControl::TakeSteps() {
  int steps = pendingSteps_;
  pendingSteps_ = 0;
  if (!paused_) {
    // Speed 2^e in eighths of a step per slot: 1 at 1/8, 8 at 1, 64 at 8.
    credit_ += 1 << (speedExponent_ - kSlowestSpeedExponent);
    // Whole steps leave the credit and the remainder stays for later slots. At speed 1/4 the
    // exponent is -2, so each slot adds 2 and every fourth one reaches 8, giving one step; at
    // speed 8 a slot adds 64 and gives 8 steps.
    steps += credit_ >> -kSlowestSpeedExponent;
    credit_ &= (1 << -kSlowestSpeedExponent) - 1;
  }
  return steps;
}

bool PlaybackControl::TakeViewChanged() {
  const bool changed = viewChanged_;
  viewChanged_ = false;
  return changed;
}

bool PlaybackControl::TakeStatusChanged() {
  const bool changed = statusChanged_;
  statusChanged_ = false;
  return changed;
}

std::string PlaybackControl::TakeOtherKeys() {
  std::string keys;
  keys.swap(otherKeys_);
  return keys;
}

std::string PlaybackControl::StatusText() const {
  std::string speed;
  if (speedExponent_ > 0) speed = "x" + std::to_string(1 << speedExponent_);
  if (speedExponent_ < 0) speed = "x1/" + std::to_string(1 << -speedExponent_);
  if (!paused_) return speed;
  return speed.empty() ? "PAUSA" : "PAUSA " + speed;
}

void PlaybackControl::SetTurn(const ViewTurn& turn) {
  // A key press at a limit, such as PgUp at full zoom, ends here and causes no redraw.
  if (turn == turn_) return;
  turn_ = turn;
  viewChanged_ = true;
}

void PlaybackControl::SetSpeed(int exponent) {
  exponent = std::clamp(exponent, kSlowestSpeedExponent, kFastestSpeedExponent);
  if (exponent == speedExponent_) return;
  speedExponent_ = exponent;
  statusChanged_ = true;
}

// The corner is given in page coordinates, so the full viewport is set first; the savers put the
// drawing's own viewport, colour and text style back on return.
void DrawPlaybackStatus(const std::string& status) {
  SavedColour colour;
  SavedTextSettings text;
  SavedViewPort viewport;
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearArea(kStatusLeft, 0, GetMaxX(), kStatusBottom);
  if (!status.empty()) {
    SetColor(kStatusColour);
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetTextJustify(RIGHT_TEXT, TOP_TEXT);
    OutTextXY(GetMaxX() - 2, 1, status);
  }
}

// Pointer events queued before the drawing began are discarded, so they cannot turn or zoom its
// first picture.
Playback::Playback(const PlaybackOptions& options) : control(options), pacer_(options.slotMs) {
  ClearPointerEvents();
}

void Playback::EndSlot() {
  pacer_.WaitForNextSlot();
  // An extended key sends two bytes and so takes two slots to act.
  if (KeyPressed()) control.Key(ReadKey());
  PointerEvent event;
  while (TakePointerEvent(event)) control.Pointer(event);
}
