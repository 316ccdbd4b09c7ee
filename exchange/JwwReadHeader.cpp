// The reader's lines that are not entities: header values, layer tables,
// attribute lines, curve and dimension markers, indicated points.
#include <algorithm>

#include "common/AsciiNumbers.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwRules.h"

namespace {

template <class Char, std::size_t N>
bool Begins(std::basic_string_view<Char> f0, const char (&word)[N]) {
  if (f0.size() < N - 1) return false;
  for (std::size_t k = 0; k + 1 < N; ++k)
    if (f0[k] != static_cast<Char>(word[k])) return false;
  return true;
}
template <class Char, std::size_t N>
bool Is(std::basic_string_view<Char> f0, const char (&word)[N]) {
  return f0.size() == N - 1 && Begins(f0, word);
}
// Where the word first occurs in the field; npos when it does not.
template <class Char, std::size_t N>
std::size_t Find(std::basic_string_view<Char> f0, const char (&word)[N]) {
  for (std::size_t at = 0; at + N - 1 <= f0.size(); ++at)
    if (Begins(f0.substr(at), word)) return at;
  return std::u16string_view::npos;
}

// The one character at `at` read as a hexadecimal digit; 0 when there is none.
template <class Char>
std::int32_t HexDigitAt(std::basic_string_view<Char> f0, std::size_t at) {
  if (at >= f0.size()) return 0;
  return std::max(0, HexDigitValue(f0[at]));
}

bool InTable(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A layer-group or layer name: the command word's tail, then every further
// field after one blank.
template <class Char>
std::u16string NameOf(const TJGdata::FieldsOf<Char>& f) {
  std::u16string name = ModelText(f[0].substr(3));
  for (int k = 1; k < f.n; ++k) {
    name += u' ';
    name += ModelText(f[k]);
  }
  return name;
}

}  // namespace

// Each of the three groups of rows first looks at the first unit: only the
// words it knows begin with it.
template <class Char>
bool TJGdata::ApplyHeaderLine(const FieldsOf<Char>& f) {
  const auto f0 = f[0];
  const int n = f.n;
  if (f.FirstMayHoldEquals() && Find(f0, "file=") != f0.npos) {
    ZumenFile = ModelText(f0.substr(5));
    return true;
  }
  if (f0[0] != 'h' && f0[0] != 'b' && f0[0] != 'l') return false;
  if (Is(f0, "hk") && n >= 2) {
    Jikukaku = f.R(1);
  } else if (Is(f0, "hs") && n >= 17) {
    for (int k = 1; k <= 16; ++k) LGrpScale[static_cast<std::size_t>(k - 1)] = f.R(k);
  } else if (Is(f0, "hzs") && n >= 3) {
    ZumenXsize = f.R(1);
    ZumenYsize = f.R(2);
  } else if (Is(f0, "hcw") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].mw = f.R(k);
  } else if (Is(f0, "hch") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].mh = f.R(k);
  } else if (Is(f0, "hcd") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].md = f.R(k);
  } else if (Is(f0, "hcc") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].col = f.I(k);
  } else if (Is(f0, "bz")) {
    Zusun = true;
  } else if (Is(f0, "hn") && n >= 5) {
    AreaX1 = f.R(1);
    AreaY1 = f.R(2);
    AreaX2 = f.R(3);
    AreaY2 = f.R(4);
  } else if (Is(f0, "hrgb") && n >= 9) {
    // Values past the table's 356 entries have no place and are dropped.
    for (int k = 1; k < n && k <= RGB.Size(); ++k) RGB[k] = f.I(k);
  } else if (Begins(f0, "lgn")) {
    if (InTable(w_LGrp, LGrpName.size())) LGrpName[w_LGrp] = NameOf(f);
  } else if (Begins(f0, "lyn")) {
    // A group or layer set out of range by another operation has no entry.
    if (w_LGrp >= 0 && w_LGrp <= 15 && w_Lay >= 0 && w_Lay <= 15 &&
        InTable(w_LGrp * 16 + w_Lay, LayName.size()))
      LayName[w_LGrp * 16 + w_Lay] = NameOf(f);
  } else {
    return false;
  }
  return true;
}

