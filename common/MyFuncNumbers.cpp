// The forgiving number conversions. They sit on the exchange reader's and
// writer's hot paths, so they work on the UTF-16 units directly and format
// through std::to_chars rather than a locale-aware printf.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "common/MyFunc.h"

namespace {

bool IsBlank(char16_t u) {
  return u == u' ' || u == u'\t';
}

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

namespace {

template <class Char>
std::int32_t ToIntOf(std::basic_string_view<Char> text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return 0;
  // The magnitude may reach 2^31 for the lowest value.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int d = base == 16 ? HexDigitValue(text[i])
                             : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
    if (d < 0) return 0;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return 0;
  }
  return negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
}

template <class Char>
double ToFloatOf(std::basic_string_view<Char> text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  // One optional sign: "+-5" is not a number.
  const bool negative = i < n && text[i] == u'-';
  if (i < n && (text[i] == u'+' || negative)) ++i;
  const std::size_t begin = negative ? i - 1 : i;
  // The digits are gathered as they are checked: most numbers in a drawing
  // have few digits and take the exact fast path below.
  std::uint64_t mantissa = 0;
  int significant = 0, scale = 0;
  std::size_t mantissaDigits = 0;
  auto digit = [&](char16_t u, bool fraction) {
    ++mantissaDigits;
    if (significant == 0 && u == u'0') {
      if (fraction) --scale;
      return;
    }
    if (significant < 19) {
      mantissa = mantissa * 10 + (u - u'0');
      if (fraction) --scale;
    } else if (!fraction) {
      ++scale;
    }
    ++significant;
  };
  while (i < n && text[i] >= u'0' && text[i] <= u'9') digit(text[i++], false);
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') digit(text[i++], true);
  }
  if (mantissaDigits == 0) return 0;
  int exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    const bool negativeExponent = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    const std::size_t first = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
      ++i;
    }
    if (i == first) return 0;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return 0;

  // Clinger's fast path: an integer mantissa below 2^53 and a power of ten
  // up to 10^22 are both exact, so one multiplication or division rounds
  // correctly.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int power = scale + exponent;
  if (significant <= 15 && power >= -22 && power <= 22) {
    double value = static_cast<double>(mantissa);
    value = power < 0 ? value / kPowers[-power] : value * kPowers[power];
    return negative ? -value : value;
  }
  // Otherwise the exact conversion of the library; only ASCII is left.
  const std::size_t length = n - begin;
  char small[64];
  std::string large;
  char* narrow = small;
  if (length > sizeof small) {
    large.resize(length);
    narrow = large.data();
  }
  for (std::size_t k = 0; k < length; ++k) narrow[k] = static_cast<char>(text[begin + k]);
  double value = 0;
  const auto res = std::from_chars(narrow, narrow + length, value);
  if (res.ec != std::errc() || res.ptr != narrow + length) return 0;
  return value;
}

}  // namespace

std::int32_t ToInt(std::u16string_view text) {
  return ToIntOf(text);
}

std::int32_t ToInt(std::string_view ascii) {
  return ToIntOf(ascii);
}

double ToFloat(std::u16string_view text) {
  return ToFloatOf(text);
}

double ToFloat(std::string_view ascii) {
  return ToFloatOf(ascii);
}

std::u16string FloatToText(double value) {
  std::u16string out;
  AppendFloatText(out, value);
  return out;
}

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

void AppendFloatText(std::u16string& out, double value) {
  char buffer[40];
  const int n = FormatFloat(value, buffer);
  const std::size_t at = out.size();
  out.resize(at + n);
  for (int k = 0; k < n; ++k) out[at + k] = static_cast<char16_t>(buffer[k]);
}

std::u16string IntToText(std::int64_t value) {
  std::u16string out;
  AppendIntText(out, value);
  return out;
}

void AppendIntText(std::u16string& out, std::int64_t value) {
  char16_t buffer[24];
  char16_t* end = buffer + 24;
  char16_t* p = end;
  // Work on the magnitude as unsigned so that the lowest value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--p = u'-';
  out.append(p, end);
}

int HexDigitValue(char16_t u) {
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}
