#include "platform/web/web_keys.h"

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace {

// Scan code of Shift+Tab, which the PC keyboard gives as an extended key.
constexpr uint8_t kScanShiftTab = 15;

struct NamedKey {
  const char* key;
  uint8_t scan;
};

// The keys that give an extended code, by their KeyboardEvent.key. The keypad gives the
// same names without Num Lock and its digits with it, as the PC's keypad did.
constexpr NamedKey kExtendedKeys[] = {
    {"ArrowUp", kScanUp},     {"ArrowDown", kScanDown},
    {"ArrowLeft", kScanLeft}, {"ArrowRight", kScanRight},
    {"Home", kScanHome},      {"End", kScanEnd},
    {"PageUp", kScanPgUp},    {"PageDown", kScanPgDn},
    {"Insert", kScanIns},     {"Delete", kScanDel},
    {"F1", kScanF1},          {"F2", kScanF2},
    {"F3", kScanF3},          {"F4", kScanF4},
    {"F5", kScanF5},          {"F6", kScanF6},
    {"F7", kScanF7},          {"F8", kScanF8},
    {"F9", kScanF9},          {"F10", kScanF10},
};

struct SingleKey {
  const char* key;
  char byte;
};

constexpr SingleKey kSingleKeys[] = {
    {"Enter", kKeyEnter},
    {"Escape", kKeyEsc},
    {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},
};

WebKeyAction Bytes(std::string bytes) {
  return {WebKeyAction::kBytes, std::move(bytes)};
}

WebKeyAction Extended(uint8_t scan) {
  return Bytes(std::string{'\0', static_cast<char>(scan)});
}

// The letter or digit of a physical key ("KeyX" gives 'x', "Digit5" gives '5'); 0 for
// any other key. Alt combinations go by the physical key: with Alt, some systems type
// another character (Option on a Mac).
char LetterOrDigitOfCode(const std::string& code) {
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
    return code[5];
  return 0;
}

// Whether the text is exactly one Unicode character (a key that types something).
bool OneCharacter(const std::string& text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text.size() == length;
}

}  // namespace

WebKeyAction TranslateWebKey(const std::string& key, const std::string& code, unsigned flags) {
  // AltGr types characters such as '@' and '#' on Italian keyboards: it is not Alt. Browsers
  // report it as AltGraph, or (Windows) as Ctrl with Alt; a right Alt held alone counts as
  // AltGr too, as in the window.
  const bool altGraph = (flags & kWebAltGraph) != 0;
  const bool alt = (flags & kWebAlt) != 0 && !altGraph && (flags & kWebLeftAlt) != 0;
  const bool rightAlt = (flags & kWebAlt) != 0 && !alt;
  const bool ctrl = (flags & kWebCtrl) != 0 && !altGraph && !alt && !rightAlt;
  const bool shift = (flags & kWebShift) != 0;

  if (key == "F12") return {shift ? WebKeyAction::kRecord : WebKeyAction::kScreenshot, ""};
  if (key == "F11" && shift) return {WebKeyAction::kFigure, ""};
  if (key == "Enter" && alt) return {WebKeyAction::kToggleFullscreen, ""};
  if (key == "Tab" && shift) return Extended(kScanShiftTab);
  for (const SingleKey& single : kSingleKeys) {
    if (key == single.key) return Bytes(std::string(1, single.byte));
  }
  for (const NamedKey& named : kExtendedKeys) {
    if (key == named.key) return Extended(named.scan);
  }
  if (alt) {
    const char letter = LetterOrDigitOfCode(code);
    if (letter != 0) return Extended(AltScanCode(letter));
    // Other combinations of the left Alt mean nothing to the program, and their text must
    // not leak.
    return {WebKeyAction::kSwallow, ""};
  }
  if (ctrl) {
    char letter = LetterOrDigitOfCode(code);
    if (letter == 0 && key.size() == 1) letter = key[0];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter >= 'a' && letter <= 'z')
      return Bytes(std::string(1, static_cast<char>(letter - 'a' + 1)));
    return {WebKeyAction::kNone, ""};
  }
  // Named keys (Shift, Dead, CapsLock, F11, ...) type nothing.
  if (OneCharacter(key)) return {WebKeyAction::kText, key};
  return {WebKeyAction::kNone, ""};
}

std::optional<WebKeyEvent> WebKeyEventFor(const std::string& bytes) {
  if (bytes.size() == 2 && bytes[0] == '\0') {
    const auto scan = static_cast<uint8_t>(bytes[1]);
    if (scan == kScanShiftTab) return WebKeyEvent{"Tab", "Tab", kWebShift};
    for (const NamedKey& named : kExtendedKeys) {
      if (scan == named.scan) return WebKeyEvent{named.key, named.key, 0};
    }
    for (const char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
      if (AltScanCode(c) != scan) continue;
      const bool digit = c >= '0' && c <= '9';
      std::string code =
          digit ? std::string("Digit") + c : std::string("Key") + static_cast<char>(c - 'a' + 'A');
      return WebKeyEvent{std::string(1, c), code, kWebAlt | kWebLeftAlt};
    }
    return std::nullopt;
  }
  if (bytes.size() != 1) return std::nullopt;
  const char byte = bytes[0];
  for (const SingleKey& single : kSingleKeys) {
    if (byte == single.byte) return WebKeyEvent{single.key, single.key, 0};
  }
  if (byte >= 1 && byte <= 26) {
    const char letter = static_cast<char>('a' + byte - 1);
    return WebKeyEvent{std::string(1, letter),
                       std::string("Key") + static_cast<char>(letter - 'a' + 'A'), kWebCtrl};
  }
  if (byte == '\0') return std::nullopt;
  // Any other character is typed: the key gives its text.
  const std::string text = Cp437ToUtf8(bytes);
  if (Utf8ToCp437Keys(text) != bytes) return std::nullopt;
  return WebKeyEvent{text, "", 0};
}
