// The shortest text of a double, worked out in exact integer arithmetic for the numbers a
// curve table holds (about 1e-11 to 1e16 in magnitude), the standard library's to_chars for
// any other.
#include "kinematics/shortest_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Wide;

// The largest power of ten the exact path scales by: 5^27 still fits in 64 bits.
constexpr int kMaxScale = 27;

struct Tables {
  std::uint64_t powersOf5[kMaxScale + 1];
  std::uint64_t powersOf10[20];
  // "00" "01" ... "99".
  char pairs[200];
};

constexpr Tables MakeTables() {
  Tables t{};
  t.powersOf5[0] = 1;
  for (int i = 1; i <= kMaxScale; ++i) t.powersOf5[i] = t.powersOf5[i - 1] * 5;
  t.powersOf10[0] = 1;
  for (int i = 1; i < 20; ++i) t.powersOf10[i] = t.powersOf10[i - 1] * 10;
  for (int i = 0; i < 100; ++i) {
    t.pairs[2 * i] = static_cast<char>('0' + i / 10);
    t.pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}

constexpr Tables kTables = MakeTables();

// Divide the ends lo and hi of a range of integers (and the value's own digits) by P when a
// multiple of P lies between them.
template <std::uint64_t P>
bool DropDigits(std::uint64_t& lo, std::uint64_t& hi, std::uint64_t& digits) {
  const std::uint64_t up = lo / P + (lo % P != 0);
  const std::uint64_t down = hi / P;
  if (up > down) return false;
  lo = up;
  hi = down;
  digits /= P;
  return true;
}

// A 128-bit number divided by 2^s (s from 1 to 63): the whole part, and the s bits of the
// fraction at the top of a 64-bit word.
struct Scaled {
  std::uint64_t whole;
  std::uint64_t fraction;
};

Scaled DivideByPowerOf2(Wide x, int s) {
  const auto low = static_cast<std::uint64_t>(x);
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return {(high << (64 - s)) | (low >> s), low << (64 - s)};
}

// The shortest decimal digits × 10^exponent that read back as v (positive, finite), the
// nearest to v of those; false when v lies outside the range worked out here.
bool ShortestDecimal(double v, std::uint64_t& digits, int& exponent) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // Subnormals, infinities and NaNs.
  if (biased == 0 || biased == 0x7ff) return false;
  // v = m 2^e with m of 53 bits.
  const std::uint64_t m = fraction | (std::uint64_t{1} << 52);
  const int e = biased - 1075;
  // The reals that read back as v lie between the midpoints to its neighbours:
  // (4m - g) 2^(e-2) to (4m + 2) 2^(e-2), where g is 1 at the bottom of a binade (the neighbour
  // below is half as far) and 2 elsewhere; a midpoint reads back as the even mantissa, so the
  // ends belong to v when m is even. Scaled by 10^k, with k such that v 10^k lies in
  // [10^16, 10^18) (78913 / 2^18 is log10(2) from below), they are (4m - g) 5^k / 2^s and
  // (4m + 2) 5^k / 2^s: exact in 128 bits, and more than 1 apart. Within the range taken here
  // s runs from 1 to 63.
  const int k = 16 - (((52 + e) * 78913) >> 18);
  const int s = 2 - e - k;
  if (k < 0 || k > kMaxScale || s < 1 || s > 63) return false;
  const bool endsBelong = (m & 1) == 0;
  const std::uint64_t below = (fraction == 0 && biased > 1) ? 1 : 2;
  const std::uint64_t five = kTables.powersOf5[k];
  const Wide product = static_cast<Wide>(4 * m) * five;
  const Scaled lower = DivideByPowerOf2(product - static_cast<Wide>(below) * five, s);
  const Scaled upper = DivideByPowerOf2(product + static_cast<Wide>(2) * five, s);
  const Scaled scaled = DivideByPowerOf2(product, s);
  // The integers in the interval.
  std::uint64_t lo = lower.whole;
  if (lower.fraction != 0 || !endsBelong) ++lo;
  std::uint64_t hi = upper.whole;
  if (upper.fraction == 0 && !endsBelong) --hi;
  // Every decimal of 17 significant digits or fewer in the interval is one of them: the
  // shortest are those with the most trailing zeros. Most numbers lose none or one or two;
  // beyond that, steps of 16, 8, 4, 2 and 1 find how many (dropping n digits is possible when
  // dropping fewer is).
  const std::uint64_t whole = scaled.whole;
  std::uint64_t q = whole;
  int dropped = 0;
  if (DropDigits<10>(lo, hi, q)) {
    dropped = 1;
    if (DropDigits<10>(lo, hi, q)) {
      dropped = 2;
      if (DropDigits<10000000000000000>(lo, hi, q)) dropped += 16;
      if (DropDigits<100000000>(lo, hi, q)) dropped += 8;
      if (DropDigits<10000>(lo, hi, q)) dropped += 4;
      if (DropDigits<100>(lo, hi, q)) dropped += 2;
      if (DropDigits<10>(lo, hi, q)) dropped += 1;
    }
  }
  // The nearest of them to v (fewer than ten, consecutive): v rounded to that many digits, a
  // tie to the even one, kept within the interval.
  bool up = false;
  if (dropped == 0) {
    const std::uint64_t half = std::uint64_t{1} << 63;
    up = scaled.fraction > half || (scaled.fraction == half && (q & 1) != 0);
  } else {
    const std::uint64_t unit = kTables.powersOf10[dropped];
    const std::uint64_t rest = whole - q * unit;
    const std::uint64_t half = unit / 2;
    up = rest > half || (rest == half && (scaled.fraction != 0 || (q & 1) != 0));
  }
  q += up ? 1 : 0;
  if (q < lo) q = lo;
  if (q > hi) q = hi;
  digits = q;
  exponent = dropped - k;
  return true;
}

