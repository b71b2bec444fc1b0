// Text to number as the console reader and the input boxes convert it, and the number
// fields of the console.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/console.h"
#include "platform/detail/decimal.h"

namespace {

// The browser build reads every number through strtod: for each text, what it reads, how
// far and with which error must be what std::from_chars gives, up to the sign of a NaN.
TEST(DecimalToDoubleTest, StrtodReaderAgreesWithFromChars) {
  // Many of these are texts where plain strtod and from_chars differ: strtod skips a leading
  // blank, takes a plus sign and reads "0x10" as 16, while from_chars refuses the first two and
  // reads only the 0 of the third. Others sit at the limits of a double: 2e-324 is less than half
  // the smallest value and 2.5e-324 just over half.
  const char* texts[] = {"0",
                         "-0",
                         "3.5",
                         "-2",
                         ".5",
                         "5.",
                         "007",
                         "1e3",
                         "2.5E-2",
                         "1E+2",
                         "-.5e1",
                         "1e",
                         "1e+",
                         "1e-",
                         "1.2.3",
                         "12x",
                         "0x10",
                         "0X1p3",
                         "-",
                         ".",
                         "-.",
                         "e5",
                         "",
                         " 1",
                         "+1",
                         "--1",
                         "inf",
                         "-INF",
                         "Infinity",
                         "infinit",
                         "nan",
                         "NaN(123_ab)",
                         "nan(",
                         "nan(x y)",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "0e-400",
                         "0e999",
                         "1e-310",
                         "4.9e-324",
                         "2e-324",
                         "2.5e-324",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308",
                         "0.1000000000000000055511151231257827",
                         "123456789012345678901234567890",
                         "2.2250738585072011e-308",
                         "9007199254740993",
                         "1,5"};
  for (const char* text : texts) {
    const char* last = text + std::char_traits<char>::length(text);
    // from_chars leaves its output alone on an error, so starting both at 42 also checks that the
    // strtod reader does not touch it.
    double expected = 42, actual = 42;
    const auto want = std::from_chars(text, last, expected, std::chars_format::general);
    const auto got = DecimalToDoubleWithStrtod(text, last, actual);
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    // Pointers are compared as counts of characters read: "12x" gives 2, and a text with no number
    // gives 0.
    EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
    // A NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    } else {
      // -0 and 0 compare equal, so only the sign bit tells "-0" from "0".
      EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
      EXPECT_EQ(actual, expected) << '"' << text << '"';
    }
  }
}

TEST(ParseRealTest, AcceptedTexts) {
  struct Case {
    const char* text;
    double value;
  };
  // Leading blanks, tabs and a plus sign are accepted. A number too small for a double, such as
  // 1e-400, counts as 0, while one too large is refused in the next test.
  const Case cases[] = {
      {"3.5", 3.5}, {"-2", -2},       {".5", 0.5},       {"1e3", 1000}, {"  7", 7},
      {"+4", 4},    {"-0.25", -0.25}, {"2.5E-2", 0.025}, {"1E+2", 100}, {"5.", 5},
      {"\t8", 8},   {"0", 0},         {"-.5e1", -5},     {"1e-400", 0}, {"007", 7},
  };
  for (const Case& c : cases) {
    double value = -999;
    EXPECT_TRUE(ParseReal(c.text, value)) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseRealTest, RefusedTextsLeaveTheValue) {
  // Blanks may lead but not follow, so "7 " fails where "  7" passes. The whole text must be a
  // decimal number, which rules out "1e", "inf" and "0x10".
  for (const char* text : {"", "   ", "3,5", "7 ", "1e", "1e+", ".", "-", "+.", "e5", "1.2.3",
                           "12x", "$10", "1e999", "--1", "1 2", "inf", "nan", "0x10"}) {
    double value = 42;
    EXPECT_FALSE(ParseReal(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << '"' << text << '"';
  }
}

TEST(ParseIntegerTest, AcceptedTextsClampedTo16Bits) {
  struct Case {
    const char* text;
    int value;
  };
  // A dollar sign introduces hexadecimal in either letter case. Values out of range stop at the
  // nearest limit and do not wrap: $FFFF is 65535 and gives 32767, not -1. This holds even for
  // digits that exceed 64 bits.
  const Case cases[] = {
      {"-15", -15},
      {"$1F", 31},
      {"$1f", 31},
      {"  12", 12},
      {"+3", 3},
      {"32767", 32767},
      {"-32768", -32768},
      {"70000", 32767},
      {"-70000", -32768},
      {"$FFFF", 32767},
      {"0", 0},
      {"99999999999999999999999", 32767},
      {"-99999999999999999999999", -32768},
  };
  for (const Case& c : cases) {
    int16_t value = -1;
    EXPECT_TRUE(ParseInteger(c.text, value)) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseIntegerTest, RefusedTexts) {
  // A minus sign and the dollar prefix are each accepted alone, but "-$1F" is refused.
  for (const char* text : {"", "  ", "12x", "1.5", "1e3", "$", "$G", "-", "-$1F", "3 ", "3,0"}) {
    int16_t value = 5;
    EXPECT_FALSE(ParseInteger(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 5) << '"' << text << '"';
  }
}

TEST(NumberFieldTest, FixedPointAsTheVertexListShowsIt) {
  EXPECT_EQ(
      "(" + FixedField(0.4, 3, 0) + "," + FixedField(1.6, 3, 0) + "," + FixedField(-2, 3, 0) + ")",
      "(  0,  2, -2)");
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, where rounding to even would
  // give 2 and -2. The width is a minimum: 1234.5 in a field of 3 still shows all four digits.
  const Case cases[] = {
      {-0.4, 3, 0, "  0"},  // no "-0"
      {2.5, 4, 0, "   3"},    {-2.5, 4, 0, "  -3"},    {3.14159, 0, 2, "3.14"},
      {1234.5, 3, 0, "1235"}, {0.125, 6, 2, "  0.13"}, {-1.0, 6, 1, "  -1.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedField(c.value, c.width, c.decimals), c.text) << c.value;
  }
  EXPECT_EQ(IntField(7, 4), "   7");
  // Six characters in a field of 3 are written in full, never cut.
  EXPECT_EQ(IntField(-12345, 3), "-12345");
  EXPECT_EQ(IntField(42), "42");
}

TEST(NumberFieldTest, ScientificForm) {
  // The first column is kept for the sign, blank when the number is not negative, so both signs
  // line up.
  EXPECT_EQ(ScientificField(1.0), " 1.0000000000E+00");
  EXPECT_EQ(ScientificField(-12345.678), "-1.2345678000E+04");
  EXPECT_EQ(ScientificField(0.0), " 0.0000000000E+00");
  // The width sets the number of decimals: sign column, digit, point and "E-07" take 7 of the 10
  // characters, leaving 3.
  EXPECT_EQ(ScientificField(2.5e-7, 10), " 2.500E-07");
  // A three-digit exponent keeps those 3 decimals and makes the text 11 characters long, one over
  // the width.
  EXPECT_EQ(ScientificField(1e100, 10), " 1.000E+100");
}

}  // namespace
