// FloatToText against an independent rendering of the general 15-digit form:
// printf's fixed and exponent notations, trimmed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "common/DecimalScan.h"
#include "common/MyFunc.h"
#include "tests/TestSupport.h"

namespace {

std::string TrimFraction(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The 15-digit general form built from printf: the exponent of the value as
// rounded to 15 digits picks fixed notation from 1E-5 up to below 1E15.
std::string Reference(double v) {
  if (v == 0) return "0";
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.14e", v);
  const std::string s(sci);
  const std::size_t e = s.find('e');
  const int exponent = std::stoi(s.substr(e + 1));
  if (exponent < -5 || exponent > 14) {
    return TrimFraction(s.substr(0, e)) + "E" + std::to_string(exponent);
  }
  char fixed[64];
  std::snprintf(fixed, sizeof fixed, "%.*f", 14 - exponent, v);
  return TrimFraction(fixed);
}

TEST(FloatToText, TypicalValuesInTheGeneral15DigitForm) {
  struct Case {
    double value;
    std::u16string_view expected;
  } cases[] = {
      {2, u"2"},
      {0.2, u"0.2"},
      {-0.2, u"-0.2"},
      {0, u"0"},
      {-0.0, u"0"},
      {1e-6, u"1E-6"},
      {1e20, u"1E20"},
      {1.5e20, u"1.5E20"},
      {0.00001, u"0.00001"},
      {0.000009, u"9E-6"},
      {-2.5e-7, u"-2.5E-7"},
      {999999999999999, u"999999999999999"},
      {1e15, u"1E15"},
      {1234567890123456, u"1.23456789012346E15"},
      {9.9999999999999999e14, u"1E15"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {0.1 + 0.2, u"0.3"},
      {100, u"100"},
      {123.456, u"123.456"},
      {1e-300, u"1E-300"},
      {NAN, u"NAN"},
      {INFINITY, u"INF"},
      {-INFINITY, u"-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.expected));
    EXPECT_EQ(FloatToText(c.value), c.expected);
  }
}

TEST(FloatToText, AgreesWithTheGeneralFormOnABroadSample) {
  std::vector<double> sample;
  for (int i = -2000; i <= 2000; ++i) sample.push_back(i * 0.1);
  for (int i = -100; i <= 100; ++i) sample.push_back(i);
  for (int e = -20; e <= 20; ++e) {
    for (double m : {1.0, 1.5, 9.99999999999999, 9.999999999999999, 1.00000000000001}) {
      sample.push_back(m * std::pow(10.0, e));
      sample.push_back(-m * std::pow(10.0, e));
    }
  }
  for (int d = 1; d <= 30; ++d) {
    sample.push_back(1.0 / d);
    sample.push_back(1000.0 / d);
    sample.push_back(std::sqrt(static_cast<double>(d)));
  }
  // Short decimals of up to four places, which are written from their
  // digits: with zeros after the point, before it and at either end.
  for (std::int64_t m : {1ll, 7ll, 25ll, 70ll, 100ll, 1005ll, 12340ll, 999999999ll, 123456789012ll})
    for (double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
      sample.push_back(static_cast<double>(m) / scale);
      sample.push_back(-static_cast<double>(m) / scale);
    }
  std::mt19937_64 random(42);
  std::uniform_int_distribution<std::int64_t> shortDecimal(-99999999, 99999999);
  for (int i = 0; i < 20000; ++i)
    sample.push_back(static_cast<double>(shortDecimal(random)) / std::pow(10.0, i % 5));
  std::uniform_real_distribution<double> exponent(-25, 25);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::pow(10.0, exponent(random));
    sample.push_back(i % 2 ? v : -v);
  }
  int mismatches = 0;
  for (double v : sample) {
    const std::string got = Narrow(FloatToText(v));
    const std::string expected = Reference(v);
    if (got != expected && ++mismatches <= 10)
      ADD_FAILURE() << v << ": " << got << " vs " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

// ToFloat's fast path for short decimals must give the correctly rounded
// value, as the library's exact conversion does.
TEST(FloatToText, ToFloatAgreesWithTheExactConversion) {
  std::mt19937_64 random(7);
  // Mantissas of 1 to 19 digits: the fast path must end exactly where its
  // exactness does (at 15), not a digit later.
  std::uniform_int_distribution<int> digits(1, 19);
  std::uniform_int_distribution<int> decimals(0, 25);
  auto mantissa = [&] {
    const int n = digits(random);
    std::string text = random() % 2 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    for (int k = 1; k < n; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string text = mantissa();
    const int d = decimals(random);
    const std::size_t digitsAt = text[0] == '-' ? 1 : 0;
    while (static_cast<int>(text.size() - digitsAt) <= d) text.insert(digitsAt, "0");
    if (d > 0) text.insert(text.size() - static_cast<std::size_t>(d), ".");
    if (i % 3 == 0) text += "E" + std::to_string(decimals(random) - 12);
    const double exact = std::strtod(text.c_str(), nullptr);
    const double got = ToFloat(std::u16string(text.begin(), text.end()));
    if (got != exact && ++mismatches <= 10) ADD_FAILURE() << text;
  }
  EXPECT_EQ(mismatches, 0);
}

// A field read from its bytes (the short decimal joined over its stop, or
// eight digits at a time, or the general way) gives ToFloat's value, bit for
// bit, whatever its read-ahead holds.
TEST(FloatToText, AFieldReadFromItsBytesIsToFloatsValue) {
  auto expectSame = [](const std::string& text) {
    const double general = ToFloat(std::string_view(text));
    for (char after : {'\0', '5', '.', '-'}) {
      std::string bytes = text;
      bytes.append(kDecimalReadAhead, after);
      const double fast = ToFloatReadAhead(bytes.data(), bytes.data() + text.size());
      EXPECT_EQ(std::memcmp(&fast, &general, sizeof fast), 0)
          << '"' << text << "\" followed by '" << after << "': " << fast << " vs " << general;
    }
  };
  // Digits in all 1 to 9 either side of the stop, the stop first, last or
  // missing, the sign, and what is no short decimal.
  for (const char* text :
       {"0",          "-0",         "5",         "-5",         "12345678",  "123456789",
        "12345678.",  "123456789.", "1234.5678", "1234.56789", ".12345678", ".123456789",
        "-.5",        "5.",         "-5.",       ".",          "-.",        "-",
        "",           "+5",         "--5",       "5-",         "1.2.3",     "1..2",
        "12345678.9", "0.0000001",  "-0.0",      "99999999",   "-99999999", "9999.9999",
        "1e5",        "1.5e3",      "0x10",      "12 3",       "1/2",       "1:2",
        "\xe5"})
    expectSame(text);
  std::mt19937 random(11);
  const char pieces[] = "0123456789..-";
  for (int k = 0; k < 100000; ++k) {
    std::string text;
    const auto length = random() % 12;
    for (unsigned long i = 0; i < length; ++i) text += pieces[random() % 13];
    expectSame(text);
    if (HasFailure()) break;
  }
}

TEST(FloatToText, ReadsBackThroughToFloat) {
  // Values of up to 15 significant digits come back exactly.
  for (double v : {0.1, -123.456, 1e-6, 1.5e20, 123456789012345.0, 0.00001, 3.14159265358979}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(ToFloat(FloatToText(v)), v);
  }
}

}  // namespace
