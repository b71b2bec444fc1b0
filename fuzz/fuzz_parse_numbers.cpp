// The number conversions of the input boxes and the console on any text, against the C
// library: a text taken as a real is one strtod reads whole to the same value, a decimal
// text refused is one too large to hold, and an integer is the clamped value of its digits.
// The point box takes the first three blank-separated words of the first 23 characters.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console.h"
#include "ui/input.h"

namespace {

// The text after the leading blanks the conversions skip.
std::string AfterBlanks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

bool OnlyOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

void CheckReal(const std::string& text) {
  double value = 12345.0;
  const bool ok = ParseReal(text, value);
  const std::string rest = AfterBlanks(text);
  errno = 0;
  char* end = nullptr;
  const double reference = rest.empty() ? 0.0 : std::strtod(rest.c_str(), &end);
  const bool wholeText = !rest.empty() && end == rest.c_str() + rest.size();
  if (ok) {
    FUZZ_CHECK(std::isfinite(value), "\"" + text + "\" gives a real that is not finite");
    FUZZ_CHECK(wholeText, "\"" + text + "\" is taken as a real the C library does not read whole");
    // A value too small to hold may come out as zero.
    FUZZ_CHECK(value == reference || (value == 0.0 && std::fabs(reference) < DBL_MIN),
               "\"" + text + "\" gives " + std::to_string(value));
  } else {
    FUZZ_CHECK(value == 12345.0, "a refused real changed the value");
    // A plain decimal refused must be one that does not fit in a double.
    if (wholeText && OnlyOf(rest, "0123456789+-.eE")) {
      FUZZ_CHECK(std::isinf(reference), "the decimal \"" + text + "\" is refused");
    }
  }
}

void CheckInteger(const std::string& text) {
  int16_t value = 4321;
  const bool ok = ParseInteger(text, value);
  const std::string rest = AfterBlanks(text);
  bool plain = false;
  long long reference = 0;
  const bool hex = !rest.empty() && rest[0] == '$';
  const std::string digits = hex ? rest.substr(1) : rest;
  const std::size_t firstDigit = !hex && !digits.empty() && (digits[0] == '+' || digits[0] == '-');
  if (digits.size() > firstDigit &&
      OnlyOf(digits.substr(firstDigit), hex ? "0123456789abcdefABCDEF" : "0123456789")) {
    plain = true;
    errno = 0;
    reference = std::strtoll(digits.c_str(), nullptr, hex ? 16 : 10);
    if (reference > 32767) reference = 32767;
    if (reference < -32768) reference = -32768;
  }
  FUZZ_CHECK(ok == plain, "\"" + text + (ok ? "\" is taken as an integer" : "\" is refused"));
  if (ok) {
    FUZZ_CHECK(value == reference, "\"" + text + "\" gives " + std::to_string(value) + ", not " +
                                       std::to_string(reference));
    // The shown form of the value converts back to it.
    int16_t back = 0;
    FUZZ_CHECK(ParseInteger(IntField(value), back) && back == value, "IntField does not read back");
  } else {
    FUZZ_CHECK(value == 4321, "a refused integer changed the value");
  }
}

// The words of the point box's text: its first 23 characters (up to a cell code that
// marks an empty cell), cut at every run of blanks. A leading blank gives an empty first
// word.
std::vector<std::string> PointWords(const std::string& text) {
  std::string cells = text.substr(0, kPointCells);
  cells = cells.substr(0, cells.find(kEmptyCell));
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= cells.size() && words.size() < 3) {
    std::size_t end = cells.find(' ', start);
    if (end == std::string::npos) end = cells.size();
    words.push_back(cells.substr(start, end - start));
    start = cells.find_first_not_of(' ', end);
    if (start == std::string::npos) break;
  }
  while (words.size() < 3) words.push_back("");
  return words;
}

void CheckPoint(const std::string& text) {
  const Vec3 marked{-7.25, 8.5, 1e10};
  Vec3 point = marked;
  const bool ok = ParsePoint3D(text, point);
  const std::vector<std::string> words = PointWords(text);
  double expected[3] = {0, 0, 0};
  bool expectedOk = true;
  for (int i = 0; i < 3; ++i) expectedOk = ParseReal(words[i], expected[i]) && expectedOk;
  FUZZ_CHECK(ok == expectedOk, "the point \"" + text + (ok ? "\" is taken" : "\" is refused"));
  if (ok) {
    FUZZ_CHECK(point.x == expected[0] && point.y == expected[1] && point.z == expected[2],
               "the point \"" + text + "\" is not its three words");
  } else {
    FUZZ_CHECK(point.x == marked.x && point.y == marked.y && point.z == marked.z,
               "a refused point changed the value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReal(text);
  CheckInteger(text);
  CheckPoint(text);
  return 0;
}
