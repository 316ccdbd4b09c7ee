// The reader's lines that are not entities: header values, layer tables,
// attribute lines, curve and dimension markers, indicated points.
#include <algorithm>

#include "common/AsciiNumbers.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwReaderPart.h"
#include "exchange/JwwRules.h"

using Reader = TJGdata::Inside<jww::Reader>;

namespace {

template <class Char, std::size_t N>
bool Begins(std::basic_string_view<Char> f0, const char (&word)[N]) {
  // N counts the closing zero of the literal: for "lgn" N is 4 and three characters are compared.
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
  // Adding to `at` rather than subtracting from the size keeps a field shorter than the word from
  // wrapping the unsigned bound. For "file=" in a field of 7 characters, positions 0 to 2 are
  // tried.
  for (std::size_t at = 0; at + N - 1 <= f0.size(); ++at)
    if (Begins(f0.substr(at), word)) return at;
  // npos has the same value for every character type, so callers may compare it with the npos of
  // their own view.
  return std::u16string_view::npos;
}

// The one character at `at` read as a hexadecimal digit; 0 when there is none.
template <class Char>
std::int32_t HexDigitAt(std::basic_string_view<Char> f0, std::size_t at) {
  // A bare "lg" or "ly" has no character at 2 and so means number 0.
  if (at >= f0.size()) return 0;
  return std::max(0, HexDigitValue(f0[at]));
}

bool InTable(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A layer-group or layer name: the command word's tail, then every further
// field after one blank.
template <class Char>
std::u16string NameOf(const jww::FieldsOf<Char>& f) {
  // Needs a first field of at least three characters, which the "lgn" and "lyn" tests have made
  // sure of. The fields "lgnGround" and "floor" give "Ground floor".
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
bool Reader::ApplyHeaderLine(const FieldsOf<Char>& f) {
  const auto f0 = f[0];
  const int n = f.n;
  // Tried ahead of the first-letter test because the word is looked for anywhere in the field.
  if (f.FirstMayHoldEquals() && Find(f0, "file=") != f0.npos) {
    jg.ZumenFile = ModelText(f0.substr(5));
    return true;
  }
  if (f0[0] != 'h' && f0[0] != 'b' && f0[0] != 'l') return false;
  if (Is(f0, "hk") && n >= 2) {
    jg.Jikukaku = f.R(1);
  } else if (Is(f0, "hs") && n >= 17) {
    // The scales are stored from index 0, while the text kinds below are stored under their field
    // number, 1 to 10.
    for (int k = 1; k <= 16; ++k) jg.LGrpScale[static_cast<std::size_t>(k - 1)] = f.R(k);
  } else if (Is(f0, "hzs") && n >= 3) {
    jg.ZumenXsize = f.R(1);
    jg.ZumenYsize = f.R(2);
  } else if (Is(f0, "hcw") && n >= 11) {
    // Each of the four text lines fills one column of the same ten rows, so they may come in any
    // order. StampTextKind copies a row when a text is read, so a later change does not reach
    // texts already read.
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].mw = f.R(k);
  } else if (Is(f0, "hch") && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].mh = f.R(k);
  } else if (Is(f0, "hcd") && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].md = f.R(k);
  } else if (Is(f0, "hcc") && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].col = f.I(k);
  } else if (Is(f0, "bz")) {
    jg.Zusun = true;
  } else if (Is(f0, "hn") && n >= 5) {
    jg.AreaX1 = f.R(1);
    jg.AreaY1 = f.R(2);
    jg.AreaX2 = f.R(3);
    jg.AreaY2 = f.R(4);
  } else if (Is(f0, "hrgb") && n >= 9) {
    // Values past the table's 356 entries have no place and are dropped.
    for (int k = 1; k < n && k <= jg.RGB.Size(); ++k) jg.RGB[k] = f.I(k);
  } else if (Begins(f0, "lgn")) {
    // The name goes to the group chosen by the last "lg" line. This row has to run before
    // ApplyAttributeLine, whose test for "lg" would also accept "lgn" and read the "n" as a group
    // digit; "lyn" and "ly" stand in the same relation.
    if (InTable(jg.w_LGrp, jg.LGrpName.size())) jg.LGrpName[jg.w_LGrp] = NameOf(f);
  } else if (Begins(f0, "lyn")) {
    // A group or layer set out of range by another operation has no entry.
    if (jg.w_LGrp >= 0 && jg.w_LGrp <= 15 && jg.w_Lay >= 0 && jg.w_Lay <= 15 &&
        InTable(jg.w_LGrp * 16 + jg.w_Lay, jg.LayName.size()))
      jg.LayName[jg.w_LGrp * 16 + jg.w_Lay] = NameOf(f);
  } else {
    return false;
  }
  return true;
}

