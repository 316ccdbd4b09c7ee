// frame: draws a rectangle around everything the host handed over.
//
// The host writes its exchange file "JWC_TEMP.TXT" into this program's folder
// and starts the program. The program reads the file, measures the extent of
// every entity in it, and writes back the rectangle around that extent as one
// polyline, in the host's current layer group, layer, colour, line type and
// width (the Cur values the file gave). When the program has ended, the host
// reads the file back and adds what it holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <tolvar/exchange/JwwGaibu.h>
#include <tolvar/platform/ProgramFolder.h>

namespace {

struct Extent {
  double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
  void Add(double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    bottom = std::min(bottom, y), top = std::max(top, y);
  }
  // A circle, an arc or a circular solid lies within the box of its whole
  // circle (widened by the flatness ratio when that is above 1).
  void AddRound(double cx, double cy, double r, double flatness) {
    const double reach = r * std::max(1.0, std::abs(flatness));
    Add(cx - reach, cy - reach), Add(cx + reach, cy + reach);
  }
  bool Empty() const { return left > right; }
};

Extent ExtentOf(const TJGdata& jg) {
  Extent e;
  const auto ends = [&](const auto& r) { e.Add(r.x1, r.y1), e.Add(r.x2, r.y2); };
  const auto round = [&](const auto& r) { e.AddRound(r.cx, r.cy, r.cr, r.he); };
  // Each view holds exactly the entities read of its kind.
  for (const TJwwEntLine& l : jg.Lines()) ends(l);
  for (const TJwwEntCircle& c : jg.Circles()) e.AddRound(c.cx, c.cy, c.cr, 1);
  for (const TJwwEntArc& a : jg.Arcs()) round(a);
  for (const TJwwEntText& t : jg.Texts()) e.Add(t.x1, t.y1);  // its place
  for (const TJwwEntPnt& p : jg.Points()) e.Add(p.px, p.py);
  for (const TJwwEntMark& m : jg.Marks()) e.Add(m.px, m.py);
  for (const TJwwEntDim& d : jg.Dims()) ends(d.lin), e.Add(d.txt.x1, d.txt.y1);
  for (const TJwwEntBlk& b : jg.Blocks()) e.Add(b.px, b.py);
  for (const TJwwEntSld2& s : jg.Solids2()) ends(s);
  for (const TJwwEntSld3& s : jg.Solids3()) ends(s), e.Add(s.x3, s.y3);
  for (const TJwwEntSld4& s : jg.Solids4()) ends(s), e.Add(s.x3, s.y3), e.Add(s.x4, s.y4);
  for (const TJwwEntSldC& s : jg.SolidsC()) round(s);
  for (const TJwwEntSldC& s : jg.SolidsE()) round(s);
  for (const TJwwEntSldD& s : jg.SolidsO()) round(s);
  for (const TJwwEntSldD& s : jg.SolidsG()) round(s);
  return e;
}

}  // namespace

int main() {
  const std::u16string file = platform::ProgramFolder() + u"JWC_TEMP.TXT";
  TJGdata jg;
  if (!jg.OpenTempFile(file)) {
    std::fputs("frame: cannot read JWC_TEMP.TXT beside the program\n", stderr);
    return 1;
  }
  const Extent e = ExtentOf(jg);
  jg.S_Init();  // every attribute line is written once before the first entity
  if (!e.Empty()) {
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Wid(jg.CurWid);
    jg.S_PLineReset();
    jg.S_PLineSet(e.left, e.bottom, e.right, e.bottom);
    jg.S_PLineSet(e.right, e.bottom, e.right, e.top);
    jg.S_PLineSet(e.right, e.top, e.left, e.top);
    jg.S_PLineSet(e.left, e.top, e.left, e.bottom);
    jg.S_PLine();
  }
  // An empty buffer saves "hq": the host then adds nothing.
  if (!jg.SaveTempFile(file)) {
    std::fputs("frame: cannot write JWC_TEMP.TXT\n", stderr);
    return 1;
  }
  return 0;
}
