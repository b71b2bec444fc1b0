#include "platform/sdl/key_map.h"

#include "platform/backend.h"
#include "platform/console.h"

namespace {

KeyAction Bytes1(uint8_t code) {
  KeyAction action;
  action.kind = KeyAction::kBytes;
  action.bytes[0] = code;
  action.count = 1;
  return action;
}

KeyAction Extended(uint8_t scan) {
  KeyAction action;
  action.kind = KeyAction::kBytes;
  action.bytes[0] = 0;
  action.bytes[1] = scan;
  action.count = 2;
  return action;
}

// The scan code of a navigation or function key, or 0.
uint8_t NavigationScan(SDL_Keycode key, bool numLock) {
  switch (key) {
    case SDLK_UP:
      return kScanUp;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_HOME:
      return kScanHome;
    case SDLK_END:
      return kScanEnd;
    case SDLK_PAGEUP:
      return kScanPgUp;
    case SDLK_PAGEDOWN:
      return kScanPgDn;
    case SDLK_INSERT:
      return kScanIns;
    case SDLK_DELETE:
      return kScanDel;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<uint8_t>(kScanF1 + (key - SDLK_F1));
  // Without Num Lock the keypad is a second set of cursor keys; with it, its digits
  // arrive as typed text.
  if (!numLock) {
    switch (key) {
      case SDLK_KP_8:
        return kScanUp;
      case SDLK_KP_2:
        return kScanDown;
      case SDLK_KP_4:
        return kScanLeft;
      case SDLK_KP_6:
        return kScanRight;
      case SDLK_KP_7:
        return kScanHome;
      case SDLK_KP_1:
        return kScanEnd;
      case SDLK_KP_9:
        return kScanPgUp;
      case SDLK_KP_3:
        return kScanPgDn;
      case SDLK_KP_0:
        return kScanIns;
      case SDLK_KP_PERIOD:
        return kScanDel;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace

KeyAction TranslateKey(SDL_Keycode key, uint16_t modifiers) {
  // The right Alt key is AltGr on most European keyboards: X11 reports it as right Alt,
  // Windows as right Alt with left Ctrl, some systems as Mode. With it a key types what the
  // layout puts on it ("#" and "@" on the keys of à and ò in Italy, "»" on x), through the
  // typed text, and is never an Alt or Ctrl combination: only the left Alt is Alt.
  const bool alt = (modifiers & KMOD_LALT) != 0 && (modifiers & KMOD_MODE) == 0;
  const bool altGr = !alt && (modifiers & (KMOD_RALT | KMOD_MODE)) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0 && !alt && !altGr;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;

  if (key == SDLK_F12 || (key == SDLK_F11 && shift)) {
    KeyAction action;
    action.kind = key == SDLK_F11 ? KeyAction::kFigure
                  : shift         ? KeyAction::kRecord
                                  : KeyAction::kScreenshot;
    return action;
  }
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    if (alt) {
      KeyAction action;
      action.kind = KeyAction::kToggleFullscreen;
      return action;
    }
    return Bytes1(kKeyEnter);
  }
  if (key == SDLK_ESCAPE) return Bytes1(kKeyEsc);
  if (key == SDLK_BACKSPACE) return Bytes1(kKeyBackspace);
  if (key == SDLK_TAB) return shift ? Extended(15) : Bytes1(kKeyTab);
  if (const uint8_t scan = NavigationScan(key, numLock); scan != 0) return Extended(scan);
  if (alt) {
    const bool letterOrDigit = (key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9);
    if (letterOrDigit) return Extended(AltScanCode(static_cast<char>(key)));
    // Other combinations of Alt mean nothing to the program, and their text must not leak.
    KeyAction swallow;
    swallow.kind = KeyAction::kBytes;
    return swallow;
  }
  if (ctrl && key >= SDLK_a && key <= SDLK_z) {
    return Bytes1(static_cast<uint8_t>(key - SDLK_a + 1));
  }
  return KeyAction{};
}

void QueueTerminalInput(std::string& pending) {
  // Where the last character that is whole ends: a UTF-8 lead byte near the end whose
  // continuation bytes have not all arrived holds back the rest.
  std::size_t whole = pending.size();
  for (std::size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
    const auto byte = static_cast<uint8_t>(pending[pending.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) whole = pending.size() - back;
    break;
  }
  std::string text;
  for (std::size_t i = 0; i < whole; ++i) {
    const char c = pending[i];
    if (c == '\r') continue;
    if (c != '\n') {
      text += c;
      continue;
    }
    PushTypedText(text);
    text.clear();
    PushKey(static_cast<uint8_t>(kKeyEnter));
  }
  PushTypedText(text);
  pending.erase(0, whole);
}
