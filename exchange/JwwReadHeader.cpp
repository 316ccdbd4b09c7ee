// The reader's lines that are not entities: header values, layer tables,
// attribute lines, curve and dimension markers, indicated points.
#include <algorithm>

#include "exchange/JwwFields.h"
#include "exchange/JwwRules.h"

namespace {

using View = std::u16string_view;

bool Is(View f0, View word) {
  return f0 == word;
}
bool Begins(View f0, View word) {
  return f0.substr(0, word.size()) == word;
}

// The one character at `at` read as a hexadecimal digit; 0 when there is none.
std::int32_t HexDigitAt(View f0, std::size_t at) {
  if (at >= f0.size()) return 0;
  return std::max(0, HexDigitValue(f0[at]));
}

bool InTable(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A layer-group or layer name: the command word's tail, then every further
// field after one blank.
std::u16string NameOf(const TJGdata::Fields& f) {
  std::u16string name(f[0].substr(3));
  for (int k = 1; k < f.n; ++k) {
    name += u' ';
    name += f[k];
  }
  return name;
}

}  // namespace

bool TJGdata::ApplyHeaderLine(const Fields& f) {
  const View f0 = f[0];
  const int n = f.n;
  if (f0.find(u"file=") != View::npos) {
    ZumenFile = f0.substr(5);
  } else if (Is(f0, u"hk") && n >= 2) {
    Jikukaku = f.R(1);
  } else if (Is(f0, u"hs") && n >= 17) {
    for (int k = 1; k <= 16; ++k) LGrpScale[static_cast<std::size_t>(k - 1)] = f.R(k);
  } else if (Is(f0, u"hzs") && n >= 3) {
    ZumenXsize = f.R(1);
    ZumenYsize = f.R(2);
  } else if (Is(f0, u"hcw") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].mw = f.R(k);
  } else if (Is(f0, u"hch") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].mh = f.R(k);
  } else if (Is(f0, u"hcd") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].md = f.R(k);
  } else if (Is(f0, u"hcc") && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].col = f.I(k);
  } else if (Is(f0, u"bz")) {
    Zusun = true;
  } else if (Is(f0, u"hn") && n >= 5) {
    AreaX1 = f.R(1);
    AreaY1 = f.R(2);
    AreaX2 = f.R(3);
    AreaY2 = f.R(4);
  } else if (Is(f0, u"hrgb") && n >= 9) {
    // Values past the table's 356 entries have no place and are dropped.
    for (int k = 1; k < n && k <= RGB.Size(); ++k) RGB[k] = f.I(k);
  } else if (Begins(f0, u"lgn")) {
    if (InTable(w_LGrp, LGrpName.size())) LGrpName[w_LGrp] = NameOf(f);
  } else if (Begins(f0, u"lyn")) {
    // A group or layer set out of range by another operation has no entry.
    if (w_LGrp >= 0 && w_LGrp <= 15 && w_Lay >= 0 && w_Lay <= 15 &&
        InTable(w_LGrp * 16 + w_Lay, LayName.size()))
      LayName[w_LGrp * 16 + w_Lay] = NameOf(f);
  } else {
    return false;
  }
  return true;
}

bool TJGdata::ApplyAttributeLine(const Fields& f) {
  const View f0 = f[0];
  const int n = f.n;
  if (Begins(f0, u"lg")) {
    const std::int32_t g = HexDigitAt(f0, 2);
    if (w_FlgLGrp) {
      CurLGrp = g;
      w_FlgLGrp = false;
    }
    w_LGrp = g;
    if (n >= 2 && InTable(g, LGrpStat.size())) LGrpStat[g] = f.I(1);
  } else if (Begins(f0, u"ly")) {
    const std::int32_t l = HexDigitAt(f0, 2);
    if (w_FlgLay) {
      CurLay = l;
      w_FlgLay = false;
    }
    w_Lay = l;
    if (n >= 2 && w_LGrp >= 0 && w_LGrp <= 15 && InTable(w_LGrp * 16 + l, LayStat.size()))
      LayStat[w_LGrp * 16 + l] = f.I(1);
  } else if (Begins(f0, u"lc")) {
    const std::int32_t c = ToInt(f0.substr(2));
    if (w_FlgCol) {
      CurCol = c;
      w_FlgCol = false;
    }
    w_Col = c;
    if (c == 10 && n >= 2) w_SlCol = f.I(1);
  } else if (Begins(f0, u"lt")) {
    const std::int32_t t = ToInt(f0.substr(2));
    if (w_FlgLtp) {
      CurLtp = t;
      w_FlgLtp = false;
    }
    w_Ltp = t;
  } else if (Begins(f0, u"lw")) {
    const std::int32_t w = ToInt(f0.substr(2));
    if (w_FlgWid) {
      CurWid = w;
      w_FlgWid = false;
    }
    w_Wid = w;
    WidF = true;
  } else if (Begins(f0, u"cn$")) {
    const View font = f0.substr(3);
    if (CurFont.empty()) CurFont = font;
    w_Font = font;
  } else if (Begins(f0, u"cn")) {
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
  } else if (Begins(f0, u"cc")) {
    const char16_t digit = f0.size() > 2 ? f0[2] : u'x';
    w_Mbs = jww::ClampTextSize(digit - u'0');
  } else if (f0.size() == 2 && f0[0] == u'z' && f0[1] >= u'1' && f0[1] <= u'5') {
    // Attribute markers apply to the next entity only and leave a curve open.
    w_Attr |= 1 << (f0[1] - u'1');
    return true;
  } else if (Begins(f0, u"pn")) {
    w_PtCol = ToInt(f0.substr(2));
  } else {
    return false;
  }
  w_CrvFl = false;
  return true;
}

bool TJGdata::ApplyMarkerLine(const Fields& f) {
  const View f0 = f[0];
  if (Is(f0, u"pl")) {
    w_CrvNo = static_cast<std::int32_t>(std::int64_t{w_CrvNo} + 1);
    w_CrvFl = true;
    w_DimFl = false;
  } else if (Is(f0, u"msg")) {
    w_DimFl = true;
    w_CrvFl = false;
  } else if (Is(f0, u"#")) {
    w_CrvFl = false;
    w_DimFl = false;
  } else if (Begins(f0, u"hp") && f.n >= 3) {
    // hp<number>[-|ln|ci|ch]: the last of the markers found gives the kind.
    View number = f0.substr(2);
    std::int32_t sta = 0;
    const View markers[] = {u"-", u"ln", u"ci", u"ch"};
    for (std::int32_t s = 1; s <= 4; ++s) {
      const std::size_t at = f0.find(markers[s - 1]);
      if (at == View::npos) continue;
      sta = s;
      number = at >= 2 ? f0.substr(2, at - 2) : View();
    }
    const std::int32_t k = ToInt(number);
    if (k >= 1 && k <= 99 && InTable(k, IPoints.size())) {
      IPoints[k] = {true, f.R(1), f.R(2), sta};
      ++IPointN;
    }
  } else if (Begins(f0, u"hhp")) {
    View number = f0.substr(3);
    for (View marker : {View(u"ln"), View(u"ci"), View(u"ch")}) {
      const std::size_t at = f0.find(marker);
      if (at != View::npos && at >= 3) number = f0.substr(3, at - 3);
    }
    w_IPNo = ToInt(number);
  } else {
    return false;
  }
  return true;
}
