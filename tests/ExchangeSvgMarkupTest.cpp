// The SVG text of the picture on its own: numbers that are always finite
// and short, colours, font families and XML text that no text can break,
// path data with the fewest separators, and the elements around them.
#include "support/exchange-views/ExchangeSvgMarkup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>

namespace {

using svg::ElementStyle;
using Kind = svg::ElementStyle::Kind;

// A number in whole units of a picture, or refused.
struct ScaleCase {
  const char* label;
  double in;
  // Whether the scale function is to accept the input and return true.
  bool taken;
  // Compared only when `taken` is true. The refused cases carry 0 here, which the check ignores in
  // favour of the 7 that `out` started with.
  long long out;
};

// Each case through `scale`, whose result is left untouched when refused.
void ExpectScaled(bool (*scale)(double, long long&), std::span<const ScaleCase> cases) {
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.label);
    // No case expects 7, so a function that refuses a number but still writes a result shows up,
    // even if what it writes is 0.
    long long out = 7;
    EXPECT_EQ(scale(c.in, out), c.taken);
    EXPECT_EQ(out, c.taken ? c.out : 7);
  }
}

// The value is multiplied by ten and rounded to the nearest whole: 1.54 gives 15.4 and so 15,
// -0.05 gives -0.5 and so -1. The limit itself is still accepted, and the next double above it is
// refused. NaN has cases of its own because every ordering comparison with it is false, so a test
// for "too large" alone would let it through.
TEST(ExchangeSvgMarkup, PixelsBecomeTenthsOnlyWhenFiniteAndOnAPicture) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const ScaleCase cases[] = {
      {"a tenth", 1.54, true, 15},
      {"half a tenth rounds away from 0", -0.05, true, -1},
      {"the smallest number", std::numeric_limits<double>::denorm_min(), true, 0},
      {"at the farthest", svg::kFarthest, true, 100000000},
      {"at the farthest, negative", -svg::kFarthest, true, -100000000},
      {"just past the farthest", std::nextafter(svg::kFarthest, kInf), false, 0},
      {"the largest double", std::numeric_limits<double>::max(), false, 0},
      {"NaN", kNaN, false, 0},
      {"-NaN", -kNaN, false, 0},
      {"infinity", kInf, false, 0},
      {"-infinity", -kInf, false, 0},
  };
  ExpectScaled(&svg::Tenths, cases);
}

// A text's stretch is written with %g: its bound keeps the figure free of
// an exponent, and nothing but a positive finite ratio passes.
TEST(ExchangeSvgMarkup, AStretchBecomesHundredthsOnlyWhenAPictureCanShowIt) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Acceptance depends on the ratio given, not on the rounded result: 0.004 is positive and so is
  // taken although it becomes 0 hundredths, while 0 itself is refused.
  const ScaleCase cases[] = {
      {"as high as wide", 1, true, 100},
      {"a third", 1.0 / 3, true, 33},
      {"at the bound", svg::kMostStretch, true, 10000000},
      {"just past the bound", std::nextafter(svg::kMostStretch, kInf), false, 0},
      {"rounds to nothing", 0.004, true, 0},
      {"0", 0, false, 0},
      {"negative", -1, false, 0},
      {"NaN", std::nan(""), false, 0},
      {"infinity", kInf, false, 0},
  };
  ExpectScaled(&svg::Hundredths, cases);
  // The largest stretch accepted goes on through the text writer: 10000000 hundredths are 100000,
  // six digits, the most that %g prints by default before it turns to an exponent. Raising the
  // bound tenfold would put 1e+06 into the file.
  std::string out;
  svg::AppendText(out, {0, 0, 0, 10000000, 10, 0}, u"a");
  EXPECT_NE(out.find("scale(100000 1)"), std::string::npos) << out;
}

// Zeros that carry nothing are dropped on both sides of the point: 5 is ".5" and 20 is "2". The
// sign needs care below one, since -5 / 10 is 0 in whole numbers and would lose it; hence the case
// "-.5".
TEST(ExchangeSvgMarkup, TenthsAreTheShortestDecimal) {
  struct Case {
    long long tenths;
    const char* text;
  } cases[] = {
      {0, "0"},
      {5, ".5"},
      {-5, "-.5"},
      {9, ".9"},
      {10, "1"},
      {-10, "-1"},
      {15, "1.5"},
      {-15, "-1.5"},
      {20, "2"},
      {101, "10.1"},
      {1230, "123"},
      {100000000, "10000000"},
      {-100000000, "-10000000"},
  };
  for (const Case& c : cases) {
    // Starting with a character already there shows that the number is added to the string and
    // does not replace it.
    std::string out = "x";
    svg::AppendTenths(out, c.tenths);
    EXPECT_EQ(out, std::string("x") + c.text) << c.tenths;
  }
}

