// The forgiving number conversions. They sit on the exchange reader's and
// writer's hot paths, so they work on the UTF-16 units directly and format
// through the ASCII formatting of common/AsciiNumbers.h.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "common/AsciiNumbers.h"
#include "common/MyFunc.h"

namespace {

bool IsBlank(char16_t u) {
  return u == u' ' || u == u'\t';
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

void AppendFloatText(std::u16string& out, double value) {
  char buffer[kNumberTextMax];
  const int n = FormatFloatText(value, buffer);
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
