// What the dialogs share: questions centred on one x of the main window and the beep of a
// refused answer.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"

namespace dialogs_detail {

// Dialog texts are centred on this x of the main window.
inline constexpr int kCentreX = 220;

// A line of text centred at y in the given colour; the colour goes back to white.
inline void Say(int y, const std::string& utf8, int color = WHITE) {
  SetColor(color);
  OutTextXY(kCentreX, y, Utf8ToCp437(utf8));
  SetColor(WHITE);
}

// The beep of an answer the dialog does not take.
inline void RefusalBeep() {
  Beep(600, 100);
}

}  // namespace dialogs_detail