// Red comes first, small values are padded with zeros, and bits above the lower 24 are dropped, so
// 0xFF123456 does not grow to eight digits.
TEST(ExchangeSvgMarkup, ColoursAreSixHexDigits) {
  for (auto [rgb, text] : {std::pair<std::uint32_t, const char*>{0, "#000000"},
                           {0xABCDEF, "#ABCDEF"},
                           {0x0000FF, "#0000FF"},
                           {0xFF123456, "#123456"}}) {
    std::string out;
    svg::AppendColour(out, rgb);
    EXPECT_EQ(out, text);
  }
}

TEST(ExchangeSvgMarkup, TextHoldsOnlyWhatXmlAllows) {
  struct Case {
    const char* label;
    std::u16string text;
    std::string xml;
  } cases[] = {
      {"the five specials", u"a<b&c\"d'e>", "a&lt;b&amp;c&quot;d&apos;e&gt;"},
      {"a CDATA end", u"]]>", "]]&gt;"},
      {"control characters, and the blank after them", u"a\x01\x1F\x7F\x9F\tb \xA0~",
       "ab \xC2\xA0~"},
      {"the last before the surrogates, the first after", u"\uD7FF\uE000",
       "\xED\x9F\xBF\xEE\x80\x80"},
      {"U+FFFE and U+FFFF, and U+FFFD before them", u"a\uFFFEb\uFFFFc\uFFFD", "abc\xEF\xBF\xBD"},
      {"lone surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), "ab"},
      {"a pair's first half at the end", std::u16string(u"a") + char16_t(0xDBFF), "a"},
      {"a pair's halves the wrong way round",
       std::u16string(u"a") + char16_t(0xDC00) + char16_t(0xD800), "a"},
      {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"the last pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"Japanese", u"居間", "居間"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out;
    svg::AppendXmlText(out, c.text);
    EXPECT_EQ(out, c.xml);
  }
}

// Characters that could end the quotes or the list are removed and the rest is quoted, blanks
// inside a name included. When nothing usable remains, the fallbacks stand alone, without an empty
// pair of quotes before them.
TEST(ExchangeSvgMarkup, AFontIsAFamilyOfItsOwnBeforeTheFallbacks) {
  const std::string fallback(svg::kFallbackFonts);
  struct Case {
    const char* label;
    std::u16string font;
    std::string family;
  } cases[] = {
      {"a name", u"ＭＳ 明朝", "'ＭＳ 明朝'," + fallback},
      {"in angle brackets", u"<MS Gothic>", "'MS Gothic'," + fallback},
      {"one bracket only", u"<Mincho", "'Mincho'," + fallback},
      {"what ends quotes or the list", u"a'b\"c\\d,e;f<g>h&i", "'abcdefghi'," + fallback},
      {"a control character", u"a\x01", "'a'," + fallback},
      {"nothing", u"", fallback},
      {"blanks only", u"   ", fallback},
      {"empty brackets", u"<>", fallback},
      {"nothing but what is left out", u"'\",;&", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(svg::FontFamily(c.font), c.family);
  }
}

TEST(ExchangeSvgMarkup, PathDataHasTheFewestSeparators) {
  struct Case {
    const char* label;
    // The calls to make on a fresh path; numbers are given in tenths, so 100 is written as 10.
    std::function<void(svg::PathData&)> steps;
    const char* data;
  } cases[] = {
      {"a minus sign sets numbers apart, a blank otherwise",
       [](svg::PathData& d) { d.Command('M'), d.Number(100), d.Number(-50), d.Number(30); },
       "M10-5 3"},
      {"a repeated line leaves its letter out",
       [](svg::PathData& d) {
         d.Command('l'), d.Number(10), d.Number(20), d.Command('l'), d.Number(30), d.Number(40);
       },
       "l1 2 3 4"},
      {"a move always has its letter",
       [](svg::PathData& d) {
         // The second letter has to stay: SVG reads further pairs after a move as lines, so "m1 1
         // 2 2" would draw a line where a new piece should start.
         d.Command('m'), d.Number(10), d.Number(10), d.Command('m'), d.Number(20), d.Number(20);
       },
       "m1 1m2 2"},
      {"and so does a close", [](svg::PathData& d) { d.Command('z'), d.Command('z'); }, "zz"},
      {"flags after a letter and after numbers",
       [](svg::PathData& d) {
         // The first flag follows its letter directly, the second needs a blank, -10 brings its
         // own minus sign, and the last flag needs a blank again: "a0 1-1 1".
         d.Command('a'), d.Flag(false), d.Flag(true), d.Number(-10), d.Flag(true);
       },
       "a0 1-1 1"},
      {"tenths", [](svg::PathData& d) { d.Command('h'), d.Number(5), d.Number(-5); }, "h.5-.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs its own path, since the letter written last decides whether the next one can
    // be left out.
    svg::PathData d;
    c.steps(d);
    EXPECT_EQ(d.Text(), c.data);
  }
}

// What is left out here is inherited: the svg element sets fill="none" and the fallback fonts, and
// a stroke is one pixel wide by default. Leaving out an attribute is therefore right only while
// AppendSvgStart writes those values.
TEST(ExchangeSvgMarkup, ElementsCarryOnlyWhatDiffersFromThePicture) {
  const std::string fallback(svg::kFallbackFonts);
  struct Case {
    const char* label;
    ElementStyle style;
    const char* element;
  } cases[] = {
      {"a fill", {Kind::Fill, 0x00FF00, 0, 0, ""}, "<path fill=\"#00FF00\" d=\"D\"/>\n"},
      {"a stroke of one pixel",
       {Kind::Stroke, 0x123456, 10, 0, ""},
       "<path stroke=\"#123456\" d=\"D\"/>\n"},
      {"a broader one, dashed",
       {Kind::Stroke, 0, 25, 1, ""},
       "<path stroke=\"#000000\" stroke-width=\"2.5\" stroke-dasharray=\"10 5\" d=\"D\"/>\n"},
      {"dots",
       {Kind::Dots, 0, 30, 0, ""},
       "<path stroke=\"#000000\" stroke-width=\"3\" "
       "stroke-linecap=\"round\" d=\"D\"/>\n"},
      {"texts in the fallback fonts",
       {Kind::Texts, 0xFF0000, 0, 0, fallback},
       "<g fill=\"#FF0000\">\nD</g>\n"},
      {"texts in a font of their own",
       {Kind::Texts, 0, 0, 0, "'F'," + fallback},
       "<g fill=\"#000000\" font-family=\"'F',Noto Sans Mono CJK JP,monospace\">\nD</g>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out;
    // The same body ends up inside the d attribute of a path but between the tags of a group of
    // texts.
    svg::AppendElement(out, c.style, "D");
    EXPECT_EQ(out, c.element);
  }
}

// Plain x and y suffice until a text is turned or stretched; then a transform takes over, in the
// order translate, rotate, scale, so that the stretch runs along the text's own direction. Angles
// are in tenths of a degree and change sign, as SVG turns clockwise: 450 becomes rotate(-45).
TEST(ExchangeSvgMarkup, ATextIsPlacedWithTheFewestAttributes) {
  struct Case {
    const char* label;
    // In order: x, y, angle, stretch, height and letter spacing. The stretch is in hundredths, the
    // others in tenths, so 150 is scale(1.5 1) and a height of 25 is a font size of 2.5.
    svg::TextPlacement at;
    std::u16string text;
    const char* element;
  } cases[] = {
      {"upright, unstretched",
       {15, -20, 0, 100, 100, 0},
       u"a&b",
       "<text x=\"1.5\" y=\"-2\" font-size=\"10\">a&amp;b</text>\n"},
      {"turned",
       {0, 0, 450, 100, 25, 0},
       u"a",
       "<text transform=\"translate(0 0)rotate(-45)\" font-size=\"2.5\">a</text>\n"},
      {"stretched, spaced",
       {10, 20, 0, 150, 100, -5},
       u"a",
       "<text transform=\"translate(1 2)scale(1.5 1)\" font-size=\"10\" "
       "letter-spacing=\"-.5\">a</text>\n"},
      {"both",
       {0, 0, -900, 33, 100, 0},
       u"",
       "<text transform=\"translate(0 0)rotate(90)scale(0.33 1)\" font-size=\"10\"></text>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out;
    svg::AppendText(out, c.at, c.text);
    EXPECT_EQ(out, c.element);
  }
}

TEST(ExchangeSvgMarkup, ThePictureOpensWithItsSizeAndGround) {
  std::string out;
  // The width is given in whole pixels but the height in tenths: 220 stays 220, while 665 becomes
  // 66.5.
  svg::AppendSvgStart(out, 220, 665, false, false);
  svg::AppendSvgEnd(out);
  // The ground is a rectangle written before any shape, because SVG paints in document order and a
  // later one would cover the drawing. The font list is spelled out here, so a change to
  // kFallbackFonts must be made here too.
  EXPECT_EQ(out,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"220\" height=\"66.5\" fill=\"none\" "
            "font-family=\"Noto Sans Mono CJK JP,monospace\">\n"
            "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n</svg>\n");
  // The functions only append, so the first picture has to be cleared before the second is
  // checked.
  out.clear();
  svg::AppendSvgStart(out, 1000, 10000, true, true);
  EXPECT_NE(out.find("fill=\"none\" shape-rendering=\"optimizeSpeed\" font-family"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("fill=\"#000000\"/>\n"), std::string::npos) << out;
}

}  // namespace
