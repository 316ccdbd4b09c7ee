// The picture of a model: texts laid out as the host lays them out, widths
// and colours a person can tell apart on either ground, shapes gathered in
// few paths, and nothing but XML and finite numbers in the file.
#include "support/exchange-views/ExchangeSvg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/exchange-views/ExchangeGenerator.h"
#include "support/exchange-views/ExchangeSvgMarkup.h"
#include "support/exchange-views/ExchangeSvgStyle.h"
#include "support/exchange-views/ExchangeSvgWriter.h"
#include "tests/TestSupport.h"

namespace {

// Lines as an exchange file: a mark, CR LF after each.
std::string Crlf(std::string_view lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start);
    bytes += std::string(lines.substr(start, end - start)) + "\r\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return bytes;
}

std::string Render(std::string_view lines, SvgOptions options = {}) {
  TJGdata jg;
  EXPECT_TRUE(jg.OpenTempBytes(Crlf(lines)));
  return ExchangeToSvg(jg, options);
}

std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.push_back((*it)[1]);
  return found;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A text's height, character width and spacing: at 220 pixels wide the
// drawing below maps 100 units onto 200 pixels (scale 2).
TEST(ExchangeSvg, TextsAtTheirHeightWidthAndSpacing) {
  const std::string svg = Render(
      "0 -10 100 -10\n"
      "cn0 10 5 1 2\n"
      "ch 0 0 1 0 \"ab壁",
      {220});
  // Height 5 is 10 pixels; width 10 over height 5 stretches the characters
  // twice; the spacing of 1 unit is 2 pixels, 1 before the stretch.
  EXPECT_NE(svg.find("<text transform=\"translate(10 20)scale(2 1)\" font-size=\"10\" "
                     "letter-spacing=\"1\">ab壁</text>"),
            std::string::npos)
      << svg;
}

// The extent is the text's as laid out: half-width characters take half
// the width, the spacing comes between characters.
TEST(ExchangeSvg, ATextAloneSpansItsLayout) {
  // "ab壁": 0.5 + 0.5 + 1 characters of width 10, two spacings of 1: 22
  // units long and 5 high, onto 200 pixels: 20 + 5 * 200 / 22 pixels high.
  const std::string svg = Render("cn0 10 5 1 2\nch 0 0 1 0 \"ab壁", {220});
  EXPECT_NE(svg.find("width=\"220\" height=\"66\""), std::string::npos) << svg;
}

TEST(ExchangeSvg, ATextTooSmallToReadIsALineAlongIt) {
  const std::string svg = Render("0 0 1000 0\ncn0 1 1 0 2\nch 0 100 1 0 \"plan", {220});
  EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
  EXPECT_EQ(Count(svg, "<path"), 2u) << svg;  // the line, then the text's
}

TEST(ExchangeSvg, EveryWidthHasAStrokeOfItsOwn) {
  std::string lines;
  const int widths[] = {0, 1, 2, 3, 5, 10, 20, 50, 100, 500};
  for (int w : widths) lines += "lw" + std::to_string(w) + "\n0 " + std::to_string(w) + " 10 0\n";
  const std::vector<std::string> strokes =
      All(Render(lines), "<path stroke=\"#[0-9A-F]+\"(?: stroke-width=\"([^\"]+)\")?");
  ASSERT_EQ(strokes.size(), std::size(widths));
  double last = 0;
  for (const std::string& s : strokes) {
    const double w = s.empty() ? 1 : std::stod(s);
    EXPECT_GE(w, last + 0.2) << "stroke widths " << ::testing::PrintToString(strokes);
    last = w;
  }
}

TEST(ExchangeSvg, ColourTenTakesTheColourValueInForce) {
  struct Case {
    const char* label;
    const char* lines;
    std::vector<std::string> strokes;
  } cases[] = {
      {"after a solid of colour 10", "lc10 255\nsl 0 0 1 0 1 1\n0 0 9 9", {"#FF0000"}},
      {"before one", "lc10 16711680\n0 0 9 9\nsl 0 0 1 0 1 1", {"#0000FF"}},
      {"each after its own",
       "lc10 255\nsl 0 0 1 0 1 1\n0 0 9 9\nlc10 16711680\nsl 0 0 1 0 1 1\n0 0 9 1",
       {"#FF0000", "#0000FF"}},
      {"no solid to tell it", "lc10 255\n0 0 9 9", {"#000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(All(Render(c.lines), "<path stroke=\"(#[0-9A-F]+)\""), c.strokes);
  }
}