template <class Char>
bool TJGdata::ApplyAttributeLine(const FieldsOf<Char>& f) {
  const auto f0 = f[0];
  const int n = f.n;
  if (f0[0] != 'l' && f0[0] != 'c' && f0[0] != 'z' && f0[0] != 'p') return false;
  if (Begins(f0, "lg")) {
    const std::int32_t g = HexDigitAt(f0, 2);
    if (w_FlgLGrp) {
      CurLGrp = g;
      w_FlgLGrp = false;
    }
    w_LGrp = g;
    if (n >= 2 && InTable(g, LGrpStat.size())) LGrpStat[g] = f.I(1);
  } else if (Begins(f0, "ly")) {
    const std::int32_t l = HexDigitAt(f0, 2);
    if (w_FlgLay) {
      CurLay = l;
      w_FlgLay = false;
    }
    w_Lay = l;
    if (n >= 2 && w_LGrp >= 0 && w_LGrp <= 15 && InTable(w_LGrp * 16 + l, LayStat.size()))
      LayStat[w_LGrp * 16 + l] = f.I(1);
  } else if (Begins(f0, "lc")) {
    const std::int32_t c = ToInt(f0.substr(2));
    if (w_FlgCol) {
      CurCol = c;
      w_FlgCol = false;
    }
    w_Col = c;
    if (c == 10 && n >= 2) w_SlCol = f.I(1);
  } else if (Begins(f0, "lt")) {
    const std::int32_t t = ToInt(f0.substr(2));
    if (w_FlgLtp) {
      CurLtp = t;
      w_FlgLtp = false;
    }
    w_Ltp = t;
  } else if (Begins(f0, "lw")) {
    const std::int32_t w = ToInt(f0.substr(2));
    if (w_FlgWid) {
      CurWid = w;
      w_FlgWid = false;
    }
    w_Wid = w;
    WidF = true;
  } else if (Begins(f0, "cn$")) {
    const std::u16string font = ModelText(f0.substr(3));
    if (CurFont.empty()) CurFont = font;
    if (w_Font != font) w_Font = font;
  } else if (Begins(f0, "cn")) {
    const std::int32_t k = ToInt(f0.substr(2));
    const bool freeSizes = k == 0 && n >= 5;
    if (w_FlgMjs) {
      CurMjs = k;
      if (freeSizes) {
        CurMjsW = f.R(1);
        CurMjsH = f.R(2);
        CurMjsD = f.R(3);
        CurMjsC = f.I(4);
      }
      w_FlgMjs = false;
    }
    w_Mjs = k;
    if (freeSizes) {
      w_MjsW = f.R(1);
      w_MjsH = f.R(2);
      w_MjsD = f.R(3);
      w_MjsC = f.I(4);
    }
  } else if (Begins(f0, "cc")) {
    const char16_t digit = f0.size() > 2 ? static_cast<char16_t>(f0[2]) : u'x';
    w_Mbs = jww::ClampTextSize(digit - u'0');
  } else if (f0.size() == 2 && f0[0] == u'z' && f0[1] >= u'1' && f0[1] <= u'5') {
    // Attribute markers apply to the next entity only and leave a curve open.
    w_Attr |= 1 << (f0[1] - u'1');
    return true;
  } else if (Begins(f0, "pn")) {
    w_PtCol = ToInt(f0.substr(2));
  } else {
    return false;
  }
  w_CrvFl = false;
  return true;
}

template <class Char>
bool TJGdata::ApplyMarkerLine(const FieldsOf<Char>& f) {
  using View = std::basic_string_view<Char>;
  const View f0 = f[0];
  if (f0[0] != 'p' && f0[0] != 'm' && f0[0] != '#' && f0[0] != 'h') return false;
  if (Is(f0, "pl")) {
    w_CrvNo = static_cast<std::int32_t>(std::int64_t{w_CrvNo} + 1);
    w_CrvFl = true;
    w_DimFl = false;
  } else if (Is(f0, "msg")) {
    w_DimFl = true;
    w_CrvFl = false;
  } else if (Is(f0, "#")) {
    w_CrvFl = false;
    w_DimFl = false;
  } else if (Begins(f0, "hp") && f.n >= 3) {
    // hp<number>[-|ln|ci|ch]: the last of the markers found gives the kind.
    View number = f0.substr(2);
    std::int32_t sta = 0;
    const std::size_t found[] = {Find(f0, "-"), Find(f0, "ln"), Find(f0, "ci"), Find(f0, "ch")};
    for (std::int32_t s = 1; s <= 4; ++s) {
      const std::size_t at = found[s - 1];
      if (at == View::npos) continue;
      sta = s;
      number = at >= 2 ? f0.substr(2, at - 2) : View();
    }
    const std::int32_t k = ToInt(number);
    if (k >= 1 && k <= 99 && InTable(k, IPoints.size())) {
      IPoints[k] = {true, f.R(1), f.R(2), sta};
      ++IPointN;
    }
  } else if (Begins(f0, "hhp")) {
    View number = f0.substr(3);
    for (const std::size_t at : {Find(f0, "ln"), Find(f0, "ci"), Find(f0, "ch")}) {
      if (at != View::npos && at >= 3) number = f0.substr(3, at - 3);
    }
    w_IPNo = ToInt(number);
  } else {
    return false;
  }
  return true;
}

template bool TJGdata::ApplyHeaderLine(const FieldsOf<char>&);
template bool TJGdata::ApplyHeaderLine(const FieldsOf<char16_t>&);
template bool TJGdata::ApplyAttributeLine(const FieldsOf<char>&);
template bool TJGdata::ApplyAttributeLine(const FieldsOf<char16_t>&);
template bool TJGdata::ApplyMarkerLine(const FieldsOf<char>&);
template bool TJGdata::ApplyMarkerLine(const FieldsOf<char16_t>&);
