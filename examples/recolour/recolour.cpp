// recolour: rewrites every line, arc and circle of one layer in another colour.
//
// The host starts a transformation without arguments, so the layer and the
// colour come from "recolour.txt" beside the program (the lines
// layer-group=2, layer=5 and colour=6, say) or, tried by hand, from the
// command line: recolour LAYER-GROUP LAYER COLOUR. The program appends the
// lines, arcs and circles of that layer to a second model, each with its own
// attributes, and writes them all out again with the colour overridden
// (S_EntAll's third argument) for the host to take back.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <tolvar/common/MyFunc.h>
#include <tolvar/common/TextFile.h>
#include <tolvar/exchange/JwwGaibu.h>
#include <tolvar/platform/ProgramFolder.h>

namespace {

struct Choice {
  int layerGroup = -1, layer = -1, colour = -1;
  bool Valid() const {
    return layerGroup >= 0 && layerGroup <= 15 && layer >= 0 && layer <= 15 &&
           ((colour >= 1 && colour <= 9) || (colour >= 101 && colour <= 116));
  }
  bool Takes(const TJwwEntAttr& a) const { return a.LGrp == layerGroup && a.Lay == layer; }
};

// A number of digits only; -1, which no choice accepts, for anything else.
int Number(std::u16string_view text) {
  if (text.empty() || text.find_first_not_of(u"0123456789") != text.npos) return -1;
  return text.size() > 3 ? -1 : ToInt(text);
}

Choice FromSettings(const std::u16string& file) {
  Choice c;
  std::vector<std::u16string> lines;
  if (!LoadTextLines(file, lines)) return c;
  for (const std::u16string& line : lines) {
    const int equals = FindText(u"=", line);
    if (equals < 0) continue;
    const std::u16string key = RemoveSpaces(TextMid(line, 0, equals));
    const int value = Number(RemoveSpaces(TextFrom(line, equals + 1)));
    if (key == u"layer-group") c.layerGroup = value;
    if (key == u"layer") c.layer = value;
    if (key == u"colour") c.colour = value;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string folder = platform::ProgramFolder();
  const std::u16string file = folder + u"JWC_TEMP.TXT";
  TJGdata jg;
  if (!jg.OpenTempFile(file)) {
    std::fputs("recolour: cannot read JWC_TEMP.TXT beside the program\n", stderr);
    return 1;
  }
  Choice choice = FromSettings(folder + u"recolour.txt");
  if (argc == 4) {
    const auto arg = [&](int k) { return std::u16string(argv[k], argv[k] + std::strlen(argv[k])); };
    choice = {Number(arg(1)), Number(arg(2)), Number(arg(3))};
  }
  if (!choice.Valid()) {
    std::fputs(
        "recolour: give the layer group (0-15), the layer (0-15) and the colour "
        "(1-9, 101-116) in recolour.txt or as LAYER-GROUP LAYER COLOUR\n",
        stderr);
    jg.SaveTempFile(file);  // nothing written: "hq", the host adds nothing
    return 2;
  }

  // The entities to rewrite, in drawing order, each with its own attributes.
  TJGdata out;
  out.MojiCode = jg.MojiCode;  // saved in the encoding the host used
  out.WidF = jg.WidF;          // widths written only when the host gave them
  out.CurLGrp = jg.CurLGrp;    // S_EntAll ends in the host's current layer
  out.CurLay = jg.CurLay;
  for (const TJwwEntNo& entity : jg.Order()) {
    const std::size_t k = static_cast<std::size_t>(entity.no);
    const std::int32_t kind = entity.yn;
    if (kind == kKindLine && choice.Takes(jg.EntLine[k].att)) {
      const TJwwEntLine& l = jg.EntLine[k];
      out.A_Line(l.att, l.x1, l.y1, l.x2, l.y2);
    } else if (kind == kKindArc && choice.Takes(jg.EntArc[k].att)) {
      const TJwwEntArc& a = jg.EntArc[k];
      out.A_Arc(a.att, a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka);
    } else if (kind == kKindCircle && choice.Takes(jg.EntCirc[k].att)) {
      const TJwwEntCircle& c = jg.EntCirc[k];
      out.A_Circle(c.att, c.cx, c.cy, c.cr);
    }
  }
  out.S_EntAll(-1, -1, choice.colour, -1, -1, -1, -1, -1);  // -1 keeps the stored value
  if (!out.SaveTempFile(file)) {
    std::fputs("recolour: cannot write JWC_TEMP.TXT\n", stderr);
    return 1;
  }
  return 0;
}
