// Text to number and number to text, shared by the console and the graphics input boxes.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/detail/decimal.h"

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

// Whether [text, last) starts with word, in any case; the length of word then.
std::size_t StartsWithWord(const char* text, const char* last, const char* word) {
  std::size_t n = 0;
  for (; word[n] != '\0'; ++n) {
    if (text + n >= last) return 0;
    char c = text[n];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[n]) return 0;
  }
  return n;
}

// The length of the longest prefix of [first, last) that from_chars reads as a number in its
// general format: [-] then digits with an optional point and exponent, "inf", "infinity",
// "nan" or "nan(...)"; 0 when there is none.
std::size_t DecimalPrefix(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  if (std::size_t n = StartsWithWord(p, last, "infinity"); n > 0) return p + n - first;
  if (std::size_t n = StartsWithWord(p, last, "inf"); n > 0) return p + n - first;
  if (std::size_t n = StartsWithWord(p, last, "nan"); n > 0) {
    const char* q = p + n;
    if (q < last && *q == '(') {
      const char* r = q + 1;
      while (r < last &&
             (IsDigit(*r) || *r == '_' || (*r >= 'a' && *r <= 'z') || (*r >= 'A' && *r <= 'Z'))) {
        ++r;
      }
      if (r < last && *r == ')') q = r + 1;
    }
    return q - first;
  }
  std::size_t digits = 0;
  while (p < last && IsDigit(*p)) ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && IsDigit(*q)) {
      while (q < last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p - first;
}

}  // namespace

std::from_chars_result DecimalToDoubleWithStrtod(const char* first, const char* last,
                                                 double& value) {
  const std::size_t length = DecimalPrefix(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  // strtod needs its text to end; it reads exactly the prefix, which has the same grammar.
  const std::string text(first, length);
  errno = 0;
  const double result = std::strtod(text.c_str(), nullptr);
  // Like from_chars, only a result that rounds to zero or to infinity is out of range; a
  // subnormal one is a value.
  if (errno == ERANGE && (result == 0 || std::isinf(result))) {
    return {first + length, std::errc::result_out_of_range};
  }
  value = result;
  return {first + length, std::errc()};
}

std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value) {
#if defined(__EMSCRIPTEN__)
  return DecimalToDoubleWithStrtod(first, last, value);
#else
  return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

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
  auto [ptr, ec] = DecimalToDouble(first, last, result);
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
