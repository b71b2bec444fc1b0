// How a key pressed in the window becomes the bytes of ReadKey, with PC conventions.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

struct KeyAction {
  enum Kind {
    kNone,              // nothing for the program: the character comes as typed text
    kBytes,             // queue bytes (count of them), and ignore typed text of this key
    kToggleFullscreen,  // Alt+Enter
    kScreenshot,        // F12
    kRecord,            // Shift+F12: start or stop recording a GIF
    kFigure,            // Shift+F11: the picture as an SVG figure
  };
  Kind kind = kNone;
  uint8_t bytes[2] = {0, 0};
  int count = 0;
};

// What a key press with these modifiers means; characters typed without Alt or Ctrl are
// left to the text input, which knows the keyboard layout.
KeyAction TranslateKey(SDL_Keycode key, uint16_t modifiers);

// Queue the keys of text read from a terminal (UTF-8; a line end is Enter, a carriage return
// is dropped) and remove them from pending; an unfinished UTF-8 character at the end stays
// there for the next read.
void QueueTerminalInput(std::string& pending);
