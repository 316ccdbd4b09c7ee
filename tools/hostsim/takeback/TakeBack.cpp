// The readable form of one entity: its kind, its attributes in the words of
// the exchange file (lg and ly in hexadecimal, lc, lt, lw; pn, the point
// colour, for points and marks; z and the attribute bits when any are set;
// the text kind cn and the font of texts), then its geometry, numbers as the
// writer writes them: "line lg2 ly5 lc3 lt2 lw25 from (0, 0) to (100, 0)".
#include "tools/hostsim/takeback/TakeBack.h"

#include <array>
#include <initializer_list>

#include "common/MyFunc.h"

namespace {

constexpr std::array<const char16_t*, 16> kKindNames = {
    u"",      u"line",   u"circle", u"arc",    u"text",     u"point",    u"mark",     u"dimension",
    u"block", u"solid2", u"solid3", u"solid4", u"solid-sc", u"solid-se", u"solid-so", u"solid-sg"};

std::u16string Hex(std::int32_t v) {
  return v >= 0 && v < 16 ? std::u16string(1, u"0123456789ABCDEF"[v]) : IntToText(v);
}

std::u16string Attributes(const TJwwEntAttr& a, bool pointColour) {
  std::u16string s = u" lg" + Hex(a.LGrp) + u" ly" + Hex(a.Lay);
  s += (pointColour ? u" pn" : u" lc") + IntToText(a.Col);
  if (!pointColour) s += u" lt" + IntToText(a.Ltp);
  s += u" lw" + IntToText(a.Wid);
  if (a.Attr != 0) s += u" z" + IntToText(a.Attr);
  return s;
}

std::u16string Numbers(std::initializer_list<double> values) {
  std::u16string s;
  for (double v : values) s += u" " + FloatToText(v);
  return s;
}

std::u16string Point(double x, double y) {
  return u" (" + FloatToText(x) + u", " + FloatToText(y) + u")";
}

std::u16string Text(const TJwwEntText& t) {
  return u" cn" + IntToText(t.cn) + u" font " + t.fo.str() + u" at" + Point(t.x1, t.y1) +
         u" direction" + Point(t.x2, t.y2) + u" \"" + t.st + u"\"";
}

std::u16string Describe(const TJGdata& jg, const TJwwEntNo& at) {
  const std::size_t i = static_cast<std::size_t>(at.no);
  switch (at.yn) {
    case kKindLine: {
      const TJwwEntLine& e = jg.EntLine[i];
      return Attributes(e.att, false) + (e.CrvNo > 0 ? u" curve " + IntToText(e.CrvNo) : u"") +
             u" from" + Point(e.x1, e.y1) + u" to" + Point(e.x2, e.y2);
    }
    case kKindCircle: {
      const TJwwEntCircle& e = jg.EntCirc[i];
      return Attributes(e.att, false) + u" centre" + Point(e.cx, e.cy) + u" radius " +
             FloatToText(e.cr);
    }
    case kKindArc: {
      const TJwwEntArc& e = jg.EntArc[i];
      return Attributes(e.att, false) + u" centre" + Point(e.cx, e.cy) + u" radius " +
             FloatToText(e.cr) + u" angles" + Numbers({e.sa, e.ea}) + u" flatness " +
             FloatToText(e.he) + u" tilt " + FloatToText(e.ka);
    }
    case kKindText:
      return Attributes(jg.EntText[i].att, false) + Text(jg.EntText[i]);
    case kKindPoint:
      return Attributes(jg.EntPnt[i].att, true) + u" at" + Point(jg.EntPnt[i].px, jg.EntPnt[i].py);
    case kKindMark: {
      const TJwwEntMark& e = jg.EntMark[i];
      return Attributes(e.att, true) + u" at" + Point(e.px, e.py) + u" scale " +
             FloatToText(e.bai) + u" angle " + FloatToText(e.ang) + u" code " + IntToText(e.cod);
    }
    case kKindDim: {
      const TJwwEntDim& e = jg.EntDim[i];
      return Attributes(e.att, false) + u" from" + Point(e.lin.x1, e.lin.y1) + u" to" +
             Point(e.lin.x2, e.lin.y2) + Text(e.txt);
    }
    case kKindBlock:
      return Attributes(jg.EntBlk[i].att, false) + u" at" +
             Point(jg.EntBlk[i].px, jg.EntBlk[i].py) + u" \"" + jg.EntBlk[i].nam + u"\"";
    case kKindSolid2: {
      const TJwwEntSld2& e = jg.EntSld2[i];
      return Attributes(e.att, false) + u" value " + IntToText(e.Color) + Point(e.x1, e.y1) +
             Point(e.x2, e.y2);
    }
    case kKindSolid3: {
      const TJwwEntSld3& e = jg.EntSld3[i];
      return Attributes(e.att, false) + u" value " + IntToText(e.Color) + Point(e.x1, e.y1) +
             Point(e.x2, e.y2) + Point(e.x3, e.y3);
    }
    case kKindSolid4: {
      const TJwwEntSld4& e = jg.EntSld4[i];
      return Attributes(e.att, false) + u" value " + IntToText(e.Color) + Point(e.x1, e.y1) +
             Point(e.x2, e.y2) + Point(e.x3, e.y3) + Point(e.x4, e.y4);
    }
    case kKindSolidC:
    case kKindSolidE: {
      const TJwwEntSldC& e = (at.yn == kKindSolidC ? jg.EntSldC : jg.EntSldE)[i];
      return Attributes(e.att, false) + u" value " + IntToText(e.Color) + u" centre" +
             Point(e.cx, e.cy) + u" radius " + FloatToText(e.cr) + u" flatness " +
             FloatToText(e.he) + u" tilt " + FloatToText(e.ka) + u" angles" +
             Numbers({e.sa, e.da}) + u" code " + IntToText(e.fl);
    }
    case kKindSolidO:
    case kKindSolidG: {
      const TJwwEntSldD& e = (at.yn == kKindSolidO ? jg.EntSldO : jg.EntSldG)[i];
      return Attributes(e.att, false) + u" value " + IntToText(e.Color) + u" centre" +
             Point(e.cx, e.cy) + u" radius " + FloatToText(e.cr) + u" flatness " +
             FloatToText(e.he) + u" tilt " + FloatToText(e.ka) + u" angles" +
             Numbers({e.sa, e.da}) + u" inner " + FloatToText(e.ri);
    }
    default:
      return {};
  }
}

}  // namespace

std::vector<std::u16string> TakeBackReport(const TJGdata& jg, int shown) {
  std::array<int, 16> count{};
  for (std::int32_t i = 0; i < jg.EntN; ++i) {
    const std::int32_t kind = jg.EntNo[static_cast<std::size_t>(i)].yn;
    if (kind >= 1 && kind <= 15) ++count[static_cast<std::size_t>(kind)];
  }
  std::vector<std::u16string> report = {u"adds " + IntToText(jg.EntN) +
                                        (jg.EntN == 1 ? u" entity" : u" entities")};
  for (std::int32_t kind = 1; kind <= 15; ++kind) {
    const std::size_t k = static_cast<std::size_t>(kind);
    if (count[k] == 0) continue;
    report.push_back(u"adds " + std::u16string(kKindNames[k]) + u" " + IntToText(count[k]));
    int listed = 0;
    for (std::int32_t i = 0; i < jg.EntN && listed < shown; ++i) {
      const TJwwEntNo& at = jg.EntNo[static_cast<std::size_t>(i)];
      if (at.yn != kind) continue;
      report.push_back(u"adds   " + std::u16string(kKindNames[k]) + Describe(jg, at));
      ++listed;
    }
  }
  return report;
}