TEST(ExchangeSvg, ColoursStandOutFromTheGround) {
  struct Case {
    const char* label;
    std::uint32_t rgb;
    bool black;
    std::uint32_t shown;  // 1: moved, any colour of enough contrast
  } cases[] = {
      {"black on white", 0x000000, false, 0x000000}, {"blue on white", 0x0000FF, false, 0x0000FF},
      {"white on white", 0xFFFFFF, false, 0x000000}, {"yellow on white", 0xFFFF00, false, 1},
      {"light grey on white", 0xC0C0C0, false, 1},   {"black on black", 0x000000, true, 0xFFFFFF},
      {"yellow on black", 0xFFFF00, true, 0xFFFF00}, {"dark blue on black", 0x000080, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::uint32_t shown = svg::OnGround(c.rgb, c.black);
    if (c.shown != 1) {
      EXPECT_EQ(shown, c.shown);
      continue;
    }
    EXPECT_NE(shown, c.rgb);
    // The moved colour keeps its hue: its largest channel stays largest.
    const int r = shown >> 16, g = (shown >> 8) & 0xFF, b = shown & 0xFF;
    if (c.rgb == 0xFFFF00) {
      EXPECT_TRUE(r > b && g > b);
    }
    if (c.rgb == 0x000080) {
      EXPECT_TRUE(b > r && b > g);
    }
  }
  const std::string svg = Render("lc2\n0 0 9 9", {1000, 10, true});
  EXPECT_NE(svg.find("fill=\"#000000\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path stroke=\"#FFFFFF\""), std::string::npos) << svg;
}

TEST(ExchangeSvg, ConsecutiveShapesOfOneStyleShareAPath) {
  std::string lines;
  for (int k = 0; k < 10; ++k) lines += "0 " + std::to_string(k) + " 9 " + std::to_string(k) + "\n";
  EXPECT_EQ(Count(Render(lines), "<path"), 1u);
  // A polyline is one piece: each segment goes on from where the last ended.
  const std::string polyline = Render("pl\n0 0 1 0\n1 0 1 1\n1 1 0 1\n#");
  EXPECT_EQ(Count(polyline, "<path"), 1u);
  const std::vector<std::string> d = All(polyline, " d=\"([^\"]*)\"");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].find_first_of("mM", 1), std::string::npos) << polyline;
  // Another colour opens another path; so does the seventeenth piece.
  EXPECT_EQ(Count(Render(lines + "lc3\n0 0 5 5\n"), "<path"), 2u);
  for (int k = 10; k < 20; ++k)
    lines += "0 " + std::to_string(k) + " 9 " + std::to_string(k) + "\n";
  EXPECT_EQ(Count(Render(lines), "<path"), 2u);
  // A shape joins an earlier path of its style past shapes it does not
  // touch, never past one it may paint over or under.
  EXPECT_EQ(Count(Render("lc2\n0 0 10 0\nlc6\n0 50 10 50\nlc2\n0 100 10 100"), "<path"), 2u);
  EXPECT_EQ(Count(Render("lc2\n0 0 10 0\nlc6\n5 -5 5 5\nlc2\n0 1 10 1"), "<path"), 3u);
}

