// Keys of the web page as the program reads them: the same PC codes as the window, AltGr
// and the right Alt typing their characters, and the key events that a key script's keys
// are played as in the browser.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"

namespace {

// Checks the translation of browser key events into the program's key input, in both directions. A
// table feeds key, code and modifier flags to TranslateWebKey and compares the kind of action and
// its bytes. The round trip starts from the bytes instead: WebKeyEventFor makes an event,
// TranslateWebKey turns it back, and the result must equal the start. A last test lists byte
// strings for which no event may exist.
struct WebKeyCase {
  const char* name;
  const char* key;
  const char* code;
  unsigned flags;
  WebKeyAction::Kind kind;
  // A std::string rather than a char pointer, because extended keys begin with a zero byte. It
  // holds UTF-8 for kText and PC key codes for kBytes, and is empty for the other kinds.
  std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WebKeyCase; failures then show the case's name instead of a dump of the struct.
void PrintTo(const WebKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class WebKeyTest : public ::testing::TestWithParam<WebKeyCase> {};

constexpr auto B = WebKeyAction::kBytes;
constexpr auto T = WebKeyAction::kText;
constexpr auto N = WebKeyAction::kNone;
constexpr auto S = WebKeyAction::kSwallow;
// The left Alt sets both flags. kWebAlt by itself stands for the right Alt, which types its
// character: x with kLeftAlt gives Ext(45), but with kWebAlt alone the text "x".
constexpr unsigned kLeftAlt = kWebAlt | kWebLeftAlt;

// The two codes of an extended key, zero and then the scan code: Ext(72) is the bytes 0, 72. The
// cast lets codes above 127, such as 129 for Alt-0, into the braced list of chars.
std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

}  // namespace

TEST_P(WebKeyTest, TranslatesAsThePcKeyboardAndTheWindowDo) {
  const WebKeyCase& c = GetParam();
  const WebKeyAction got = TranslateWebKey(c.key, c.code, c.flags);
  EXPECT_EQ(got.kind, c.kind);
  EXPECT_EQ(got.bytes, c.bytes);
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyTest,
    ::testing::Values(
        WebKeyCase{"Enter", "Enter", "Enter", 0, B, "\r"},
        WebKeyCase{"KeypadEnter", "Enter", "NumpadEnter", 0, B, "\r"},
        WebKeyCase{"Esc", "Escape", "Escape", 0, B, "\x1b"},
        WebKeyCase{"Backspace", "Backspace", "Backspace", 0, B, "\b"},
        WebKeyCase{"Tab", "Tab", "Tab", 0, B, "\t"},
        WebKeyCase{"ShiftTab", "Tab", "Tab", kWebShift, B, Ext(15)},
        WebKeyCase{"Up", "ArrowUp", "ArrowUp", 0, B, Ext(72)},
        WebKeyCase{"ShiftUpIsStillUp", "ArrowUp", "ArrowUp", kWebShift, B, Ext(72)},
        WebKeyCase{"KeypadWithoutNumLock", "PageDown", "Numpad3", 0, B, Ext(81)},
        WebKeyCase{"KeypadDigitWithNumLock", "3", "Numpad3", 0, T, "3"},
        WebKeyCase{"Del", "Delete", "Delete", 0, B, Ext(83)},
        WebKeyCase{"F1", "F1", "F1", 0, B, Ext(59)}, WebKeyCase{"F10", "F10", "F10", 0, B, Ext(68)},
        WebKeyCase{"F11IsTheBrowsers", "F11", "F11", 0, N, ""},
        WebKeyCase{"F12SavesAPicture", "F12", "F12", 0, WebKeyAction::kScreenshot, ""},
        WebKeyCase{"ShiftF12Records", "F12", "F12", kWebShift, WebKeyAction::kRecord, ""},
        WebKeyCase{"ShiftF11SavesAFigure", "F11", "F11", kWebShift, WebKeyAction::kFigure, ""},
        WebKeyCase{"AltEnterIsFullScreen", "Enter", "Enter", kLeftAlt,
                   WebKeyAction::kToggleFullscreen, ""},
        WebKeyCase{"AltX", "x", "KeyX", kLeftAlt, B, Ext(45)},
        WebKeyCase{"AltXByThePhysicalKey", "\xe2\x89\x88", "KeyX", kLeftAlt, B, Ext(45)},
        WebKeyCase{"AltShiftX", "X", "KeyX", kLeftAlt | kWebShift, B, Ext(45)},
        WebKeyCase{"Alt1", "1", "Digit1", kLeftAlt, B, Ext(120)},
        WebKeyCase{"Alt0", "0", "Digit0", kLeftAlt, B, Ext(129)},
        WebKeyCase{"LeftAltPunctuationLeaksNothing", "-", "Minus", kLeftAlt, S, ""},
        WebKeyCase{"AltGraphTypesTheHash", "#", "Quote", kWebAltGraph, T, "#"},
        WebKeyCase{"WindowsAltGrIsCtrlAltWithAltGraph", "@", "Semicolon",
                   kWebCtrl | kWebAlt | kWebAltGraph, T, "@"},
        WebKeyCase{"RightAltAloneTypesTheAt", "@", "Semicolon", kWebAlt, T, "@"},
        WebKeyCase{"RightAltLetterIsNotAltX", "x", "KeyX", kWebAlt, T, "x"},
        WebKeyCase{"AltGraphEnterIsEnter", "Enter", "Enter", kWebAltGraph | kWebAlt, B, "\r"},
        WebKeyCase{"CtrlA", "a", "KeyA", kWebCtrl, B, "\x01"},
        WebKeyCase{"CtrlShiftZ", "Z", "KeyZ", kWebCtrl | kWebShift, B, "\x1a"},
        WebKeyCase{"CtrlDigitIsNothing", "5", "Digit5", kWebCtrl, N, ""},
        WebKeyCase{"TypedLetter", "q", "KeyQ", 0, T, "q"},
        WebKeyCase{"ShiftedLetter", "Q", "KeyQ", kWebShift, T, "Q"},
        WebKeyCase{"Space", " ", "Space", 0, T, " "},
        WebKeyCase{"TypedAccent", "\xc3\xa0", "Quote", 0, T, "\xc3\xa0"},
        WebKeyCase{"DeadKeyTypesNothing", "Dead", "BracketLeft", 0, N, ""},
        WebKeyCase{"ShiftAloneTypesNothing", "Shift", "ShiftLeft", kWebShift, N, ""},
        WebKeyCase{"UnidentifiedTypesNothing", "Unidentified", "", 0, N, ""}),
    [](const ::testing::TestParamInfo<WebKeyCase>& info) { return std::string(info.param.name); });

// Every key a key script names, and every character it can type, is played in the browser
// as a key event; the page's translation of that event must give back exactly the script's
// bytes, or the browser run and the headless run of one script would differ.
TEST(WebKeyEventTest, EveryScriptKeyRoundTripsThroughItsEvent) {
  std::vector<std::string> keys;
  for (const char* name : {"enter", "esc", "backspace", "tab", "space", "up", "down", "left",
                           "right", "home", "end", "pgup", "pgdn", "ins", "del"}) {
    keys.push_back(*KeyCodesForName(name));
  }
  for (int f = 1; f <= 10; ++f) keys.push_back(*KeyCodesForName("F" + std::to_string(f)));
  for (const char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
    keys.push_back(*KeyCodesForName(std::string("Alt-") + c));
  }
  // Shift-Tab, added by its codes because the list of names above does not include it.
  keys.push_back(std::string{'\0', 15});
  // The control codes of Ctrl-A to Ctrl-Z. Codes 8, 9 and 13 repeat backspace, tab and enter from
  // above, which does no harm: the same bytes must come back.
  for (int byte = 1; byte <= 26; ++byte) keys.push_back(std::string(1, static_cast<char>(byte)));
  for (int byte = 32; byte <= 255; ++byte) {
    const std::string text = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    // Keeps just the characters whose UTF-8 form converts back to a single key byte; the others
    // could not be compared byte for byte.
    if (Utf8ToCp437Keys(text).size() == 1) keys.push_back(std::string(1, static_cast<char>(byte)));
  }
  // Guards against a filter that drops too much: 88 keys are added before the characters, so at
  // least 163 of the 224 character codes must have passed.
  ASSERT_GT(keys.size(), 250u);
  for (const std::string& bytes : keys) {
    const std::optional<WebKeyEvent> event = WebKeyEventFor(bytes);
    // The last byte identifies the key in the message, since the first one of an extended key is
    // zero.
    ASSERT_TRUE(event.has_value()) << "no key event for byte " << int(uint8_t(bytes.back()));
    const WebKeyAction action = TranslateWebKey(event->key, event->code, event->flags);
    // Text actions carry UTF-8 and need converting before the comparison: an accented a comes as
    // C3 A0 and must end as the single byte 85 hex. Byte actions are already PC codes.
    const std::string got =
        action.kind == WebKeyAction::kText ? Utf8ToCp437Keys(action.bytes) : action.bytes;
    EXPECT_TRUE(action.kind == WebKeyAction::kBytes || action.kind == WebKeyAction::kText)
        << event->key;
    EXPECT_EQ(got, bytes) << "key \"" << event->key << "\" code \"" << event->code << "\"";
  }
}

TEST(WebKeyEventTest, BytesNoKeyGivesHaveNoEvent) {
  // In order: nothing, a zero without its scan code, a scan code that no key gives, two plain
  // characters at once, and an extended key with a byte too many. Sizes are explicit where a
  // literal would end at the zero.
  for (const std::string& bytes : {std::string(), std::string(1, '\0'), std::string{'\0', 1},
                                   std::string("ab"), std::string{'\0', 72, 0}}) {
    EXPECT_FALSE(WebKeyEventFor(bytes).has_value()) << bytes.size() << " bytes";
  }
}
