// The pointer (a mouse, a touchpad, a touch screen): button presses, motion and the wheel,
// queued beside the keyboard. A backend pushes the events while it moves waiting input
// into the queues (Backend::PumpInput, that is at every KeyPressed poll and ReadKey); the
// program takes them after such a poll. Only the drawings' playback control reads them, so
// a program that never looks at the pointer behaves as if there were none.
//
// A backend's whole part:
//   - deliver events only while the graphics screen is shown (CurrentScreenMode());
//   - give positions in page pixels: the window's letterboxing and scaling undone, so that
//     (0, 0) is the top-left pixel of the 640x350 page and (639, 349) the bottom-right one.
//     A pointer outside the picture gets coordinates outside that range; do not clamp them,
//     a drag that leaves the picture goes on;
//   - a motion carries whether the left button is held, so that a reader that missed a
//     press (the queue is bounded) still sees a drag as a drag;
//   - one wheel event per notch or per scroll step, positive away from the user.
#pragma once

#include <cstdint>

// One pointer event.
struct PointerEvent {
  enum Kind : uint8_t { kButtonDown, kButtonUp, kMotion, kWheel };
  Kind kind = kMotion;
  // Where the pointer is, in page pixels.
  int x = 0;
  int y = 0;
  // kButtonDown, kButtonUp: which button (kLeftButton, kMiddleButton, kRightButton).
  uint8_t button = 0;
  // kMotion: whether the left button is held during the motion.
  bool leftHeld = false;
  // kWheel: notches, positive away from the user (zoom in), negative towards.
  int wheel = 0;
  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kMiddleButton = 2;
constexpr uint8_t kRightButton = 3;
// Events that wait at most; a backend pushing more drops the oldest.
constexpr int kPointerQueueLimit = 64;

// Backend side: queue one event. A motion that follows a motion with the same button state
// replaces it, so a pointer moved for a long while without a reader takes one place.
void PushPointerEvent(const PointerEvent& event);
// Number of events waiting.
int PointerEventsWaiting();
// Take the oldest waiting event; false when none waits.
bool TakePointerEvent(PointerEvent& event);
// Drop every waiting event (a drawing starts with a clean queue: what was done in a menu
// does not turn the next picture).
void ClearPointerEvents();
// Whether the program looked into the queue (TakePointerEvent) within the last ms
// milliseconds of the backend's clock: a screen that reads the pointer is shown.
bool PointerReadWithin(uint64_t ms);
