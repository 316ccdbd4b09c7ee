// The reader's entity lines: each appends one record, stamped with the
// working attributes, and records it in the drawing order.
#include <cmath>

#include "exchange/JwwFields.h"
#include "exchange/JwwReaderPart.h"
#include "exchange/JwwRules.h"

using Reader = TJGdata::Inside<jww::Reader>;

namespace {

// The reader's own tolerance for solid corners.
constexpr double kCornerTolerance = 1e-12;

struct Point {
  double x, y;
};

// The two axes are tested apart and a difference of exactly 1e-12 still counts as the same point.
// ReadSolid relies on this to tell a repeated corner from a real one, so a wider tolerance would
// flatten very small solids into lines or triangles.
bool Coincide(Point p, Point q) {
  return std::fabs(p.x - q.x) <= kCornerTolerance && std::fabs(p.y - q.y) <= kCornerTolerance;
}

// The position of a text command word, -1 for any other field.
template <class Char>
int TextWordNo(std::basic_string_view<Char> f0) {
  // The length test comes first, so the two characters read below are there.
  if (f0.size() != 2) return -1;
  for (std::size_t k = 0; k < jww::kTextWords.size(); ++k)
    if (f0[0] == jww::kTextWords[k][0] && f0[1] == jww::kTextWords[k][1])
      return static_cast<int>(k);
  return -1;
}

template <class Char>
bool Is2(std::basic_string_view<Char> f0, char a, char b) {
  return f0.size() == 2 && f0[0] == a && f0[1] == b;
}

}  // namespace

// Clears what holds for one entity only, then closes an open curve and dimension. ApplyEntityLine
// calls it after the record is filled, because the dimension row still needs w_DimFl. Segments do
// not pass through here: ReadSegment clears only the first two values.
void TJGdata::EndEntity() {
  w_Attr = 0;
  w_IPNo = 0;
  w_CrvFl = false;
  w_DimFl = false;
}

void TJGdata::StampTextKind(TJwwEntText& text) const {
  text.cc = w_Mbs;
  text.cn = w_Mjs;
  // Kinds 1 to 10 take size, spacing and colour from the table the header lines filled. Any other
  // number, 0 among them, takes the free values last given by a "cn0" line with its four fields.
  if (text.cn >= 1 && text.cn <= 10) {
    const TJwwMojisyu& kind = Mojisyu[text.cn];
    text.mw = kind.mw;
    text.mh = kind.mh;
    text.md = kind.md;
    text.att.Col = kind.col;
  } else {
    text.mw = w_MjsW;
    text.mh = w_MjsH;
    text.md = w_MjsD;
    text.att.Col = w_MjsC;
  }
  text.fo = w_Font;
}

// Fills a text record from its line; `text.att` already holds the working
// attributes, whose colour the text kind may replace.
template <class Char>
void Reader::ReadText(const FieldsOf<Char>& f, TJwwEntText& text, std::int32_t wordNo) {
  text.no = wordNo;
  jg.StampTextKind(text);
  text.x1 = f.R(1);
  text.y1 = f.R(2);
  text.x2 = f.R(3);
  text.y2 = f.R(4);
  text.st = ModelText(f[5]);
}

