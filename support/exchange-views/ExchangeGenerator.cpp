/*
 * Makes the lines of a synthetic exchange file from a seed and counts the entities among them.
 * Both generators start with the same fixed header, then have one Writer gather lines until the
 * wanted number of entities or curves is reached. Writer holds the only state: the lines, the
 * entity count and the random engine. Each draw moves that engine on, so adding, dropping or
 * reordering a draw changes what is generated after it. EncodeUtf16Le stands apart and turns
 * finished lines into file bytes.
 */
#include "support/exchange-views/ExchangeGenerator.h"

#include <random>

#include "common/MyFunc.h"

namespace {

class Writer {
 public:
  explicit Writer(std::uint64_t seed) : random_(seed) {}
  GeneratedExchange out;

  // A coordinate as drawings hold them: millimetres with up to 3 decimals.
  double Coordinate() { return static_cast<double>(Between(-2000000, 2000000)) / 1000.0; }
  double Length() { return static_cast<double>(Between(1, 500000)) / 1000.0; }
  double Angle() { return static_cast<double>(Between(0, 3600000)) / 10000.0; }
  // Both ends are included. The standard fixes the engine's sequence but not the distribution's,
  // so another standard library may give other values for the same seed.
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  void Line(std::u16string line) { out.lines.push_back(std::move(line)); }
  // A line that completes an entity for the reader must come through here and the others through
  // Line, or the count no longer matches the file.
  void Entity(std::u16string line) {
    Line(std::move(line));
    ++out.entities;
  }
  // Numbers joined by blanks after a command word (none for a bare segment).
  std::u16string Numbers(std::u16string word, std::initializer_list<double> values) {
    for (double v : values) {
      // An empty word gets no blank before its first number, so a bare segment starts with its
      // coordinate.
      if (!word.empty()) word += u' ';
      AppendFloatText(word, v);
    }
    return word;
  }

 private:
  std::mt19937_64 random_;
};

// Text draws an index from 0 to 7, so the range there must change with the number of entries here.
constexpr const char16_t* kTexts[] = {
    u"壁 芯 W=120", u"寸法線 ＡＢ-3",  u"開口部 900×2100",          u"設備配管 φ50",
    u"north wall",  u"図面番号 A-101", u"仕上げ: 石膏ボード t12.5", u"階段 12段",
};
constexpr const char16_t* kFonts[] = {u"ＭＳ ゴシック", u"ＭＳ 明朝", u"Arial"};

void Header(Writer& w) {
  w.Line(u"file=C:\\図面\\生成 plan.jww");
  w.Line(u"hk 0");
  w.Line(u"hs 1 1 1 1 50 50 100 100 1 1 1 1 1 1 1 1");
  w.Line(u"hzs 841 594");
  w.Line(u"hcw 2 2.5 3 3.5 4 5 6 7 8 10");
  w.Line(u"hch 2 2.5 3 3.5 4 5 6 7 8 10");
  w.Line(u"hcd 0 0 0 0 0.5 0.5 1 1 1 1");
  w.Line(u"hcc 1 2 3 4 5 6 7 8 9 2");
  w.Line(u"hrgb 0 12632064 49152 12632256 16711680 8421376 8388863 16744703");
  w.Line(u"hn -1000 -1000 1000 1000");
  // The digit is hexadecimal: g = 10 gives "lgA 2". The name line has no such digit, so it
  // directly follows its group's line.
  for (int g = 0; g < 16; ++g) {
    w.Line(u"lg" + std::u16string(1, u"0123456789ABCDEF"[g]) + u" 2");
    w.Line(u"lgnグループ" + IntToText(g));
  }
}

void Attributes(Writer& w) {
  switch (w.Between(0, 5)) {
    case 0:
      w.Line(u"lg" + std::u16string(1, u"0123456789ABCDEF"[w.Between(0, 15)]));
      break;
    case 1:
      w.Line(u"ly" + std::u16string(1, u"0123456789ABCDEF"[w.Between(0, 15)]));
      break;
    case 2:
      w.Line(u"lc" + IntToText(w.Between(1, 9)));
      break;
    case 3:
      w.Line(u"lt" + IntToText(w.Between(1, 9)));
      break;
    case 4:
      w.Line(u"lw" + IntToText(w.Between(0, 50)));
      break;
    default:
      w.Line(u"lc10 " + IntToText(w.Between(0, 0xFFFFFF)));
      break;
  }
}

void Text(Writer& w, const char16_t* word) {
  std::u16string line = w.Numbers(word, {w.Coordinate(), w.Coordinate(), 1, 0});
  line += u" \"";
  line += kTexts[w.Between(0, 7)];
  w.Entity(std::move(line));
}

void OneEntity(Writer& w) {
  // The limits below are running totals, so a kind's share is the gap between neighbours: 57 is
  // past 55 but under 60, a full circle, which 5 draws in 100 give.
  const int pick = w.Between(0, 99);
  if (pick < 45) {
    w.Entity(w.Numbers(u"", {w.Coordinate(), w.Coordinate(), w.Coordinate(), w.Coordinate()}));
  } else if (pick < 55) {
    w.Line(u"pl");
    double x = w.Coordinate(), y = w.Coordinate();
    for (int k = w.Between(3, 10); k > 0; --k) {
      const double nx = x + w.Length(), ny = y + w.Length();
      w.Entity(w.Numbers(u"", {x, y, nx, ny}));
      x = nx, y = ny;
    }
    w.Line(u"#");
  } else if (pick < 60) {
    w.Entity(w.Numbers(u"ci", {w.Coordinate(), w.Coordinate(), w.Length()}));
  } else if (pick < 64) {
    w.Entity(
        w.Numbers(u"ci", {w.Coordinate(), w.Coordinate(), w.Length(), w.Angle(), w.Angle(), 1, 0}));
  } else if (pick < 72) {
    if (w.Between(0, 9) == 0) w.Line(u"cn$" + std::u16string(kFonts[w.Between(0, 2)]));
    if (w.Between(0, 4) == 0) w.Line(u"cn" + IntToText(w.Between(0, 10)));
    Text(w, pick < 68 ? u"ch" : u"cs");
  } else if (pick < 75) {
    w.Entity(w.Numbers(u"pt", {w.Coordinate(), w.Coordinate()}));
  } else if (pick < 77) {
    w.Entity(w.Numbers(u"pt", {w.Coordinate(), w.Coordinate(), 1, w.Angle(), 3}));
  } else if (pick < 82) {
    w.Line(u"msg");
    const double x = w.Coordinate(), y = w.Coordinate(), length = w.Length();
    // Not counted, because the three lines of a dimension are one entity, counted with the text.
    // With x = 100 and length = 50 the line ends at 150 and the text sits at 125, one unit higher.
    w.Line(w.Numbers(u"", {x, y, x + length, y}));
    std::u16string text = w.Numbers(u"cs", {x + length / 2, y + 1, 1, 0});
    text += u" \"";
    AppendFloatText(text, length);
    w.Entity(std::move(text));
  } else if (pick < 84) {
    w.Entity(w.Numbers(u"BL", {w.Coordinate(), w.Coordinate()}) + u" 部品" +
             IntToText(w.Between(1, 40)));
  } else if (pick < 94) {
    const double x = w.Coordinate(), y = w.Coordinate();
    const double d = w.Length();
    switch (w.Between(0, 2)) {
      case 0:
        w.Entity(w.Numbers(u"sl", {x, y, x + d, y + d}));
        break;
      case 1:
        w.Entity(w.Numbers(u"sl", {x, y, x + d, y, x, y + d}));
        break;
      default:
        w.Entity(w.Numbers(u"sl", {x, y, x + d, y, x + d, y + d, x, y + d}));
        break;
    }
  } else {
    // The last value: a code of 0 or 100 for "sc" and "se", the inner
    // radius for "so" and "sg".
    static constexpr const char16_t* kCircular[] = {u"sc", u"se", u"so", u"sg"};
    const int kind = w.Between(0, 3);
    const double r = w.Length();
    // Half of r keeps the inner radius below the outer: r = 8 gives 4.
    w.Entity(w.Numbers(kCircular[kind], {w.Coordinate(), w.Coordinate(), r, 1, 0, 0, 360,
                                         kind < 2 ? (w.Between(0, 1) ? 100.0 : 0.0) : r / 2}));
  }
  if (w.Between(0, 19) == 0) w.Line(u"z" + IntToText(w.Between(1, 5)));
  if (w.Between(0, 49) == 0) w.Line(u"hhp" + IntToText(w.Between(1, 99)));
}

}  // namespace