int DigitCount(std::uint64_t q) {
  // 1233 / 4096 is log10(2) from below: the count of the bit length, one short at most.
  const int n = ((64 - __builtin_clzll(q | 1)) * 1233) >> 12;
  return n + (q >= kTables.powersOf10[n] ? 1 : 0);
}

// Write the 8 digits of x (below 10^8, leading zeros included) at out. x / 10^6 is taken as a
// fixed-point number with 32 bits of fraction, rounded up so that each multiplication by 100
// brings the next two digits into the integer part exactly (checked for every x).
void PutEightDigits(char* out, std::uint32_t x) {
  std::uint64_t t = ((std::uint64_t{x} * 281474977) >> 16) + 1;
  for (int i = 0; i < 4; ++i) {
    std::memcpy(out + 2 * i, kTables.pairs + 2 * (t >> 32), 2);
    t = (t & 0xffffffff) * 100;
  }
}

// The digits of q (below 10^18, n of them) in block; the first one.
const char* DigitsOf(char (&block)[48], std::uint64_t q, int n) {
  const std::uint64_t high = q / 100000000;
  const auto top = static_cast<std::uint32_t>(high / 100000000);
  std::memcpy(block + 6, kTables.pairs + 2 * top, 2);
  PutEightDigits(block + 8, static_cast<std::uint32_t>(high - std::uint64_t{top} * 100000000));
  PutEightDigits(block + 16, static_cast<std::uint32_t>(q - high * 100000000));
  return block + 24 - n;
}

// Write digits × 10^exponent as printf's %f or %e would, whichever is shorter (%f on a tie).
char* Layout(char* out, std::uint64_t digits, int exponent) {
  const int n = DigitCount(digits);
  const int power = exponent + n - 1;  // of the scientific form
  const int magnitude = power < 0 ? -power : power;
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  const int fixed = exponent >= 0 ? n + exponent : (-exponent < n ? n + 1 : 2 - exponent);
  char block[48] = {};
  const char* first = DigitsOf(block, digits, n);
  if (fixed <= scientific) {
    if (exponent >= 0) {  // 1230000
      std::memcpy(out, first, 20);
      std::memset(out + n, '0', 8);  // a tie needs 5 zeros at most
      return out + n + exponent;
    }
    if (-exponent < n) {  // 12.3
      const int whole = n + exponent;
      std::memcpy(out, first, 20);
      out[whole] = '.';
      std::memcpy(out + whole + 1, first + whole, 20);
      return out + n + 1;
    }
    // 0.00123
    std::memcpy(out, "0.000000000000000000000000", 24);
    std::memcpy(out + 2 - exponent - n, first, 20);
    return out + 2 - exponent;
  }
  // 1.23e-05
  out[0] = first[0];
  out[1] = '.';
  std::memcpy(out + 2, first + 1, 20);
  out += n > 1 ? n + 1 : 1;
  *out++ = 'e';
  *out++ = power < 0 ? '-' : '+';
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(out, kTables.pairs + 2 * (magnitude % 100), 2);
  return out + 2;
}

// Any other number, as the standard library writes it.
char* LibraryShortest(char* out, double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(out, out + kShortestTextRoom, value).ptr;
#else
  // A standard library without the floating-point to_chars (the browser build's): the
  // fewest significant digits that read back as the same double, as %g writes them.
  char buffer[kShortestTextRoom];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value || !std::isfinite(value)) break;
  }
  const std::size_t length = std::strlen(buffer);
  std::memcpy(out, buffer, length);
  return out + length;
#endif
}

}  // namespace

char* WriteShortest(char* out, double value) {
  std::uint64_t digits = 0;
  int exponent = 0;
  if (value != 0.0 && ShortestDecimal(std::fabs(value), digits, exponent)) {
    if (value < 0.0) *out++ = '-';
    return Layout(out, digits, exponent);
  }
  return LibraryShortest(out, value);
}