// A solid line of `corners` points, reduced by coinciding corners to the
// smallest solid that covers the same shape.
template <class Char>
void Reader::ReadSolid(const FieldsOf<Char>& f, int corners) {
  // Corner k lies in fields 2k+1 and 2k+2, as field 0 is the command word. The branches for two
  // and three corners use only the leading points.
  const Point p[4] = {{f.R(1), f.R(2)}, {f.R(3), f.R(4)}, {f.R(5), f.R(6)}, {f.R(7), f.R(8)}};
  auto two = [&](int a, int b) {
    TJwwEntSld2& s = Add(kKindSolid2, jg.EntSld2, jg.EntSld2N);
    s.Color = jg.w_SlCol;
    s.x1 = p[a].x, s.y1 = p[a].y, s.x2 = p[b].x, s.y2 = p[b].y;
  };
  auto three = [&](int a, int b, int c) {
    TJwwEntSld3& s = Add(kKindSolid3, jg.EntSld3, jg.EntSld3N);
    s.Color = jg.w_SlCol;
    s.x1 = p[a].x, s.y1 = p[a].y, s.x2 = p[b].x, s.y2 = p[b].y, s.x3 = p[c].x, s.y3 = p[c].y;
  };
  auto c = [&](int a, int b) { return Coincide(p[a], p[b]); };
  if (corners == 2) {
    two(0, 1);
  } else if (corners == 3) {
    if (c(0, 1))
      two(0, 2);
    else if (c(1, 2))
      two(0, 1);
    else
      three(0, 1, 2);
  } else if (c(0, 1) && c(0, 2)) {
    // Corners 0, 1 and 2 are one point, so corner 3 is the only other end. The cases that leave
    // two points are tried before those that leave three; otherwise such a line would be stored as
    // a triangle without area.
    two(0, 3);
  } else if (c(1, 2) && c(1, 3)) {
    two(0, 1);
  } else if (c(0, 1) && c(2, 3)) {
    // Two pairs coincide: (0,0) (0,0) (5,0) (5,0) becomes the line from (0,0) to (5,0).
    two(0, 2);
  } else if (c(3, 0) || c(3, 1) || c(3, 2)) {
    // Corner 3 repeats another corner and is dropped.
    three(0, 1, 2);
  } else if (c(2, 0) || c(2, 1)) {
    // Corner 3 is known to stand apart here, so only corner 2 can be the repeated one besides the
    // pair 0 and 1.
    three(0, 1, 3);
  } else if (c(1, 0)) {
    three(0, 2, 3);
  } else {
    TJwwEntSld4& s = Add(kKindSolid4, jg.EntSld4, jg.EntSld4N);
    s.Color = jg.w_SlCol;
    s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y;
    s.x3 = p[2].x, s.y3 = p[2].y, s.x4 = p[3].x, s.y4 = p[3].y;
  }
}

