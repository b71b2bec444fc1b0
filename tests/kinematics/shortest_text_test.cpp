// The shortest text of a double is the standard library's to_chars text, character for
// character, whichever way it was worked out.
#include "kinematics/shortest_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Ours(double value) {
  char text[kShortestTextRoom];
  return std::string(text, WriteShortest(text, value));
}

std::string Library(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

double FromBits(std::uint64_t bits) {
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ShortestText, NumbersOfEveryShape) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.03, "0.03"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.0 / 3.0, "-0.3333333333333333"},
      // Fixed or scientific, whichever is shorter; fixed on a tie.
      {1e-4, "1e-04"},
      {1e-3, "0.001"},
      {1e5, "1e+05"},
      {1230000, "1230000"},
      {123456, "123456"},
      {1.5e16, "1.5e+16"},
      {2.5e-7, "2.5e-07"},
      {1e-20, "1e-20"},
      {-1e-300, "-1e-300"},
      {123456789012.5, "123456789012.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ours(c.value), c.text);
    EXPECT_EQ(Ours(c.value), Library(c.value));
  }
  EXPECT_EQ(Ours(std::nan("")), Library(std::nan("")));
}

// Where the exact arithmetic is most likely to slip: the bottom and the top of every binade (the
// neighbour below is half as far at the bottom), the ends of the range it covers, and short
// decimals with their two neighbours (the interval's ends, a tie between two candidates).
TEST(ShortestText, TheEdgesOfEveryBinadeAndShortDecimals) {
  int differing = 0;
  const auto check = [&differing](double value) {
    if (Ours(value) != Library(value) && ++differing <= 10) {
      ADD_FAILURE() << Library(value) << " written as " << Ours(value);
    }
  };
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    for (const std::uint64_t fraction :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, (std::uint64_t{1} << 52) - 1,
          (std::uint64_t{1} << 52) - 2, std::uint64_t{1} << 51}) {
      const double value = FromBits(biased << 52 | fraction);
      check(value);
      check(-value);
    }
  }
  for (int exponent = -25; exponent <= 20; ++exponent) {
    for (long digits = 1; digits < 2000000; digits = digits * 7 + 3) {
      const double value = std::stod(std::to_string(digits) + "e" + std::to_string(exponent));
      check(value);
      check(std::nextafter(value, 0.0));
      check(std::nextafter(value, std::numeric_limits<double>::infinity()));
    }
  }
  EXPECT_EQ(differing, 0);
}

// Numbers as a table holds them, a few hundred thousand of every magnitude.
TEST(ShortestText, RandomNumbersOfEveryMagnitude) {
  std::mt19937_64 random(20270104);
  int differing = 0;
  for (int i = 0; i < 400000; ++i) {
    // Any bits but those of a NaN; half of them within 1e-12 to 1e17.
    std::uint64_t bits = random();
    if (i % 2 == 0) {
      const std::uint64_t biased = 1023 - 40 + random() % 97;
      bits = (bits & ((std::uint64_t{1} << 52) - 1)) | biased << 52 | (bits & 1) << 63;
    }
    const double value = FromBits(bits);
    if (std::isnan(value)) continue;
    if (Ours(value) != Library(value) && ++differing <= 10) {
      ADD_FAILURE() << Library(value) << " written as " << Ours(value);
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
