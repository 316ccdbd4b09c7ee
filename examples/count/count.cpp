// count: writes at the drawing's lower left a text that says how many
// entities of each kind the host handed over, such as "線 120 円 4 文字 7".
//
// The program reads the exchange file "JWC_TEMP.TXT" beside it, counts the
// entities of the drawing order by kind, and writes one text in the host's
// current layer, text kind and font, just below the lowest left point that
// the lines, circles, arcs, texts and points reach, for the host to add.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <tolvar/common/MyFunc.h>
#include <tolvar/exchange/JwwGaibu.h>
#include <tolvar/platform/ProgramFolder.h>

namespace {

// The label of each kind code, 1 to 15; the solids share two labels.
const char16_t* const kLabels[] = {u"",           u"線",         u"円",         u"円弧",
                                   u"文字",       u"点",         u"記号",       u"寸法",
                                   u"ブロック",   u"ソリッド",   u"ソリッド",   u"ソリッド",
                                   u"円ソリッド", u"円ソリッド", u"円ソリッド", u"円ソリッド"};

// "線 120 円 4 文字 7": each label that occurs, in the order of the kind codes.
std::u16string CountText(const TJGdata& jg) {
  int perKind[16] = {};
  for (const TJwwEntNo& entity : jg.Order())
    if (entity.yn >= 1 && entity.yn <= 15) ++perKind[entity.yn];
  std::vector<std::pair<std::u16string, int>> counts;  // label and count
  for (int kind = 1; kind <= 15; ++kind) {
    if (perKind[kind] == 0) continue;
    if (!counts.empty() && counts.back().first == kLabels[kind])
      counts.back().second += perKind[kind];  // another kind of solid
    else
      counts.push_back({kLabels[kind], perKind[kind]});
  }
  std::u16string text;
  for (const auto& [label, count] : counts)
    text += (text.empty() ? u"" : u" ") + label + u" " + IntToText(count);
  return text;
}

}  // namespace

int main() {
  const std::u16string file = platform::ProgramFolder() + u"JWC_TEMP.TXT";
  TJGdata jg;
  if (!jg.OpenTempFile(file)) {
    std::fputs("count: cannot read JWC_TEMP.TXT beside the program\n", stderr);
    return 1;
  }
  // The lower left of what the drawing holds (texts and points by their place).
  double left = HUGE_VAL, bottom = HUGE_VAL;
  const auto add = [&](double x, double y) {
    left = std::min(left, x), bottom = std::min(bottom, y);
  };
  for (const TJwwEntLine& l : jg.Lines()) add(l.x1, l.y1), add(l.x2, l.y2);
  for (const TJwwEntCircle& c : jg.Circles()) add(c.cx - c.cr, c.cy - c.cr);
  for (const TJwwEntArc& a : jg.Arcs()) add(a.cx - a.cr, a.cy - a.cr);
  for (const TJwwEntText& t : jg.Texts()) add(t.x1, t.y1);
  for (const TJwwEntPnt& p : jg.Points()) add(p.px, p.py);
  if (left == HUGE_VAL) left = bottom = 0;  // none of these: the origin

  jg.S_Init();
  if (jg.EntN > 0) {
    // The current text kind (1 to 10 from the table, 0 its own sizes); the
    // text stands one and a half characters below the lower left.
    const double height = jg.CurMjs >= 1 && jg.CurMjs <= 10 ? jg.Mojisyu[jg.CurMjs].mh : jg.CurMjsH;
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 0);
    jg.S_Font(u"");  // the current font
    jg.S_Text(0, left, bottom - 1.5 * height, 1, 0, CountText(jg));
  }
  if (!jg.SaveTempFile(file)) {
    std::fputs("count: cannot write JWC_TEMP.TXT\n", stderr);
    return 1;
  }
  return 0;
}
