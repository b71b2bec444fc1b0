// The message written instead of the axodes after the animation of a pure translation.
#include <gtest/gtest.h>

#include <string>

#include "app/session_loop.h"

namespace {

// Each line is centred at x = 220: its blank padding decides where the ink falls, so the
// width of every line counts as much as its words. The accented letters are code page 437.
TEST(TranslationMessage, FourLinesPaddedToTheirWidthsInCodePage437) {
  struct Line {
    std::string text;
    std::size_t width;
  };
  const Line expected[4] = {
      {"Il moto \x8A una traslazione, l'asse di istantanea rotazione non \x8A", 63},
      {"definito. Non ha senso visualizzare tutte le varie entit\x85 che", 64},
      {"sono ad esso correlate, come le superfici rigate e le polari :", 63},
      {"sarebbero mostrati soltanto i sistemi di riferimento.", 64},
  };
  const char* const* lines = TranslationMessageLines();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string line = lines[i];
    ASSERT_EQ(line.size(), expected[i].width);
    EXPECT_EQ(line.substr(0, expected[i].text.size()), expected[i].text);
    EXPECT_EQ(line.find_first_not_of(' ', expected[i].text.size()), std::string::npos);
  }
}

}  // namespace
