// Re-emission of every stored entity: in drawing order, each after the
// attribute commands of its own attributes (which the writer leaves out
// when they repeat), with overrides; curves as polyline blocks in S_EntAllp.
#include <algorithm>
#include <utility>
#include <vector>

#include "common/ProcessState.h"
#include "exchange/JwwGaibu.h"

namespace jww {
struct Emission {};
}  // namespace jww

// The walk's emitters, a part of TJGdata behind its door: each entity's
// attribute commands and its command, with the values S_EntAll and
// S_EntAllp write instead of the stored ones (their arguments a1 to a8 in
// order; -1 keeps what is stored).
template <>
struct TJGdata::Inside<jww::Emission> {
  struct Overrides {
    std::int32_t layerGroup, layer, colour, lineType, width, textColour, textSize, solidColour;
  };
  TJGdata& g;
  Overrides o;

  void EmitLayer(const TJwwEntAttr& att);
  void EmitLineAttributes(const TJwwEntAttr& att);
  void EmitTextAttributes(const TJwwEntText& text);
  void EmitSolidColour(const TJwwEntAttr& att, std::int32_t color);
  void EmitSolidHead(const TJwwEntAttr& att, std::int32_t color, bool width);
  void EmitEntity(std::int32_t position);
  void S_EntLine(std::int32_t index);
  void S_EntLineP(std::int32_t index, std::int32_t nextPosition, std::int32_t& openCurve);
  void EndEmission(bool cutShort);
};

namespace {

using Emission = TJGdata::Inside<jww::Emission>;

// Esc is looked at before every hundredth position of the drawing order.
constexpr std::int32_t kEscPollEvery = 100;

// The override, unless it is -1: then the stored value.
std::int32_t OverrideOr(std::int32_t override, std::int32_t stored) {
  return override != -1 ? override : stored;
}
// Layer group and layer share this range; a value outside it, 16 as much as -1, makes EmitLayer
// keep the stored one.
bool InLayerRange(std::int32_t v) {
  return v >= 0 && v <= 15;
}

}  // namespace

void Emission::EmitLayer(const TJwwEntAttr& att) {
  g.S_LGrp(InLayerRange(o.layerGroup) ? o.layerGroup : att.LGrp);
  g.S_Lay(InLayerRange(o.layer) ? o.layer : att.Lay);
}

void Emission::EmitLineAttributes(const TJwwEntAttr& att) {
  g.S_Col(OverrideOr(o.colour, att.Col), 0);
  g.S_Ltp(OverrideOr(o.lineType, att.Ltp), 0);
  g.S_Wid(OverrideOr(o.width, att.Wid));
}

void Emission::EmitTextAttributes(const TJwwEntText& text) {
  if (o.textColour == -1)
    g.S_Mjs(text.cn, text.mw, text.mh, text.md, text.att.Col, 0);
  else
    g.S_Mjs(0, text.mw, text.mh, text.md, o.textColour, 0);
  g.S_Mbs(OverrideOr(o.textSize, text.cc));
  g.S_Font(text.fo);
}

void Emission::EmitSolidColour(const TJwwEntAttr& att, std::int32_t color) {
  if (o.colour == -1) {
    if (att.Col == 10)
      g.S_SCol(color);
    else
      g.S_Col(att.Col, 0);
  } else if (o.colour == 10) {
    g.S_SCol(o.solidColour);
  } else {
    g.S_Col(o.colour, 0);
  }
}

void Emission::S_EntLine(std::int32_t index) {
  const TJwwEntLine& e = g.EntLine[static_cast<std::size_t>(index)];
  EmitLayer(e.att), EmitLineAttributes(e.att), g.S_Attr(e.att.Attr);
  g.S_Line(e.x1, e.y1, e.x2, e.y2);
}

void Emission::EmitSolidHead(const TJwwEntAttr& att, std::int32_t color, bool width) {
  EmitLayer(att);
  EmitSolidColour(att, color);
  if (width) g.S_Wid(OverrideOr(o.width, att.Wid));
  g.S_Attr(att.Attr);
}

void Emission::S_EntLineP(std::int32_t index, std::int32_t nextPosition, std::int32_t& openCurve) {
  const TJwwEntLine& e = g.EntLine[static_cast<std::size_t>(index)];
  EmitLayer(e.att);
  EmitLineAttributes(e.att);
  if (e.CrvNo > 0 && e.CrvNo != openCurve) {
    g.S_PLineStart();
    openCurve = e.CrvNo;
  }
  g.S_Attr(e.att.Attr);
  g.S_Line(e.x1, e.y1, e.x2, e.y2);
  if (openCurve <= 0) return;
  const bool continues =
      nextPosition >= 0 && nextPosition < g.EntN &&
      g.EntNo[static_cast<std::size_t>(nextPosition)].yn == kKindLine &&
      g.EntLine[static_cast<std::size_t>(g.EntNo[static_cast<std::size_t>(nextPosition)].no)]
              .CrvNo == openCurve;
  if (!continues) {
    g.S_PLineEnd();
    openCurve = 0;
  }
}

