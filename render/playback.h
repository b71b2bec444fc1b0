// The playback control of the drawings that run until Esc (the animation, the axodes and
// the polhodes): running or paused, a speed, single steps and the turned view, fed by the
// keys and the pointer. The drawing asks it, slot after slot, how many steps to take and
// whether to draw again; what a step or a redraw draws is the drawing's own business, so
// any drawing that goes step by step can be driven by it.
//
// Keys: Space pauses and resumes; Right (paused) one step forward, Left (paused, where the
// drawing can go back) one step back; + and - double and halve the speed, from 1/8 to 8;
// Home gives back speed 1 and the default view; A and D turn the view by 15 degrees, W and
// S tilt it by 10; PgUp and PgDn zoom in and out; Esc ends the drawing. Pointer: a drag
// with the left button turns (across) and tilts (up and down), the wheel zooms.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pointer.h"
#include "render/detail/pacing.h"
#include "render/view.h"

// What a drawing lets the control do.
struct PlaybackOptions {
  // Wall time of one step at speed 1, in milliseconds: the drawing's own step, through
  // render_detail::SlotMsOf (there is no length that would suit every drawing).
  unsigned slotMs = 0;
  // Left takes a step back (the animation, which can draw any instant again).
  bool stepsBack = false;
  // Drags and A, D, W, S turn the view (the axonometric and perspective views); the plan
  // views only zoom.
  bool turns = false;
  // The view the drawing starts in (a drawing laid over another starts in the other's).
  ViewTurn turn;
};

// Limits of the control.
constexpr int kSlowestSpeedExponent = -3;  // speed 1/8
constexpr int kFastestSpeedExponent = 3;   // speed 8
constexpr double kTurnKeyDegrees = 15.0;   // A and D
constexpr double kTiltKeyDegrees = 10.0;   // W and S
constexpr double kDragDegreesPerPixel = 0.5;

// The state of one drawing's playback. It reads no device: keys and pointer events are
// handed to it, and the drawing takes its steps from it at the start of each slot.
class PlaybackControl {
 public:
  explicit PlaybackControl(const PlaybackOptions& options);

  // One byte as ReadKey gives it; a 0 says that the next byte is an extended key's scan code.
  void Key(char byte);
  // One pointer event.
  void Pointer(const PointerEvent& event);

  // At the start of a slot: the steps to take in it, negative for steps back. Running at
  // speed s, the slots give s steps each on average (one every 1/s slots below speed 1);
  // paused, only the single steps asked for since the last slot.
  int TakeSteps();
  // Whether the view changed since the last call (the picture must be drawn again).
  bool TakeViewChanged();
  // Whether the status text changed since the last call.
  bool TakeStatusChanged();
  // The keys this control does not use, upper-cased, in the order read; emptied by the call.
  std::string TakeOtherKeys();

  // How many keys and pointer events were handed to the control.
  long InputCount() const { return inputs_; }
  // Esc was read: the drawing ends after this slot.
  bool Ended() const { return ended_; }
  bool Paused() const { return paused_; }
  // The speed is 2^SpeedExponent().
  int SpeedExponent() const { return speedExponent_; }
  const ViewTurn& Turn() const { return turn_; }
  // A short status while the state is not the default ("PAUSA", "x1/4", "PAUSA x2"); empty
  // when running at speed 1.
  std::string StatusText() const;

 private:
  void ExtendedKey(uint8_t scan);
  void Letter(char upper);
  void SetTurn(const ViewTurn& turn);
  void SetSpeed(int exponent);

  PlaybackOptions options_;
  long inputs_ = 0;
  bool ended_ = false;
  bool paused_ = false;
  bool extendedNext_ = false;
  int speedExponent_ = 0;
  // Slot credit in eighths of a step, so that every speed from 1/8 to 8 is exact.
  int credit_ = 0;
  int pendingSteps_ = 0;
  ViewTurn turn_;
  bool viewChanged_ = false;
  bool statusChanged_ = false;
  std::string otherKeys_;
  // The last pointer position seen while the left button was held.
  bool dragging_ = false;
  int dragX_ = 0;
  int dragY_ = 0;
};

// Write the status (StatusText) at the right end of the page's top row, which the drawings
// leave free (their pictures start below it, their titles stand in its middle), clearing
// what the row held there; an empty status leaves the corner clear. Every setting is kept.
void DrawPlaybackStatus(const std::string& status);

// A playback control with its pacing: the slots lie on the clock's grid, and each slot
// ends by reading the input that waits.
class Playback {
 public:
  // Start the first slot now, with an empty pointer queue.
  explicit Playback(const PlaybackOptions& options);
  // Wait until the slot is over, then hand the control one waiting key byte (one per slot,
  // as the drawings always read the keyboard) and every waiting pointer event.
  void EndSlot();

  PlaybackControl control;

 private:
  render_detail::StepPacer pacer_;
};
