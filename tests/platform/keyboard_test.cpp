// Keys as the program reads them: PC scan codes after a 0, typed text in code page 437.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

// Checks the key queue and the tables that feed it. Key names, extended keys and typed UTF-8 text
// are turned into the bytes that ReadKey hands out one at a time, an extended key taking two
// reads: a 0 and then its scan code.
class KeyboardTest : public FreshProgram {
 protected:
  KeyboardTest() : FreshProgram(Graphics::kOff) {}
};

// Builds the string byte by byte so that a leading 0 is kept; a plain literal starting with a zero
// byte would come out empty.
std::string Bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

TEST_F(KeyboardTest, NamedKeysGiveTheirPcCodes) {
  struct Case {
    const char* name;
    std::string codes;
  };
  const Case cases[] = {
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Backspace", "\b"},
      {"Tab", "\t"},
      {"Space", " "},
      {"Up", Bytes({0, 72})},
      {"Down", Bytes({0, 80})},
      {"Left", Bytes({0, 75})},
      {"Right", Bytes({0, 77})},
      {"Home", Bytes({0, 71})},
      {"End", Bytes({0, 79})},
      {"PgUp", Bytes({0, 73})},
      {"PgDn", Bytes({0, 81})},
      {"Ins", Bytes({0, 82})},
      {"Del", Bytes({0, 83})},
      {"F1", Bytes({0, 59})},
      {"F10", Bytes({0, 68})},
      {"Alt-X", Bytes({0, 45})},
      {"Alt-A", Bytes({0, 30})},
      {"Alt-q", Bytes({0, 16})},
      {"Alt-M", Bytes({0, 50})},
      {"a", "a"},
      {"S", "S"},
      {"è", "\x8a"},
      {"#", "#"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> codes = KeyCodesForName(c.name);
    ASSERT_TRUE(codes.has_value()) << c.name;
    EXPECT_EQ(*codes, c.codes) << c.name;
  }
  // Function keys stop at F10, a single character must exist in code page 437, which has no euro
  // sign, and "ab" is neither a name nor one character.
  for (const char* bad : {"", "F11", "F0", "Alt-", "Alt-?", "Shift", "ab", "€"}) {
    EXPECT_FALSE(KeyCodesForName(bad).has_value()) << bad;
  }
}

TEST_F(KeyboardTest, ExtendedKeyReadsAsZeroThenScanCode) {
  PushExtendedKey(kScanUp);
  PushKey('x');
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed()) << "KeyPressed must not consume the key";
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(KeyboardTest, TypedUtf8ArrivesAsCodePage437) {
  // An Italian keyboard types the accented vowels directly; a character that code
  // page 437 lacks is dropped instead of arriving as garbage bytes.
  PushTypedText("è à ù ò é ° ²€!");
  std::string got;
  while (KeysWaiting() > 0) got += ReadKey();
  EXPECT_EQ(got, "\x8a \x85 \x97 \x95 \x82 \xf8 \xfd!");
}

TEST_F(KeyboardTest, AltScanCodesFollowTheKeyboardRows) {
  EXPECT_EQ(AltScanCode('x'), kScanAltX);
  EXPECT_EQ(AltScanCode('X'), kScanAltX);
  // Codes count along a row: Q is 16, so P, the tenth letter, is 25; A is 30, so L, the ninth, is
  // 38. The digits run from 120 for 1 to 129 for 0.
  EXPECT_EQ(AltScanCode('p'), 25);
  EXPECT_EQ(AltScanCode('l'), 38);
  EXPECT_EQ(AltScanCode('1'), 120);
  EXPECT_EQ(AltScanCode('0'), 129);
  // Zero means that the character has no Alt code.
  EXPECT_EQ(AltScanCode('-'), 0);
}

}  // namespace