// One stored entity by its position in the drawing order; lines as plain
// lines (S_EntAllp writes the lines of curves itself).
void Emission::EmitEntity(std::int32_t position) {
  const TJwwEntNo at = g.EntNo[static_cast<std::size_t>(position)];
  const auto i = static_cast<std::size_t>(at.no);
  switch (at.yn) {
    case kKindLine:
      return S_EntLine(at.no);
    case kKindCircle: {
      const auto& e = g.EntCirc[i];
      EmitLayer(e.att), EmitLineAttributes(e.att), g.S_Attr(e.att.Attr);
      return g.S_Circle(e.cx, e.cy, e.cr);
    }
    case kKindArc: {
      const auto& e = g.EntArc[i];
      EmitLayer(e.att), EmitLineAttributes(e.att), g.S_Attr(e.att.Attr);
      return g.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
    }
    case kKindText: {
      const auto& e = g.EntText[i];
      EmitLayer(e.att), EmitTextAttributes(e), g.S_Attr(e.att.Attr);
      return g.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
    }
    case kKindPoint: {
      const auto& e = g.EntPnt[i];
      EmitLayer(e.att), g.S_PCol(OverrideOr(o.colour, e.att.Col), 0),
          g.S_Wid(OverrideOr(o.width, e.att.Wid));
      g.S_Attr(e.att.Attr);
      return g.S_Ten(e.px, e.py);
    }
    case kKindMark: {
      const auto& e = g.EntMark[i];
      EmitLayer(e.att), g.S_PCol(OverrideOr(o.colour, e.att.Col), 0),
          g.S_Wid(OverrideOr(o.width, e.att.Wid));
      g.S_Attr(e.att.Attr);
      return g.S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
    }
    case kKindDim: {
      const auto& e = g.EntDim[i];
      EmitLayer(e.att), EmitLineAttributes(e.lin.att), EmitTextAttributes(e.txt);
      g.S_Attr(e.att.Attr);
      return g.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
                     e.txt.st);
    }
    case kKindSolid2: {
      const auto& e = g.EntSld2[i];
      EmitSolidHead(e.att, e.Color, true);
      return g.S_Solid2(e.x1, e.y1, e.x2, e.y2);
    }
    case kKindSolid3: {
      const auto& e = g.EntSld3[i];
      EmitSolidHead(e.att, e.Color, false);
      return g.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
    }
    case kKindSolid4: {
      const auto& e = g.EntSld4[i];
      EmitSolidHead(e.att, e.Color, false);
      return g.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
    }
    case kKindSolidC: {
      const auto& e = g.EntSldC[i];
      EmitSolidHead(e.att, e.Color, false);
      return g.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
    }
    case kKindSolidE: {
      const auto& e = g.EntSldE[i];
      EmitSolidHead(e.att, e.Color, true);
      return g.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
    }
    case kKindSolidO: {
      const auto& e = g.EntSldO[i];
      EmitSolidHead(e.att, e.Color, false);
      return g.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
    }
    case kKindSolidG: {
      const auto& e = g.EntSldG[i];
      EmitSolidHead(e.att, e.Color, false);
      return g.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
    }
    default:
      return;  // blocks have no emitter; unknown codes write nothing
  }
}

void Emission::EndEmission(bool cutShort) {
  if (cutShort) g.StopJwwGaibu();
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
}

void TJGdata::S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                       std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8) {
  Emission emit{*this, {a1, a2, a3, a4, a5, a6, a7, a8}};
  if (Zusun) SendMem(u"bz");
  bool cutShort = false;
  for (std::int32_t i = 0; i < EntN; ++i) {
    if (i % kEscPollEvery == 0 && EscPressed()) {
      cutShort = true;
      break;
    }
    emit.EmitEntity(i);
  }
  emit.EndEmission(cutShort);
}

void TJGdata::S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                        std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8) {
  Emission emit{*this, {a1, a2, a3, a4, a5, a6, a7, a8}};
  if (Zusun) SendMem(u"bz");
  bool cutShort = false;
  // The lines of curves, as (curve number, position), gathered in the first
  // pass; sorted stably they give every curve's lines in drawing order, so
  // the next line of a curve is found without searching.
  std::vector<std::pair<std::int32_t, std::int32_t>> curveLines;
  for (std::int32_t i = 0; i < EntN; ++i) {
    if (i % kEscPollEvery == 0 && EscPressed()) {
      cutShort = true;
      break;
    }
    const TJwwEntNo at = EntNo[static_cast<std::size_t>(i)];
    if (at.yn == kKindLine && EntLine[static_cast<std::size_t>(at.no)].CrvNo > 0) {
      curveLines.emplace_back(EntLine[static_cast<std::size_t>(at.no)].CrvNo, i);
      continue;
    }
    emit.EmitEntity(i);
  }
  if (!cutShort && !curveLines.empty()) {
    std::stable_sort(curveLines.begin(), curveLines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Curve by curve in ascending number: only the numbers that lines carry
    // are visited, however large they are.
    for (std::size_t k = 0; k < curveLines.size();) {
      if (EscPressed()) {
        cutShort = true;
        break;
      }
      const std::int32_t curve = curveLines[k].first;
      std::int32_t openCurve = 0;
      for (; k < curveLines.size() && curveLines[k].first == curve; ++k) {
        const bool last = k + 1 == curveLines.size() || curveLines[k + 1].first != curve;
        const std::int32_t position = curveLines[k].second;
        emit.S_EntLineP(EntNo[static_cast<std::size_t>(position)].no,
                        last ? -1 : curveLines[k + 1].second, openCurve);
      }
    }
  }
  emit.EndEmission(cutShort);
}