// Each word sets a working value (w_...) that is stamped on the entities after it. While a word's
// w_Flg is set, the value also becomes the current one (Cur...) and the flag drops, so later lines
// of that word change only the working value. Longer words are tested before their beginnings, as
// "cn$" before "cn".
template <class Char>
bool Reader::ApplyAttributeLine(const FieldsOf<Char>& f) {
  const auto f0 = f[0];
  const int n = f.n;
  if (f0[0] != 'l' && f0[0] != 'c' && f0[0] != 'z' && f0[0] != 'p') return false;
  if (Begins(f0, "lg")) {
    const std::int32_t g = HexDigitAt(f0, 2);
    if (jg.w_FlgLGrp) {
      jg.CurLGrp = g;
      jg.w_FlgLGrp = false;
    }
    jg.w_LGrp = g;
    // The state is optional: a line with the group alone selects it and leaves its stored state as
    // it was.
    if (n >= 2 && InTable(g, jg.LGrpStat.size())) jg.LGrpStat[g] = f.I(1);
  } else if (Begins(f0, "ly")) {
    const std::int32_t l = HexDigitAt(f0, 2);
    if (jg.w_FlgLay) {
      jg.CurLay = l;
      jg.w_FlgLay = false;
    }
    jg.w_Lay = l;
    // Layers of all groups lie in one table, 16 to a group: layer 3 of group 2 is entry 2 * 16 + 3
    // = 35.
    if (n >= 2 && jg.w_LGrp >= 0 && jg.w_LGrp <= 15 &&
        InTable(jg.w_LGrp * 16 + l, jg.LayStat.size()))
      jg.LayStat[jg.w_LGrp * 16 + l] = f.I(1);
  } else if (Begins(f0, "lc")) {
    const std::int32_t c = ToInt(f0.substr(2));
    if (jg.w_FlgCol) {
      jg.CurCol = c;
      jg.w_FlgCol = false;
    }
    jg.w_Col = c;
    // Colour 10 carries a second number, the colour ReadSolid and the other solid rows store.
    // Without that field the earlier solid colour stays in force.
    if (c == 10 && n >= 2) jg.w_SlCol = f.I(1);
  } else if (Begins(f0, "lt")) {
    const std::int32_t t = ToInt(f0.substr(2));
    if (jg.w_FlgLtp) {
      jg.CurLtp = t;
      jg.w_FlgLtp = false;
    }
    jg.w_Ltp = t;
  } else if (Begins(f0, "lw")) {
    const std::int32_t w = ToInt(f0.substr(2));
    if (jg.w_FlgWid) {
      jg.CurWid = w;
      jg.w_FlgWid = false;
    }
    jg.w_Wid = w;
    jg.WidF = true;
  } else if (Begins(f0, "cn$")) {
    const std::u16string font = ModelText(f0.substr(3));
    // An empty CurFont does the work of a flag here: the first font name that is not empty becomes
    // the current one.
    if (jg.CurFont.empty()) jg.CurFont = font;
    if (jg.w_Font != font) jg.w_Font = font;
  } else if (Begins(f0, "cn")) {
    const std::int32_t k = ToInt(f0.substr(2));
    // Only kind 0 brings its own width, height, spacing and colour. A "cn0" line with fewer fields
    // selects kind 0 and keeps the free values set before.
    const bool freeSizes = k == 0 && n >= 5;
    if (jg.w_FlgMjs) {
      jg.CurMjs = k;
      if (freeSizes) {
        jg.CurMjsW = f.R(1);
        jg.CurMjsH = f.R(2);
        jg.CurMjsD = f.R(3);
        jg.CurMjsC = f.I(4);
      }
      jg.w_FlgMjs = false;
    }
    jg.w_Mjs = k;
    if (freeSizes) {
      jg.w_MjsW = f.R(1);
      jg.w_MjsH = f.R(2);
      jg.w_MjsD = f.R(3);
      jg.w_MjsC = f.I(4);
    }
  } else if (Begins(f0, "cc")) {
    // "cc3" gives 3. With no digit the stand-by 'x' yields 72, which goes through the same clamp
    // as any other value.
    const char16_t digit = f0.size() > 2 ? static_cast<char16_t>(f0[2]) : u'x';
    jg.w_Mbs = jww::ClampTextSize(digit - u'0');
  } else if (f0.size() == 2 && f0[0] == u'z' && f0[1] >= u'1' && f0[1] <= u'5') {
    // Attribute markers apply to the next entity only and leave a curve open.
    jg.w_Attr |= 1 << (f0[1] - u'1');
    // z1 sets bit 0 and z3 bit 2, so both lines before one entity give 5. Returning here skips the
    // closing of the curve below.
    return true;
  } else if (Begins(f0, "pn")) {
    jg.w_PtCol = ToInt(f0.substr(2));
  } else {
    return false;
  }
  // Any other attribute line ends an open curve: segments after it get curve number 0 until the
  // next "pl".
  jg.w_CrvFl = false;
  return true;
}