// Every number of the picture: finite, at most `bound`, and in tenths at
// most; no exponent, no "inf", no "nan".
void ExpectShortNumbers(const std::string& svg, double bound) {
  EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  const auto digit = [&](std::size_t k) { return k < svg.size() && std::isdigit(svg[k]); };
  for (std::size_t at = 0; (at = svg.find_first_of("0123456789.", at)) != std::string::npos;) {
    const std::size_t end = std::min(svg.find_first_not_of("0123456789.", at), svg.size());
    const std::string n = svg.substr(at, end - at);
    const bool colour = at > 0 && svg[at - 1] == '#';
    at = end;
    if (colour || n.find_first_of("0123456789") == std::string::npos) continue;
    EXPECT_FALSE((svg[end] == 'e' || svg[end] == 'E') &&
                 (digit(end + 1) || svg[end + 1] == '+' || svg[end + 1] == '-'))
        << n << svg.substr(end, 4);
    EXPECT_LE(std::stod(n), bound) << n;
    const std::size_t point = n.find('.');
    if (point != std::string::npos) {
      EXPECT_LE(n.size() - point - 1, 2u) << n;  // tenths, and a stretch's hundredths
    }
  }
}

TEST(ExchangeSvg, NumbersAreFiniteAndFewDigits) {
  const char* drawings[] = {
      "1e308 0 -1e308 0\nci 0 0 1e308\nci 0 1e308 5\nsc 0 0 1e300 1 0 0 1e300 0\n"
      "0 0 0.123456 0.654321",
      // Characters stretched past what a picture shows: an empty text and
      // one whose spacing takes back its width.
      "cn0 1e308 5 0 2\nch 0 0 1 0 \"\n0 0 10 10",
      "cn0 1e10 5 -1e10 2\nch 0 0 1 0 \"ab\n0 0 10 10",
  };
  for (const char* lines : drawings) {
    SCOPED_TRACE(lines);
    ExpectShortNumbers(Render(lines), 20000);
  }
}

// The escaping itself is ExchangeSvgMarkupTest's; here, that texts go
// through it.
TEST(ExchangeSvg, TextsHoldOnlyWhatXmlAllows) {
  EXPECT_NE(Render("ch 0 0 1 0 \"a<b&c\"d").find(">a&lt;b&amp;c&quot;d</text>"), std::string::npos);
}

// The bytes of whole pictures, pinned: every kind of entity, and a
// generated drawing of 400 entities (shapes of many styles sharing paths,
// texts turned and stretched) on the black ground at a width where many of
// its texts are texts. A faster writer must write exactly these.
TEST(ExchangeSvg, WholePicturesAreTheBytesPinned) {
  struct Case {
    const char* drawing;
    SvgOptions options;
    const char* picture;
  } cases[] = {
      {"every-line-kind.txt", {}, "every-line-kind.svg"},
      {"generated-drawing.txt", {4000, 10, true}, "generated-drawing-black-4000.svg"},
  };
  const std::filesystem::path data(TOLVAR_TEST_DATA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile((data / c.drawing).u16string()));
    const std::string svg = ExchangeToSvg(jg, c.options), pinned = ReadBytes(data / c.picture);
    const auto [at, _] = std::mismatch(svg.begin(), svg.end(), pinned.begin(), pinned.end());
    EXPECT_EQ(svg, pinned) << "first difference at byte " << at - svg.begin();
  }
}

// Shapes are made in blocks of the drawing order on several threads; the
// picture is the one-thread picture, colour 10 included where its value
// changes inside a block and where a block starts with none in force yet.
TEST(ExchangeSvg, ThreadsDrawThePictureOfOneThread) {
  // Solids of colour 10 in red, blue and green among 10,000 lines of
  // colour 10, the blocks of the drawing order starting between them; the
  // lines before the first solid take its value.
  std::string lines = "lc10 0\n";
  for (int k = 0; k < 10000; ++k) {
    if (k == 2000) lines += "lc10 255\nsl 0 0 1 0 1 1\n";
    if (k == 5000) lines += "lc10 16711680\nsl 0 0 1 0 1 1\n";
    if (k == 9000) lines += "lc10 65280\nsl 0 0 1 0 1 1\n";
    lines += "0 " + std::to_string(k % 97) + " 9 " + std::to_string(k % 89) + "\n";
  }
  std::vector<std::string> runs;
  for (const std::string& c : All(Render(lines), "<path stroke=\"(#[0-9A-F]+)\""))
    if (runs.empty() || runs.back() != c) runs.push_back(c);
  EXPECT_EQ(runs, (std::vector<std::string>{"#FF0000", "#0000FF", "#008000"}));  // green darkened

  TJGdata colour10, generated;
  ASSERT_TRUE(colour10.OpenTempBytes(Crlf(lines)));
  ASSERT_TRUE(generated.OpenTempBytes(EncodeUtf16Le(GenerateExchange(10000).lines)));
  for (const auto& [label, jg] : {std::pair<const char*, const TJGdata*>{"colour 10", &colour10},
                                  {"generated", &generated}}) {
    SCOPED_TRACE(label);
    SvgOptions one;
    one.threads = 1;
    const std::string alone = ExchangeToSvg(*jg, one);
    for (int threads : {2, 3, 8}) {
      SvgOptions many;
      many.threads = threads;
      EXPECT_EQ(ExchangeToSvg(*jg, many), alone) << threads << " threads";
    }
  }
}

