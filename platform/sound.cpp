// The speaker and the clock through the installed backend.
#include "platform/backend.h"
#include "platform/console.h"

void Sound(unsigned hz) {
  CurrentBackend().Tone(hz);
}

void NoSound() {
  CurrentBackend().Tone(0);
}

// Presents first, so that what was drawn is on show during the wait.
void Delay(unsigned ms) {
  PresentScreen();
  CurrentBackend().Delay(ms);
}

void HoldScreen(unsigned ms) {
  PresentScreen();
  CurrentBackend().Hold(ms);
}

// Returns only after the delay, which also presents the screen.
void Beep(unsigned hz, unsigned ms) {
  Sound(hz);
  Delay(ms);
  NoSound();
}

uint64_t ClockMs() {
  return CurrentBackend().NowMs();
}
