// Keys of the window as the program reads them: PC scan codes after a 0, control
// characters, and which keys leave their character to the typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/key_map.h"

namespace {

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  uint16_t mods;
  KeyAction::Kind kind;
  std::vector<uint8_t> bytes;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<uint8_t> BytesOf(const KeyAction& action) {
  return std::vector<uint8_t>(action.bytes, action.bytes + action.count);
}

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

constexpr auto B = KeyAction::kBytes;
constexpr auto T = KeyAction::kNone;  // left to the typed text

}  // namespace

TEST_P(KeyMapTest, TranslatesAsAPcKeyboardDoes) {
  const KeyCase& c = GetParam();
  const KeyAction got = TranslateKey(c.key, c.mods);
  EXPECT_EQ(got.kind, c.kind);
  EXPECT_EQ(BytesOf(got), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, B, {13}},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, B, {13}},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, B, {27}},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, B, {8}},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, B, {9}},
        KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, B, {0, 15}},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, B, {0, 72}},
        KeyCase{"Down", SDLK_DOWN, KMOD_NONE, B, {0, 80}},
        KeyCase{"Left", SDLK_LEFT, KMOD_NONE, B, {0, 75}},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, B, {0, 77}},
        KeyCase{"Home", SDLK_HOME, KMOD_NONE, B, {0, 71}},
        KeyCase{"End", SDLK_END, KMOD_NONE, B, {0, 79}},
        KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, B, {0, 73}},
        KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, B, {0, 81}},
        KeyCase{"Ins", SDLK_INSERT, KMOD_NONE, B, {0, 82}},
        KeyCase{"Del", SDLK_DELETE, KMOD_NONE, B, {0, 83}},
        KeyCase{"ShiftUpIsStillUp", SDLK_UP, KMOD_RSHIFT, B, {0, 72}},
        KeyCase{"F1", SDLK_F1, KMOD_NONE, B, {0, 59}},
        KeyCase{"F5", SDLK_F5, KMOD_NONE, B, {0, 63}},
        KeyCase{"F10", SDLK_F10, KMOD_NONE, B, {0, 68}},
        KeyCase{"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, B, {0, 72}},
        KeyCase{"KeypadPgDnWithoutNumLock", SDLK_KP_3, KMOD_NONE, B, {0, 81}},
        KeyCase{"KeypadDelWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, B, {0, 83}},
        KeyCase{"KeypadDigitWithNumLockIsText", SDLK_KP_8, KMOD_NUM, T, {}},
        KeyCase{"LetterIsText", SDLK_a, KMOD_NONE, T, {}},
        KeyCase{"ShiftedLetterIsText", SDLK_s, KMOD_LSHIFT, T, {}},
        KeyCase{"DigitIsText", SDLK_7, KMOD_NONE, T, {}},
        KeyCase{"SpaceIsText", SDLK_SPACE, KMOD_NONE, T, {}},
        KeyCase{"AccentedKeyIsText", static_cast<SDL_Keycode>(0xE8), KMOD_NONE, T, {}},
        KeyCase{"ModifierAloneIsNothing", SDLK_LSHIFT, KMOD_LSHIFT, T, {}},
        KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, B, {1}}, KeyCase{"CtrlZ", SDLK_z, KMOD_RCTRL, B, {26}},
        KeyCase{"AltX", SDLK_x, KMOD_LALT, B, {0, 45}},
        KeyCase{"ShiftAltX", SDLK_x, KMOD_LALT | KMOD_LSHIFT, B, {0, 45}},
        KeyCase{"LeftAltWithRightAltIsStillAltX", SDLK_x, KMOD_LALT | KMOD_RALT, B, {0, 45}},
        // AltGr types '@' or '[' on Italian and German keyboards, and "»" or "€" on the
        // letters x and e: not Alt, whichever way the system reports it.
        KeyCase{"AltGrIsText", SDLK_q, KMOD_RALT | KMOD_MODE, T, {}},
        // X11 reports the Italian AltGr as right Alt alone, Windows as right Alt with Ctrl.
        KeyCase{"RightAltXIsText", SDLK_x, KMOD_RALT, T, {}},
        KeyCase{"RightAltShiftXIsText", SDLK_x, KMOD_RALT | KMOD_LSHIFT, T, {}},
        KeyCase{"RightAltEIsText", SDLK_e, KMOD_RALT, T, {}},
        KeyCase{"RightAltDigitIsText", SDLK_5, KMOD_RALT, T, {}},
        KeyCase{"CtrlRightAltXIsText", SDLK_x, KMOD_RALT | KMOD_LCTRL, T, {}},
        KeyCase{"ModeXIsText", SDLK_x, KMOD_MODE, T, {}},
        KeyCase{"RightAltAGraveTypesHash", static_cast<SDL_Keycode>(0xE0), KMOD_RALT, T, {}},
        KeyCase{"CtrlRightAltOGraveTypesAt",
                static_cast<SDL_Keycode>(0xF2),
                KMOD_RALT | KMOD_LCTRL,
                T,
                {}},
        KeyCase{"RightAltPlusTypesBracket", SDLK_PLUS, KMOD_RALT, T, {}},
        KeyCase{"RightAltEnterIsEnter", SDLK_RETURN, KMOD_RALT, B, {13}},
        KeyCase{"LeftAltAGraveIsNothing", static_cast<SDL_Keycode>(0xE0), KMOD_LALT, B, {}},
        // Alt with a key that means nothing to the program queues nothing and keeps its
        // text out of the queue.
        KeyCase{"AltComma", SDLK_COMMA, KMOD_LALT, B, {}},
        KeyCase{
            "AltEnterTogglesFullscreen", SDLK_RETURN, KMOD_LALT, KeyAction::kToggleFullscreen, {}},
        KeyCase{"F12TakesAScreenshot", SDLK_F12, KMOD_NONE, KeyAction::kScreenshot, {}},
        KeyCase{"ShiftF12Records", SDLK_F12, KMOD_LSHIFT, KeyAction::kRecord, {}},
        KeyCase{"RightShiftF12Records", SDLK_F12, KMOD_RSHIFT, KeyAction::kRecord, {}},
        KeyCase{"ShiftF11SavesAFigure", SDLK_F11, KMOD_LSHIFT, KeyAction::kFigure, {}},
        KeyCase{"F11AloneIsNothing", SDLK_F11, KMOD_NONE, T, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Alt with every letter and digit gives 0 and the key's PC scan code.
TEST(KeyMapAltTest, GivesThePcScanCodeOfEveryLetterAndDigit) {
  struct AltCase {
    char key;
    uint8_t scan;
  };
  const AltCase table[] = {
      {'q', 16},  {'w', 17},  {'e', 18},  {'r', 19},  {'t', 20},  {'y', 21},
      {'u', 22},  {'i', 23},  {'o', 24},  {'p', 25},  {'a', 30},  {'s', 31},
      {'d', 32},  {'f', 33},  {'g', 34},  {'h', 35},  {'j', 36},  {'k', 37},
      {'l', 38},  {'z', 44},  {'x', 45},  {'c', 46},  {'v', 47},  {'b', 48},
      {'n', 49},  {'m', 50},  {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123},
      {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129},
  };
  for (const AltCase& c : table) {
    const KeyAction got = TranslateKey(static_cast<SDL_Keycode>(c.key), KMOD_LALT);
    EXPECT_EQ(got.kind, KeyAction::kBytes) << c.key;
    EXPECT_EQ(BytesOf(got), (std::vector<uint8_t>{0, c.scan})) << "Alt-" << c.key;
  }
}

// Text read from a terminal when there is no window: characters as typed text, a line end as
// Enter, and a character whose bytes come in two reads is held back until it is whole.
TEST(TerminalInputTest, TurnsTerminalTextIntoKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<uint8_t> keys;
    std::string left;
  };
  const Case cases[] = {
      {"a line", {"C:\\KINELAB\n"}, {'C', ':', '\\', 'K', 'I', 'N', 'E', 'L', 'A', 'B', 13}, ""},
      {"carriage return dropped", {"ab\r\n"}, {'a', 'b', 13}, ""},
      {"two lines in one read", {"1\n2\n"}, {'1', 13, '2', 13}, ""},
      {"no line end yet", {"ab"}, {'a', 'b'}, ""},
      {"accented letter", {"perch\xC3\xA8\n"}, {'p', 'e', 'r', 'c', 'h', 0x8A, 13}, ""},
      {"split accented letter", {"\xC3", "\xA8"}, {0x8A}, ""},
      {"unfinished three-byte character", {"x\xE2\x82"}, {'x'}, "\xE2\x82"},
      {"an empty line is Enter", {"\n"}, {13}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearKeys();
    std::string pending;
    for (const std::string& read : c.reads) {
      pending += read;
      QueueTerminalInput(pending);
    }
    std::vector<uint8_t> keys;
    for (uint8_t code = 0; TakeKey(code);) keys.push_back(code);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(pending, c.left);
  }
  ClearKeys();
}
