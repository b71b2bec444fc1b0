// Text to number and number to text, shared by the console and the graphics input boxes.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PadLeft(const std::string& text, int width) {
  if (width <= 0 || static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

bool ParseReal(const std::string& text, double& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t mantissa = i;
  int intDigits = 0, fracDigits = 0;
  // Decimal position of the first significant digit, to tell underflow from overflow.
  long firstSignificant = 0;
  bool seenSignificant = false;
  while (i < text.size() && IsDigit(text[i])) {
    if (!seenSignificant && text[i] != '0') {
      seenSignificant = true;
      firstSignificant = 0;
    }
    if (seenSignificant) ++firstSignificant;
    ++intDigits;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      if (!seenSignificant) {
        --firstSignificant;
        if (text[i] != '0') seenSignificant = true;
      }
      ++fracDigits;
      ++i;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    if (i >= text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  double result = 0;
  const char* first = text.data() + mantissa;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, result, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large to hold is not a number we can use.
    if (!seenSignificant || firstSignificant + exponent < 0) {
      result = 0;
    } else {
      return false;
    }
  } else if (ec != std::errc() || ptr != last) {
    return false;
  }
  if (!std::isfinite(result)) return false;
  value = negative ? -result : result;
  return true;
}

bool ParseInteger(const std::string& text, int16_t& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i >= text.size()) return false;
  long long magnitude = 0;
  constexpr long long kCap = 1LL << 40;  // far beyond 16 bits; stops growth without overflow
  bool negative = false;
  if (text[i] == '$') {
    ++i;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
      int digit = HexDigit(text[i]);
      if (digit < 0) return false;
      if (magnitude < kCap) magnitude = magnitude * 16 + digit;
    }
  } else {
    if (text[i] == '+' || text[i] == '-') {
      negative = text[i] == '-';
      ++i;
    }
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return false;
      if (magnitude < kCap) magnitude = magnitude * 10 + (text[i] - '0');
    }
  }
  long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 32767) signedValue = 32767;
  if (signedValue < -32768) signedValue = -32768;
  value = static_cast<int16_t>(signedValue);
  return true;
}

std::string IntField(long value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string FixedField(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value))
    return PadLeft(std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
  // Halves round away from zero, as people round by hand (printf would round 2.5 to 2).
  double scale = std::pow(10.0, decimals);
  double rounded = value;
  if (std::fabs(value * scale) < 1e15) rounded = std::round(value * scale) / scale;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text = buffer;
  // No "-0" for a value that rounds to zero.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return PadLeft(text, width);
}

std::string ScientificField(double value, int width) {
  // " d.ddddddddddE+dd": a blank or minus for the sign, and as many decimals as the
  // width leaves (ten in the default width of 17, at least one).
  if (width <= 0) width = 17;
  int decimals = width - 7;
  if (decimals < 1) decimals = 1;
  if (!std::isfinite(value))
    return PadLeft(std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", decimals, std::fabs(value));
  std::string text = buffer;
  // printf gives at least two exponent digits already; only the sign slot is ours.
  text = (std::signbit(value) && value != 0 ? "-" : " ") + text;
  return PadLeft(text, width);
}