GeneratedExchange GenerateExchange(std::int64_t entities, std::uint64_t seed) {
  Writer w(seed);
  w.out.lines.reserve(static_cast<std::size_t>(entities + entities / 2 + 64));
  Header(w);
  // A curve adds 3 to 10 entities at once, so the count may pass the target: from 99 of 100 it can
  // reach 109.
  while (w.out.entities < entities) {
    if (w.Between(0, 7) == 0) Attributes(w);
    OneEntity(w);
  }
  // A plain return would copy the lines, since `out` is a member and not itself a local variable.
  return std::move(w.out);
}

GeneratedExchange GenerateCurves(std::int64_t curves, int segmentsPerCurve, std::uint64_t seed) {
  Writer w(seed);
  // Each curve needs two lines more, for "pl" and "#"; the 64 covers the 42 header lines and some
  // attribute lines. 100 curves of 20 segments reserve 2264 and use 2244.
  w.out.lines.reserve(static_cast<std::size_t>(curves * (segmentsPerCurve + 2) + 64));
  Header(w);
  for (std::int64_t c = 0; c < curves; ++c) {
    if (c % 50 == 0) Attributes(w);
    w.Line(u"pl");
    double x = w.Coordinate(), y = w.Coordinate();
    for (int k = 0; k < segmentsPerCurve; ++k) {
      const double nx = x + w.Length(), ny = y - w.Length();
      w.Entity(w.Numbers(u"", {x, y, nx, ny}));
      x = nx, y = ny;
    }
    w.Line(u"#");
  }
  return std::move(w.out);
}

std::string EncodeUtf16Le(const std::vector<std::u16string>& lines) {
  std::string out = "\xFF\xFE";
  // Low byte first: U+58C1 goes out as C1 58.
  auto put = [&](char16_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  for (const auto& line : lines) {
    for (char16_t u : line) put(u);
    put(u'\r');
    put(u'\n');
  }
  return out;
}