template <class Char>
bool Reader::ApplyEntityLine(const FieldsOf<Char>& f) {
  const auto f0 = f[0];
  const int n = f.n;
  // Found once for both text rows. With fewer than six fields it is -1, so a text word on a short
  // line is not taken as text.
  const int textWord = n >= 6 ? TextWordNo(f0) : -1;
  if (Is2(f0, 'c', 'i') && n == 4) {
    TJwwEntCircle& e = Add(kKindCircle, jg.EntCirc, jg.EntCircN);
    e.cx = f.R(1), e.cy = f.R(2), e.cr = f.R(3);
  } else if (Is2(f0, 'c', 'i') && n >= 8) {
    TJwwEntArc& e = Add(kKindArc, jg.EntArc, jg.EntArcN);
    e.cx = f.R(1), e.cy = f.R(2), e.cr = f.R(3);
    e.sa = f.R(4), e.ea = f.R(5), e.he = f.R(6), e.ka = f.R(7);
  } else if (textWord == 2 && jg.w_DimFl) {
    // The text of a dimension: the dimension line read before it, and the text.
    TJwwEntDim& e = Add(kKindDim, jg.EntDim, jg.EntDimN);
    // ReadSegment put this line aside while the dimension was open; it is copied because the next
    // dimension reuses EntSunLine.
    e.lin = jg.EntSunLine;
    e.lin.CrvNo = 0;
    // The text takes the attributes in force at its own line, while the dimension line keeps those
    // it was read with.
    jg.GetWorkAttr(e.txt.att);
    ReadText(f, e.txt, textWord);
  } else if (textWord >= 0) {
    ReadText(f, Add(kKindText, jg.EntText, jg.EntTextN), textWord);
  } else if (Is2(f0, 'p', 't') && n == 3) {
    TJwwEntPnt& e = Add(kKindPoint, jg.EntPnt, jg.EntPntN);
    // Points and marks use the colour of the last "pn" line in place of the general working
    // colour.
    e.att.Col = jg.w_PtCol;
    e.px = f.R(1), e.py = f.R(2);
  } else if (Is2(f0, 'p', 't') && n >= 6) {
    TJwwEntMark& e = Add(kKindMark, jg.EntMark, jg.EntMarkN);
    e.att.Col = jg.w_PtCol;
    e.px = f.R(1), e.py = f.R(2), e.bai = f.R(3), e.ang = f.R(4), e.cod = f.I(5);
  } else if (Is2(f0, 'B', 'L') && n >= 4) {
    TJwwEntBlk& e = Add(kKindBlock, jg.EntBlk, jg.EntBlkN);
    e.px = f.R(1), e.py = f.R(2), e.nam = ModelText(f[3]);
  } else if (Is2(f0, 's', 'l') && (n == 5 || n == 7 || n >= 9)) {
    // The word and two fields for each corner: 5 fields give 2 corners, 7 give 3, and 9 or more
    // give 4.
    ReadSolid(f, n == 5 ? 2 : n == 7 ? 3 : 4);
  } else if ((Is2(f0, 's', 'c') || Is2(f0, 's', 'e')) && n >= 9) {
    // Both words share one record type and field order; the word only chooses the array and the
    // kind noted in the drawing order.
    TJwwEntSldC& e = f0[1] == 'c' ? Add(kKindSolidC, jg.EntSldC, jg.EntSldCN)
                                  : Add(kKindSolidE, jg.EntSldE, jg.EntSldEN);
    e.Color = jg.w_SlCol;
    e.cx = f.R(1), e.cy = f.R(2), e.cr = f.R(3), e.he = f.R(4), e.ka = f.R(5);
    e.sa = f.R(6), e.da = f.R(7), e.fl = f.I(8);
  } else if ((Is2(f0, 's', 'o') || Is2(f0, 's', 'g')) && n >= 9) {
    TJwwEntSldD& e = f0[1] == 'o' ? Add(kKindSolidO, jg.EntSldO, jg.EntSldON)
                                  : Add(kKindSolidG, jg.EntSldG, jg.EntSldGN);
    e.Color = jg.w_SlCol;
    e.cx = f.R(1), e.cy = f.R(2), e.cr = f.R(3), e.he = f.R(4), e.ka = f.R(5);
    // The last field is a real number here, whereas "sc" and "se" read an integer in that place.
    e.sa = f.R(6), e.da = f.R(7), e.ri = f.R(8);
  } else if (n == 4) {
    // Returns without EndEntity, which would close the curve or dimension that this segment may
    // belong to.
    ReadSegment(f.R(0), f.R(1), f.R(2), f.R(3));
    return true;
  } else {
    return false;
  }
  jg.EndEntity();
  return true;
}

// Four numbers: a line segment, or while a dimension is read its line.
void Reader::ReadSegment(double x1, double y1, double x2, double y2) {
  // While a dimension is open its segment is not appended. It waits in EntSunLine until the
  // dimension's text line builds the record, and another segment before that text replaces it.
  if (jg.w_DimFl) {
    jg.GetWorkAttr(jg.EntSunLine.att);
    jg.EntSunLine.CrvNo = 0;
    jg.EntSunLine.x1 = x1, jg.EntSunLine.y1 = y1, jg.EntSunLine.x2 = x2, jg.EntSunLine.y2 = y2;
  } else {
    TJwwEntLine& e = Add(kKindLine, jg.EntLine, jg.EntLineN);
    // Segments between a "pl" line and the end of the curve share its number; 0 marks a segment of
    // no curve.
    e.CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  }
  // An open curve stays open: the next segments join it.
  jg.w_Attr = 0;
  // w_DimFl is left set as well, so the text line that follows can still find its dimension line.
  jg.w_IPNo = 0;
}

// The template bodies are in this source file, so both character types must be instantiated here
// for the callers in other files to link.
template bool Reader::ApplyEntityLine(const FieldsOf<char>&);
template bool Reader::ApplyEntityLine(const FieldsOf<char16_t>&);
