// Numbers as ASCII bytes for the hot paths, formatted through std::to_chars
// rather than a locale-aware printf: the short-decimal shortcut first, the
// general 15-digit form for every other value.
#include "common/AsciiNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Shortest text of a finite, non-zero value in the general 15-digit form.
// Returns the number of characters written to `out` (at most 32).
int FormatGeneral15(double value, char* out) {
  char sci[40];
  // d.ddddddddddddddde±XX: the value rounded to 15 significant digits.
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const char* p = sci;
  char* o = out;
  if (*p == '-') *o++ = *p++;
  char digits[15];
  int count = 0;
  digits[count++] = *p++;
  if (*p == '.') ++p;
  while (*p != 'e') digits[count++] = *p++;
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  ++p;
  int exponent = 0;
  while (p < res.ptr) exponent = exponent * 10 + (*p++ - '0');
  if (negativeExponent) exponent = -exponent;
  while (count > 1 && digits[count - 1] == '0') --count;

  if (exponent < -5 || exponent > 14) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, count - 1);
      o += count - 1;
    }
    *o++ = 'E';
    if (exponent < 0) {
      *o++ = '-';
      exponent = -exponent;
    }
    o = std::to_chars(o, o + 4, exponent).ptr;
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *o++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      *o++ = '.';
      std::memcpy(o, digits + exponent + 1, count - exponent - 1);
      o += count - exponent - 1;
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
    std::memcpy(o, digits, count);
    o += count;
  }
  return static_cast<int>(o - out);
}

// A value that is a short decimal (at most four decimals, below 10^9, so at
// most 13 significant digits) written straight from its digits: the double
// nearest to such a decimal rounds back to it at 15 digits, so the text is
// the one the general form gives. Such a value times 10^4 is within far less
// than a half of the integer it stands for, so it is caught with one
// multiplication whatever its number of decimals. -1 for any other value.
int FormatShortDecimal(double value, char* out) {
  if (!(std::fabs(value) < 1e9)) return -1;
  const double scaled = value * 10000;
  const auto m = static_cast<std::int64_t>(scaled);
  if (static_cast<double>(m) != scaled || static_cast<double>(m) / 10000 != value) return -1;
  const std::uint64_t magnitude =
      m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
  char* o = out;
  if (m < 0) *o++ = '-';
  o = std::to_chars(o, o + 20, magnitude / 10000).ptr;
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction == 0) return static_cast<int>(o - out);
  // The four decimals, without the zeros at their end.
  *o++ = '.';
  int digits = 4;
  while (fraction % 10 == 0) fraction /= 10, --digits;
  for (int k = digits - 1; k >= 0; --k, fraction /= 10)
    o[k] = static_cast<char>('0' + fraction % 10);
  return static_cast<int>(o + digits - out);
}

int FormatGeneral(double value, char* out) {
  if (std::isnan(value)) return static_cast<int>(std::strlen(std::strcpy(out, "NAN")));
  if (std::isinf(value))
    return static_cast<int>(std::strlen(std::strcpy(out, value < 0 ? "-INF" : "INF")));
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  return FormatGeneral15(value, out);
}

int FormatFloat(double value, char* out) {
  if (value != 0) {
    const int n = FormatShortDecimal(value, out);
    if (n >= 0) return n;
  }
  return FormatGeneral(value, out);
}

}  // namespace

int FormatFloatText(double value, char* out) {
  return FormatFloat(value, out);
}

int FormatFloatGeneral(double value, char* out) {
  return FormatGeneral(value, out);
}

int FormatIntText(std::int64_t value, char* out) {
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  // Work on the magnitude as unsigned so that the lowest value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--p = '-';
  std::memcpy(out, p, static_cast<std::size_t>(end - p));
  return static_cast<int>(end - p);
}

int HexDigitValue(char16_t u) {
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}
