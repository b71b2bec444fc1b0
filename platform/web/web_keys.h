// How a key pressed on the web page becomes the bytes of ReadKey, with the same PC
// conventions as the window, and the key event that gives a key script's bytes.
#pragma once

#include <optional>
#include <string>

// The modifier state of a browser key event.
enum WebKeyFlags : unsigned {
  kWebShift = 1,
  kWebCtrl = 2,
  kWebAlt = 4,       // altKey: either Alt key (and, on some systems, AltGr)
  kWebAltGraph = 8,  // getModifierState("AltGraph")
  kWebLeftAlt = 16,  // the left Alt key is held (the page tracks its own key events)
  kWebRepeat = 32,   // the key is held down and repeats
};

struct WebKeyAction {
  enum Kind {
    kNone,              // nothing for the program, and the browser may use the key
    kBytes,             // queue bytes (a character, or 0 and a scan code)
    kText,              // queue bytes as typed text (UTF-8, taken as code page 437)
    kSwallow,           // nothing for the program, and nothing for the browser either
    kToggleFullscreen,  // Alt+Enter
    kScreenshot,        // F12
    kRecord,            // Shift+F12: start or stop recording a GIF
    kFigure,            // Shift+F11: the picture as an SVG figure
  };
  Kind kind = kNone;
  std::string bytes;
};

// What a key event means: key and code are the event's KeyboardEvent.key and .code.
WebKeyAction TranslateWebKey(const std::string& key, const std::string& code, unsigned flags);

// A browser key event: its key, code and flags.
struct WebKeyEvent {
  std::string key;
  std::string code;
  unsigned flags = 0;
};

// The key event that TranslateWebKey turns into these ReadKey bytes (one key of a key
// script); nullopt for bytes no key gives.
std::optional<WebKeyEvent> WebKeyEventFor(const std::string& bytes);