// A number the reader never gives (NaN, an infinity) or the largest one,
// set in code into each field of each kind in turn.
TEST(ExchangeSvg, ANonFiniteNumberSetInCodeStillGivesFiniteNumbers) {
  using Set = void (*)(TJGdata&, double);
#define EVERY(array, field)                                                    \
  std::pair<const char*, Set> {                                                \
#array "." #field, [](TJGdata& jg, double v) {                               \
      for (auto& e : jg.array) e.field = v;                                      \
    } \
  }
  const std::pair<const char*, Set> fields[] = {
      EVERY(EntLine, x1),    EVERY(EntLine, y1),    EVERY(EntLine, x2),    EVERY(EntLine, y2),
      EVERY(EntCirc, cx),    EVERY(EntCirc, cy),    EVERY(EntCirc, cr),    EVERY(EntArc, cx),
      EVERY(EntArc, cy),     EVERY(EntArc, cr),     EVERY(EntArc, sa),     EVERY(EntArc, ea),
      EVERY(EntArc, he),     EVERY(EntArc, ka),     EVERY(EntText, mw),    EVERY(EntText, mh),
      EVERY(EntText, md),    EVERY(EntText, x1),    EVERY(EntText, y1),    EVERY(EntText, x2),
      EVERY(EntText, y2),    EVERY(EntPnt, px),     EVERY(EntPnt, py),     EVERY(EntMark, px),
      EVERY(EntMark, py),    EVERY(EntMark, bai),   EVERY(EntMark, ang),   EVERY(EntDim, lin.x1),
      EVERY(EntDim, lin.y2), EVERY(EntDim, txt.mw), EVERY(EntDim, txt.mh), EVERY(EntDim, txt.md),
      EVERY(EntDim, txt.x1), EVERY(EntDim, txt.y2), EVERY(EntBlk, px),     EVERY(EntBlk, py),
      EVERY(EntSld2, x1),    EVERY(EntSld2, y2),    EVERY(EntSld3, x1),    EVERY(EntSld3, y3),
      EVERY(EntSld4, x2),    EVERY(EntSld4, y4),    EVERY(EntSldC, cx),    EVERY(EntSldC, cr),
      EVERY(EntSldC, he),    EVERY(EntSldC, ka),    EVERY(EntSldC, sa),    EVERY(EntSldC, da),
      EVERY(EntSldE, cy),    EVERY(EntSldE, da),    EVERY(EntSldO, cr),    EVERY(EntSldO, he),
      EVERY(EntSldO, sa),    EVERY(EntSldO, da),    EVERY(EntSldO, ri),    EVERY(EntSldG, ka),
      EVERY(EntSldG, ri),
  };
#undef EVERY
  const std::u16string fixture =
      (std::filesystem::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string();
  for (const bool emptyTexts : {false, true})
    for (const auto& [label, set] : fields)
      for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308}) {
        SCOPED_TRACE(std::string(label) + " = " + std::to_string(v) +
                     (emptyTexts ? ", texts empty" : ""));
        TJGdata jg;
        ASSERT_TRUE(jg.OpenTempFile(fixture));
        if (emptyTexts)
          for (TJwwEntText& t : jg.EntText) t.st.clear();
        set(jg, v);
        ExpectShortNumbers(ExchangeToSvg(jg), 20000);
      }
}

}  // namespace
