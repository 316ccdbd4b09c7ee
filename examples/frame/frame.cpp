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
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// Calls `f` for each of the first `count` records of an entity array: the
// array's length runs past its count.
template <class T, class F>
void Each(const std::vector<T>& array, std::int32_t count, F f) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) f(array[i]);
}

Extent ExtentOf(const TJGdata& jg) {
  Extent e;
  const auto ends = [&](const auto& r) { e.Add(r.x1, r.y1), e.Add(r.x2, r.y2); };
  const auto round = [&](const auto& r) { e.AddRound(r.cx, r.cy, r.cr, r.he); };
  Each(jg.EntLine, jg.EntLineN, ends);
  Each(jg.EntCirc, jg.EntCircN, [&](const TJwwEntCircle& c) { e.AddRound(c.cx, c.cy, c.cr, 1); });
  Each(jg.EntArc, jg.EntArcN, round);
  Each(jg.EntText, jg.EntTextN, [&](const TJwwEntText& t) { e.Add(t.x1, t.y1); });  // its place
  Each(jg.EntPnt, jg.EntPntN, [&](const TJwwEntPnt& p) { e.Add(p.px, p.py); });
  Each(jg.EntMark, jg.EntMarkN, [&](const TJwwEntMark& m) { e.Add(m.px, m.py); });
  Each(jg.EntDim, jg.EntDimN, [&](const TJwwEntDim& d) { ends(d.lin), e.Add(d.txt.x1, d.txt.y1); });
  Each(jg.EntBlk, jg.EntBlkN, [&](const TJwwEntBlk& b) { e.Add(b.px, b.py); });
  Each(jg.EntSld2, jg.EntSld2N, ends);
  Each(jg.EntSld3, jg.EntSld3N, [&](const TJwwEntSld3& s) { ends(s), e.Add(s.x3, s.y3); });
  Each(jg.EntSld4, jg.EntSld4N,
       [&](const TJwwEntSld4& s) { ends(s), e.Add(s.x3, s.y3), e.Add(s.x4, s.y4); });
  Each(jg.EntSldC, jg.EntSldCN, round);
  Each(jg.EntSldE, jg.EntSldEN, round);
  Each(jg.EntSldO, jg.EntSldON, round);
  Each(jg.EntSldG, jg.EntSldGN, round);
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
