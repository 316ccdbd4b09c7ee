// Numbers read straight from the bytes of a line, eight digits at a time:
// the exchange reader's hot path. A caller guarantees that at least
// kDecimalReadAhead bytes after the end of the text may be read (their
// values do not matter), so that whole words can be loaded at every place.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/MyFunc.h"

inline constexpr std::size_t kDecimalReadAhead = 16;

namespace decimal_scan {

static_assert(std::endian::native == std::endian::little, "words are read little-endian");

inline std::uint64_t Word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// How many of the word's bytes, from its first, are decimal digits (0 to 8).
// Every byte whose high bit ends up set is not a digit; a carry or borrow
// can only spoil the bytes after the first such one.
inline int LeadingDigits(std::uint64_t w) {
  const std::uint64_t notDigit =
      ((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull) | w) & 0x8080808080808080ull;
  return notDigit ? std::countr_zero(notDigit) >> 3 : 8;
}

// The value of the word's first `count` bytes (1 to 8), all of them digits:
// the digits moved to the top of the word, so that they read as a number of
// eight digits with leading zeros, then combined in pairs, fours and eights.
inline std::uint64_t DigitsValue(std::uint64_t w, int count) {
  std::uint64_t v = (w - 0x3030303030303030ull) << (8 * (8 - count));
  v = v * 10 + (v >> 8);
  constexpr std::uint64_t kPairs = 0x000000FF000000FFull;
  v = ((v & kPairs) * (100 + (1000000ull << 32)) + ((v >> 16) & kPairs) * (1 + (10000ull << 32))) >>
      32;
  return v;
}

}  // namespace decimal_scan

// The plain decimal that begins at `p`, within [p, end): one optional sign,
// up to eight digits, optionally a full stop and up to eight more, at least
// one digit in all. Sets `value` (rounded exactly as ToFloat rounds) and
// returns where what it read ends; null when there is no digit or the digits
// do not fit. The caller reads a field that does not end there (an exponent,
// a longer run of digits, any other character) through ToFloat.
inline const char* ScanDecimal(const char* p, const char* end, double& value) {
  using namespace decimal_scan;
  // The sign of a coordinate is as likely one way as the other: it is taken
  // without a branch, and put on the result as a bit.
  const bool negative = p < end && *p == '-';
  p += negative || (p < end && *p == '+');
  const int whole = static_cast<int>(std::min<std::ptrdiff_t>(LeadingDigits(Word(p)), end - p));
  std::uint64_t mantissa = whole ? DigitsValue(Word(p), whole) : 0;
  p += whole;
  int fraction = 0;
  if (p < end && *p == '.') {
    ++p;
    fraction = static_cast<int>(std::min<std::ptrdiff_t>(LeadingDigits(Word(p)), end - p));
    static constexpr std::uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
    if (fraction) mantissa = mantissa * kScale[fraction] + DigitsValue(Word(p), fraction);
    p += fraction;
  }
  if (whole + fraction == 0) return nullptr;
  // An integer up to 2^53 and a power of ten up to 10^22 are exact, so the
  // one division rounds correctly, as every reading of the text would.
  if (mantissa > (1ull << 53)) return nullptr;
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double magnitude = static_cast<double>(mantissa) / kPowers[fraction];
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) |
                                (std::uint64_t{negative} << 63));
  return p;
}

namespace decimal_scan {

// The low `k` bytes of a word (k up to 8; the rest for text not taken).
inline constexpr std::uint64_t kLowBytes[16] = {
    0,     0xFF,  0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF,
    ~0ull, ~0ull, ~0ull,  ~0ull,    ~0ull,      ~0ull,        ~0ull,          ~0ull};
// By sign and count of whole digits: 10^(8 - whole), and its negative.
inline constexpr double kWholeDivisors[32] = {
    1e8,  1e7,  1e6,  1e5,  1e4,  1e3,  1e2,  1e1,  1,  1,  1,  1,  1,  1,  1,  1,
    -1e8, -1e7, -1e6, -1e5, -1e4, -1e3, -1e2, -1e1, -1, -1, -1, -1, -1, -1, -1, -1};

// The value of the eight digit values of a word (byte 0 the first, the
// most significant), each 0 to 9.
inline std::uint64_t EightDigits(std::uint64_t w) {
  w = w * 10 + (w >> 8);
  constexpr std::uint64_t kPairs = 0x000000FF000000FFull;
  return ((w & kPairs) * (100 + (1000000ull << 32)) +
          ((w >> 16) & kPairs) * (1 + (10000ull << 32))) >>
         32;
}

}  // namespace decimal_scan

// The whole text [begin, end) as a short decimal, whose bounds are known: an
// optional minus sign, then one to eight digits with at most one full stop
// among them (up to eight either side). Its digits are joined over the stop
// and read as eight at once, then divided by one exact power of ten, so the
// value is rounded as ToFloat rounds it. False for any other text.
inline bool ShortDecimal(const char* begin, const char* end, double& value) {
  using namespace decimal_scan;
  const unsigned negative = begin < end && *begin == '-';
  const char* const digitsFrom = begin + negative;
  const std::ptrdiff_t units = end - digitsFrom;  // digits and the stop
  if (units < 1 || units > 9) return false;
  const std::uint64_t w0 = Word(digitsFrom), w1 = Word(digitsFrom + 1);
  // Where the stop is: among the first eight units, or as the ninth.
  const std::uint64_t stopBytes = ((w0 ^ 0x2E2E2E2E2E2E2E2Eull) - 0x0101010101010101ull) &
                                  ~(w0 ^ 0x2E2E2E2E2E2E2E2Eull) & 0x8080808080808080ull;
  const unsigned stopAt = stopBytes ? static_cast<unsigned>(std::countr_zero(stopBytes)) >> 3 : 8;
  const bool hasStop = stopAt < static_cast<unsigned>(units) && (stopBytes || digitsFrom[8] == '.');
  const unsigned whole = hasStop ? stopAt : static_cast<unsigned>(units);
  const unsigned digits = static_cast<unsigned>(units) - hasStop;
  if (digits == 0 || digits > 8) return false;
  // The digits' values, the fraction's moved up over the stop, the bytes
  // past them cleared; each must be a digit.
  const std::uint64_t joined = hasStop ? ((w0 ^ w1) & kLowBytes[whole]) ^ w1 : w0;
  const std::uint64_t x = (joined - 0x3030303030303030ull) & kLowBytes[digits];
  if (((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull & kLowBytes[digits]) return false;
  value = static_cast<double>(EightDigits(x)) / kWholeDivisors[(negative << 4) | whole];
  return true;
}

// ToFloat of the bytes [begin, end), read ahead as the header says.
inline double ToFloatReadAhead(const char* begin, const char* end) {
  double value;
  if (ShortDecimal(begin, end, value)) return value;
  if (begin < end && ScanDecimal(begin, end, value) == end) return value;
  return ToFloat(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}