// Switches the two states ReadSegment looks at, curve and dimension, and reads the indicated
// points. At most one of the states is set by a marker, as each one that opens a state closes the
// other.
template <class Char>
bool Reader::ApplyMarkerLine(const FieldsOf<Char>& f) {
  using View = std::basic_string_view<Char>;
  const View f0 = f[0];
  if (f0[0] != 'p' && f0[0] != 'm' && f0[0] != '#' && f0[0] != 'h') return false;
  if (Is(f0, "pl")) {
    // Added in 64 bits, so the largest 32-bit number does not overflow in signed arithmetic.
    jg.w_CrvNo = static_cast<std::int32_t>(std::int64_t{jg.w_CrvNo} + 1);
    jg.w_CrvFl = true;
    jg.w_DimFl = false;
  } else if (Is(f0, "msg")) {
    jg.w_DimFl = true;
    jg.w_CrvFl = false;
  } else if (Is(f0, "#")) {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
  } else if (Begins(f0, "hp") && f.n >= 3) {
    // hp<number>[-|ln|ci|ch]: the last of the markers found gives the kind.
    View number = f0.substr(2);
    // Stays 0 when no marker follows the number.
    std::int32_t sta = 0;
    // The order of this list fixes the kinds 1 to 4. In "hp12-" the "-" is at 4, so the number is
    // the two characters from 2, "12", and the kind is 1; "hp3ln" gives 3 and kind 2.
    const std::size_t found[] = {Find(f0, "-"), Find(f0, "ln"), Find(f0, "ci"), Find(f0, "ch")};
    for (std::int32_t s = 1; s <= 4; ++s) {
      const std::size_t at = found[s - 1];
      if (at == View::npos) continue;
      sta = s;
      number = at >= 2 ? f0.substr(2, at - 2) : View();
    }
    const std::int32_t k = ToInt(number);
    // Entry 0 is never filled, and a number outside 1 to 99 is passed over, though the line still
    // counts as handled.
    if (k >= 1 && k <= 99 && InTable(k, jg.IPoints.size())) {
      jg.IPoints[k] = {true, f.R(1), f.R(2), sta};
      ++jg.IPointN;
    }
  } else if (Begins(f0, "hhp")) {
    View number = f0.substr(3);
    // The marker is only cut off, not kept: "hhp7ci" finds "ci" at 4 and leaves "7".
    for (const std::size_t at : {Find(f0, "ln"), Find(f0, "ci"), Find(f0, "ch")}) {
      if (at != View::npos && at >= 3) number = f0.substr(3, at - 3);
    }
    // Holds for the next entity only, which clears it through EndEntity or ReadSegment.
    jg.w_IPNo = ToInt(number);
  } else {
    return false;
  }
  return true;
}

template bool Reader::ApplyHeaderLine(const FieldsOf<char>&);
template bool Reader::ApplyHeaderLine(const FieldsOf<char16_t>&);
template bool Reader::ApplyAttributeLine(const FieldsOf<char>&);
template bool Reader::ApplyAttributeLine(const FieldsOf<char16_t>&);
template bool Reader::ApplyMarkerLine(const FieldsOf<char>&);
template bool Reader::ApplyMarkerLine(const FieldsOf<char16_t>&);
