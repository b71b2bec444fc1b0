// Code page 437 to and from UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Cp437Test, EveryByteSurvivesTheRoundTrip) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    // Built with an explicit length, so code 0 gives a one-byte string instead of an empty one.
    std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << "code " << code;
    // insert().second turns false on a repeated code point; two codes sharing one could not both
    // convert back.
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<uint8_t>(code))).second)
        << "two codes share U+" << std::hex << static_cast<uint32_t>(Cp437ToUnicode(code));
  }
}

TEST(Cp437Test, GlyphsOfTheProgramsTexts) {
  struct Case {
    int code;
    char32_t unicode;
    const char* utf8;
  };
  const Case cases[] = {
      {0x01, 0x263A, "☺"},      {0x03, 0x2665, "♥"}, {0x10, 0x25BA, "►"}, {0x1F, 0x25BC, "▼"},
      {0x7F, 0x2302, "⌂"},      {0x82, 0x00E9, "é"}, {0x85, 0x00E0, "à"}, {0x8A, 0x00E8, "è"},
      {0x95, 0x00F2, "ò"},      {0x97, 0x00F9, "ù"}, {0x9F, 0x0192, "ƒ"}, {0xB0, 0x2591, "░"},
      {0xC4, 0x2500, "─"},      {0xDB, 0x2588, "█"}, {0xE0, 0x03B1, "α"}, {0xE1, 0x00DF, "ß"},
      {0xE5, 0x03C3, "σ"},      {0xE9, 0x0398, "Θ"}, {0xF8, 0x00B0, "°"}, {0xFD, 0x00B2, "²"},
      {0xFF, 0x00A0, "\u00a0"},
  };
  // The expected values are written out because two swapped table entries would still survive the
  // round trip above.
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.code)), c.unicode) << "code " << c.code;
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8) << "code " << c.code;
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
  }
  EXPECT_EQ(Cp437ToUtf8("\x9f(t)=\xe0sen(wt+f)+\xe1"), "ƒ(t)=αsen(wt+f)+ß");
}

TEST(Cp437Test, TextFromOutsideTheCodePage) {
  // A missing character stands as "?" in text, but is dropped from typed keys; a
  // broken UTF-8 byte costs only itself.
  EXPECT_EQ(Utf8ToCp437("5 €"), "5 ?");
  // The euro sign's three UTF-8 bytes count as one character and vanish together, leaving the
  // space.
  EXPECT_EQ(Utf8ToCp437Keys("5 €"), "5 ");
  // The literal is split because b is a hex digit and would otherwise extend the \xff escape.
  EXPECT_EQ(Utf8ToCp437("a\xff"
                        "b"),
            "a?b");
  // 0xC3 opens a two-byte sequence that the end of the text cuts short.
  EXPECT_EQ(Utf8ToCp437("a\xc3"), "a?");
  // This mapping is one-way: 0xE1 converts back to ß, as the table above shows.
  EXPECT_EQ(Utf8ToCp437("β μ"), "\xe1 \xe6") << "Greek letters typed for their look-alikes";
  EXPECT_EQ(Utf8ToCp437("\t\r\n"), "\t\r\n") << "ASCII controls stay controls";
}

TEST(Cp437Test, FirstCharacterTheCodePageLacks) {
  struct Case {
    const char* utf8;
    const char* missing;
  };
  const Case cases[] = {
      {"Generalità, perché, più", ""},  // Italian
      {"Ω = 2π, 30°, t²", ""},          // the formulas' signs
      {"β μ", ""},                      // look-alikes the code page shows them by
      {"Naïve € and ł", "€"},           // the first one missing
      {"Zażółć", "ż"},                  // Polish
      {"ok\xff", "\xff"},               // a byte that starts no UTF-8 sequence
      {"", ""},                         // nothing
  };
  for (const Case& c : cases) EXPECT_EQ(FirstCharacterNotInCp437(c.utf8), c.missing) << c.utf8;
}

}  // namespace
