#include <gtest/gtest.h>

#include <functional>

#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/sim/FailingFiles.h"
#include "platform/sim/SimPlatform.h"
#include "support/ExchangeGenerator.h"
#include "tests/ExchangeProbe.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The buffered lines, one per line of the result, for readable comparisons.
std::string Buffer(const TJGdata& jg) {
  std::string out;
  for (std::int32_t k = 0; k < jg.t_MemN; ++k)
    out += Narrow(jg.t_Mem[static_cast<std::size_t>(k)]) + "\n";
  return out;
}

struct WriteCase {
  const char* label;
  std::function<void(TJGdata&)> write;
  const char* lines;
};

void RunWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata jg;
    jg.S_Init();
    c.write(jg);
    EXPECT_EQ(Buffer(jg), c.lines);
  }
}

TEST(JwwWriter, AttributeCommandsLeaveOutRepeats) {
  RunWrites({
      {"colour after S_Init, twice", [](TJGdata& g) { g.S_Col(1, 0), g.S_Col(1, 0); }, "lc1\n"},
      {"a layer group forces the layer", [](TJGdata& g) { g.S_LGrp(2), g.S_Lay(0), g.S_Lay(0); },
       "lg2\nly0\n"},
      {"hexadecimal layers", [](TJGdata& g) { g.S_LGrp(10), g.S_Lay(15), g.S_LGrp(-1); },
       "lgA\nlyF\nlgFFFFFFFF\n"},
      {"width without WidF", [](TJGdata& g) { g.S_Wid(5); }, ""},
      {"width with WidF",
       [](TJGdata& g) {
         g.WidF = true;
         g.CurWid = 7;
         g.S_Wid(50000), g.S_Wid(-1), g.S_Wid(7);
       },
       "lw0\nlw7\n"},
      {"mbs out of range", [](TJGdata& g) { g.S_Mbs(9); }, "cc0\n"},
      {"free text size",
       [](TJGdata& g) {
         g.S_Mjs(0, 2.5, 3, 0.5, 2, 0), g.S_Mjs(0, 2.5, 3, 0.5, 2, 0),
             g.S_Mjs(0, 2.5, 3, 0.6, 2, 0);
       },
       "cn0 2.5 3 0.5 2\ncn0 2.5 3 0.6 2\n"},
      {"kind out of range takes the current kind",
       [](TJGdata& g) {
         g.CurMjs = 3;
         g.S_Mjs(11, 1, 1, 1, 1, 0);
       },
       "cn3\n"},
      {"kind out of range, current kind free",
       [](TJGdata& g) {
         g.CurMjs = 0, g.CurMjsW = 4, g.CurMjsH = 5, g.CurMjsD = 0.5, g.CurMjsC = 6;
         g.S_Mjs(-1, 1, 1, 1, 1, 0);
       },
       "cn0 4 5 0.5 6\n"},
      {"a changed kind rewrites the free sizes",
       [](TJGdata& g) {
         g.S_Mjs(0, 2, 2, 0, 1, 0), g.S_Mjs(3, 0, 0, 0, 0, 0), g.S_Mjs(0, 2, 2, 0, 1, 0);
       },
       "cn0 2 2 0 1\ncn3\ncn0 2 2 0 1\n"},
      {"font falls back to the current font",
       [](TJGdata& g) {
         g.CurFont = u"ＭＳ 明朝";
         g.S_Font(u"<>");
       },
       "cn\"$ＭＳ 明朝\n"},
      {"no current font either", [](TJGdata& g) { g.S_Font(u""); }, "cn\"$\n"},
      {"solid colour out of range", [](TJGdata& g) { g.S_SCol(-5), g.S_SCol(0); }, "lc10 0\n"},
      {"colour 10 counts as a line colour",
       [](TJGdata& g) { g.S_Col(5, 0), g.S_SCol(255), g.S_Col(5, 0); }, "lc5\nlc10 255\nlc5\n"},
      {"S_Col clears the solid flag", [](TJGdata& g) { g.S_Col(10, 0), g.S_SCol(0); }, "lc10\n"},
      {"RGB channels",
       [](TJGdata& g) { g.S_SColRGB(255, 0, 0), g.S_SColRGB(0, 0, 255), g.S_SColRGB(300, -1, 0); },
       "lc10 255\nlc10 16711680\nlc10 0\n"},
      {"modes normalise compact codes",
       [](TJGdata& g) {
         g.CurCol = 4;
         g.S_Col(0, 1), g.S_Col(10, 1), g.S_Ltp(19, 1), g.S_PCol(11, 1);
       },
       "lc4\nlc101\nlt31\npn102\n"},
      {"markers",
       [](TJGdata& g) {
         g.S_Attr(24), g.S_Attr(15), g.S_Attr(0), g.S_Attr(false, false, false, true, true);
         g.S_Attr(1, 0, 0, 0, 0);
       },
       "z5\nz1\nz2\nz3\nz4\nz5\nz1\n"},
      {"comment and area",
       [](TJGdata& g) {
         g.AreaX2 = 1.5;
         g.S_Comment(u""), g.S_Comment(u"note"), g.S_Area();
       },
       "h#\nh#note\nhn 0 0 1.5 0\n"},
  });
}

TEST(JwwWriter, EntityCommandsDropDegenerateGeometry) {
  RunWrites({
      {"lines",
       [](TJGdata& g) {
         g.S_Line(1, 1, 1, 1), g.S_Line(1, 1, 1, 1.00000000001), g.S_Line(1, 1, 1, 1.000000001);
       },
       "1 1 1 1.000000001\n"},
      {"circles and arcs",
       [](TJGdata& g) {
         g.S_Circle(0, 0, 0), g.S_Circle(0, 0, -1), g.S_Arc(0, 0, 1, 0, 90, -1, 0),
             g.S_Arc(0, 0, 1, 0, 90, 0, 0);
       },
       "ci 0 0 1 0 90 -1 0\n"},
      {"marks", [](TJGdata& g) { g.S_Mark(1, 2, 0, 45, 12), g.S_Ten(3, 4); },
       "pt 1 2 1 45 -3\npt 3 4\n"},
      {"text words",
       [](TJGdata& g) {
         g.S_Text(0, 0, 0, 1, 0, u"a"), g.S_Text(5, 0, 0, 1, 0, u"b"),
             g.S_Text(10, 0, 0, 1, 0, u"c");
       },
       "ch 0 0 1 0 \"a\ncp 0 0 1 0 \"b\nch 0 0 1 0 \"c\n"},
      {"blank texts and zero directions",
       [](TJGdata& g) {
         g.S_Text(0, 0, 0, 1, 0, u" \u3000\t"), g.S_Text(0, 0, 0, 0, 0, u"x"),
             g.S_Text(0, 0, 0, 0, 5, u" abc");
       },
       "ch 0 0 0 5 \" abc\n"},
      {"a line break in a text stays one line",
       [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u"a\r\nlc5"); }, "ch 0 0 1 0 \"alc5\n"},
      {"dimension measured", [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); },
       "msg\n0 0 3 4\ncs 1 1 1 0 \"5\n"},
      {"dimension rounded to 1e-10",
       [](TJGdata& g) { g.S_Dim(0, 0, 1.00000000004, 0, 0, 0, 1, 0, u" "); },
       "msg\n0 0 1.00000000004 0\ncs 0 0 1 0 \"1\n"},
      {"solids",
       [](TJGdata& g) {
         g.S_Solid4(0, 0, 0, 0, 1, 0, 1, 1), g.S_Solid4(0, 0, 1, 0, 0, 0, 1, 1),
             g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
         g.S_Solid2(1, 1, 1, 1), g.S_Solid3(0, 0, 1, 1, 1, 1);
       },
       "sl 0 0 1 0 1 1\nsl 0 0 1 0 1 1 0 1\n"},
      {"circular solids",
       [](TJGdata& g) {
         g.S_SolidC(0, 0, 1, 1, 0, 0, 360, 3), g.S_SolidC(0, 0, 1, 1, 0, 0, 360, -1),
             g.S_SolidD(0, 0, 1, 1, 0, 0, 360, 5);
         g.S_SolidO(0, 0, 2, 1, 0, 0, 360, 2), g.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1.99999999999),
             g.S_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
       },
       "sc 0 0 1 1 0 0 360 -1\nsg 0 0 2 1 0 0 360 1\n"},
      {"polylines",
       [](TJGdata& g) {
         g.S_PLineSet(0, 0, 1, 0), g.S_PLine();
         g.S_PLineSet(1, 1, 1, 1), g.S_PLine(), g.S_PLine();
         g.S_PLineReset(), g.S_PLine();
       },
       "0 0 1 0\npl\n0 0 1 0\n#\npl\n0 0 1 0\n#\n"},
  });
}

TEST(JwwWriter, SavingTheBuffer) {
  TempFolder folder;
  const std::u16string file = folder.File(u"JWC_TEMP.TXT");
  TJGdata jg;
  ASSERT_TRUE(jg.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(fs::path(file)), "hq\r\n");
  jg.MojiCode = true;
  jg.S_Ten(1, 2);
  ASSERT_TRUE(jg.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(fs::path(file)),
            "\xEF\xBB\xBF"
            "pt 1 2\r\n");
  ASSERT_TRUE(jg.SaveTempFile(file));  // the buffer stays
  EXPECT_EQ(ReadBytes(fs::path(file)),
            "\xEF\xBB\xBF"
            "pt 1 2\r\n");
  jg.MojiCode = false;
  jg.S_Text(0, 0, 0, 1, 0, u"線属性");
  ASSERT_TRUE(jg.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(fs::path(file)), "pt 1 2\r\nch 0 0 1 0 \"\x90\xFC\x91\xAE\x90\xAB\r\n");
  jg.StopJwwGaibu();
  ASSERT_TRUE(jg.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(fs::path(file)), "hq\r\n");
  EXPECT_FALSE(jg.SaveTempFile(folder.File(u"missing/JWC_TEMP.TXT")));
  EXPECT_EQ(jg.t_MemN, 0);
  // A failed save deletes the file of that name: a missing file tells the
  // host that nothing changed.
  {
    platform::sim::FailingFiles failing(*platform::Native().files,
                                        platform::sim::FailingFiles::Step::Replace);
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
    EXPECT_FALSE(jg.SaveTempFile(file));
  }
  EXPECT_FALSE(fs::exists(fs::path(file)));
  EXPECT_EQ(folder.Listing(), "");
  for (int k = 0; k < 1001; ++k) jg.S_Ten(k, 0);
  EXPECT_EQ(jg.t_Mem.size(), 2000u);
  EXPECT_EQ(jg.t_Mem[999], u"pt 999 0");
}

TEST(JwwAppend, SettersAndAppenders) {
  TJGdata jg;
  TJGdataProbe p(jg);
  jg.CurWid = 50;
  jg.A_Wid(-1);
  EXPECT_EQ(p.Wid(), 50);
  jg.A_Wid(30001);
  EXPECT_EQ(p.Wid(), 0);
  struct AttrCase {
    std::int32_t in, out;
  } attrs[] = {{24, 16}, {8, 8}, {32, 0}, {15, 15}};
  for (auto a : attrs) {
    jg.A_Attr(a.in);
    EXPECT_EQ(p.Attr(), a.out);
  }
  jg.A_Attr(0);
  jg.A_SColRGB(300, 1, 2);
  EXPECT_EQ(p.SlCol(), 131328);
  EXPECT_EQ(jg.aSCol, 131328);
  jg.A_SCol(-1);
  EXPECT_EQ(jg.aSCol, 0);
  jg.A_Col(3, 0);
  EXPECT_EQ(jg.aCol, 192 * 256);
  jg.CurMjs = 0, jg.CurMjsW = 7;
  jg.A_Mjs(11, 1, 1, 1, 1, 0);
  EXPECT_EQ(p.Mjs(), 0);
  EXPECT_EQ(p.MjsW(), 7);
  jg.CurFont = u"F";
  jg.A_Font(u"<>");
  EXPECT_EQ(p.Font(), u"F");

  jg.A_Line(0, 0, 0, 0);
  EXPECT_EQ(jg.EntN, 0);
  jg.A_Line(0, 0, 1, 0);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntLine[0].att.Col, 3);
  jg.A_Circle(0, 0, 0);
  jg.A_Circle(0, 0, -1);
  jg.A_Arc(0, 0, 1, 0, 90, 0, 0);
  EXPECT_EQ(jg.EntArc[0].he, 1);
  jg.A_PCol(6, 0);
  jg.A_Mark(0, 0, 0, 0, 12);
  EXPECT_EQ(jg.EntMark[0].cod, -3);
  EXPECT_EQ(jg.EntMark[0].bai, 1);
  EXPECT_EQ(jg.EntMark[0].att.Col, 6);
  jg.A_Text(10, 0, 0, 1, 0, u"  lead");
  EXPECT_EQ(jg.EntText[0].no, 0);
  EXPECT_EQ(jg.EntText[0].st, u"  lead");
  jg.A_Text(1, 0, 0, 0, 0, u"x");
  jg.A_Text(1, 0, 0, 1, 0, u" \u3000\x01");
  EXPECT_EQ(jg.EntTextN, 1);
  jg.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u" ");
  EXPECT_EQ(jg.EntDim[0].txt.st, u"5");
  EXPECT_EQ(jg.EntDim[0].txt.no, 2);
  jg.A_Solid4(0, 0, 1, 0, 1, 0, 0, 1);  // P2 = P3: a triangle P1, P2, P4
  ASSERT_EQ(jg.EntSld3N, 1);
  EXPECT_EQ(jg.EntSld3[0].x3, 0);
  EXPECT_EQ(jg.EntSld3[0].y3, 1);
  jg.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1);  // P1 = P3: nothing
  jg.A_SolidC(0, 0, 1, 1, 0, 0, 0, 3);
  jg.A_SolidD(0, 0, 1, 1, 0, 0, 0, 5);
  jg.A_SolidO(0, 0, 1, 1, 0, 0, 0, 1);
  EXPECT_EQ(jg.EntN, 6);
  EXPECT_EQ(jg.EntNo[5].yn, kKindSolid3);
}

TEST(JwwAppend, ExplicitAttributes) {
  TJGdata jg;
  const TJwwEntAttr at{4, 1, 2, 7, 5, 9, 16};
  jg.A_Ten(at, 1, 1);
  EXPECT_EQ(jg.EntPnt[0].att, at);
  jg.A_Line(at, 1, 1, 1, 1);  // rejected: nothing is touched
  EXPECT_EQ(jg.EntLineN, 0);
  jg.A_Mjs(3, 0, 0, 0, 0, 0);
  jg.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
  EXPECT_EQ(jg.EntDim[0].att, at);
  EXPECT_EQ(jg.EntDim[0].lin.att, at);
  TJwwEntAttr text = at;
  text.Col = jg.Mojisyu[3].col;
  EXPECT_EQ(jg.EntDim[0].txt.att, text);
  jg.A_Solid4(at, 0, 0, 0, 0, 1, 0, 1, 1);  // reduced: keeps the working attributes
  EXPECT_EQ(jg.EntSld3[0].att.Col, 1);
}

TEST(JwwEmit, OverridesAndOrder) {
  TJGdata jg;
  TJGdataProbe p(jg);
  // The circle closes the first curve: the line after it belongs to none.
  p.Lines({u"lg1", u"ly2", u"lc3", u"pl", u"0 0 1 0", u"ci 0 0 1", u"1 0 1 1", u"#", u"pl",
           u"5 5 6 6", u"#", u"BL 0 0 b", u"lc10 255", u"sl 0 0 1 1", u"cn3", u"ch 0 0 1 0 \"t",
           u"0 0 2 2"});
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Buffer(jg),
            "lg1\nly2\nlc3\nlt1\n0 0 1 0\nci 0 0 1\n1 0 1 1\n5 5 6 6\nlc10 255\nsl 0 0 1 1\n"
            "cn3\ncc0\ncn\"$<ＭＳ ゴシック>\nch 0 0 1 0 \"t\n0 0 2 2\n");
  jg.StopJwwGaibu();
  jg.S_Init();
  jg.S_EntAllp(0, 16, 5, -1, -1, 6, 2, 99);
  EXPECT_EQ(
      Buffer(jg),
      "lg0\nly2\nlc5\nlt1\nci 0 0 1\n1 0 1 1\nsl 0 0 1 1\ncn0 3 3 0 6\ncc2\n"
      "cn\"$<ＭＳ ゴシック>\nch 0 0 1 0 \"t\n0 0 2 2\npl\n0 0 1 0\n#\npl\n5 5 6 6\n#\nlg1\nly2\n");
}

TEST(JwwEmit, EscEndsTheWalk) {
  platform::sim::SimPlatform sim;
  TJGdata jg;
  for (int k = 0; k < 250; ++k) jg.A_Line(0, 0, k + 1, 0);
  jg.S_Init();
  sim.keyboard.EscRule([](int poll) { return poll == 3; });
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(sim.keyboard.EscPolls(), 3);  // before positions 0, 100 and 200
  EXPECT_EQ(Buffer(jg), "");              // the closing layer commands repeat what was written
  jg.Zusun = true;
  sim.keyboard.HoldEsc(true);
  sim.keyboard.EscRule(nullptr);
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Buffer(jg), "lg0\nly0\n");
}

// Curve numbers are the caller's to set: the walk's cost and its Esc polls
// follow the curves that lines carry, not the size of their numbers.
TEST(JwwEmit, CurvesOfAnyNumber) {
  platform::sim::SimPlatform sim;
  TJGdata jg;
  for (int k = 0; k < 4; ++k) jg.A_Line(0, 0, k + 1, 0);
  jg.EntLine[0].CrvNo = 2147483647;
  jg.EntLine[1].CrvNo = 7;
  jg.EntLine[2].CrvNo = 2147483647;
  jg.EntLine[3].CrvNo = 7;
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Buffer(jg), "lg0\nly0\nlc1\nlt1\npl\n0 0 2 0\n0 0 4 0\n#\npl\n0 0 1 0\n0 0 3 0\n#\n");
  EXPECT_EQ(sim.keyboard.EscPolls(), 3);  // before position 0, then once per curve
}

// Read, write every entity, save, read again: the same entities in the same
// order with the same geometry and the attributes the writer carries.
void ExpectRoundTrip(const std::u16string& source, bool polylines) {
  TJGdata first;
  ASSERT_TRUE(first.OpenTempFile(source));
  first.S_Init();
  if (polylines)
    first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  else
    first.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  TempFolder folder;
  const std::u16string saved = folder.File(u"JWC_TEMP.TXT");
  ASSERT_TRUE(first.SaveTempFile(saved));
  TJGdata second;
  ASSERT_TRUE(second.OpenTempFile(saved));
  // The entities the writer keeps, in the order it writes them.
  std::vector<TJwwEntNo> expected;
  for (std::int32_t pass = 0; pass < (polylines ? 2 : 1); ++pass)
    for (std::int32_t i = 0; i < first.EntN; ++i) {
      const TJwwEntNo at = first.EntNo[static_cast<std::size_t>(i)];
      if (at.yn == kKindBlock || at.yn == kKindSolidC || at.yn == kKindSolidE) {
        if (at.yn == kKindBlock) continue;
        const auto& s = at.yn == kKindSolidC ? first.EntSldC[static_cast<std::size_t>(at.no)]
                                             : first.EntSldE[static_cast<std::size_t>(at.no)];
        if (s.fl != 0 && s.fl != 100 && !(at.yn == kKindSolidC && (s.fl == 5 || s.fl == -1)))
          continue;
      }
      const bool curve =
          at.yn == kKindLine && first.EntLine[static_cast<std::size_t>(at.no)].CrvNo > 0;
      if (polylines && (pass == 0) == curve) continue;
      expected.push_back(at);
    }
  ASSERT_EQ(static_cast<std::size_t>(second.EntN), expected.size());
  int mismatches = 0;
  for (std::size_t k = 0; k < expected.size() && mismatches < 5; ++k) {
    const TJwwEntNo a = expected[k], b = second.EntNo[k];
    if (a.yn != b.yn) {
      ADD_FAILURE() << k << ": kind " << a.yn << " came back as " << b.yn;
      ++mismatches;
      continue;
    }
    const auto i = static_cast<std::size_t>(a.no), j = static_cast<std::size_t>(b.no);
    // Solids carry no line type, and only 2-point solids a width.
    const bool lineType = a.yn == kKindLine || a.yn == kKindCircle || a.yn == kKindArc;
    const bool width = lineType || a.yn == kKindSolid2;
    auto same = [&](const TJwwEntAttr& x, const TJwwEntAttr& y) {
      return x.LGrp == y.LGrp && x.Lay == y.Lay && x.Col == y.Col && x.Attr == y.Attr &&
             (!lineType || x.Ltp == y.Ltp) && (!width || !first.WidF || x.Wid == y.Wid);
    };
    bool ok = true;
    switch (a.yn) {
      case kKindLine: {
        const auto &x = first.EntLine[i], &y = second.EntLine[j];
        ok = same(x.att, y.att) && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 &&
             (!polylines || (x.CrvNo > 0) == (y.CrvNo > 0));
        if (!ok)
          ADD_FAILURE() << "col " << x.att.Col << "/" << y.att.Col << " wid " << x.att.Wid << "/"
                        << y.att.Wid << " attr " << x.att.Attr << "/" << y.att.Attr << " lg "
                        << x.att.LGrp << "/" << y.att.LGrp << " ly " << x.att.Lay << "/"
                        << y.att.Lay << " lt " << x.att.Ltp << "/" << y.att.Ltp << " x " << x.x1
                        << "/" << y.x1;
        break;
      }
      case kKindText: {
        const auto &x = first.EntText[i], &y = second.EntText[j];
        ok = x.no == y.no && x.cn == y.cn && x.cc == y.cc && x.fo == y.fo && x.st == y.st &&
             x.x1 == y.x1 && x.y2 == y.y2 &&
             (x.cn >= 1 && x.cn <= 10 ? true : x.att.Col == y.att.Col && x.mw == y.mw);
        break;
      }
      case kKindDim: {
        const auto &x = first.EntDim[i], &y = second.EntDim[j];
        ok = x.lin.x2 == y.lin.x2 && x.lin.y2 == y.lin.y2 && x.txt.st == y.txt.st &&
             x.txt.x1 == y.txt.x1;
        break;
      }
      case kKindSolid2: {
        const auto &x = first.EntSld2[i], &y = second.EntSld2[j];
        ok = same(x.att, y.att) && x.x2 == y.x2 && (x.att.Col != 10 || x.Color == y.Color);
        break;
      }
      case kKindSolid4: {
        const auto &x = first.EntSld4[i], &y = second.EntSld4[j];
        ok = same(x.att, y.att) && x.y4 == y.y4 && (x.att.Col != 10 || x.Color == y.Color);
        break;
      }
      case kKindCircle: {
        const auto &x = first.EntCirc[i], &y = second.EntCirc[j];
        ok = same(x.att, y.att) && x.cr == y.cr && x.cx == y.cx;
        break;
      }
      case kKindArc: {
        const auto &x = first.EntArc[i], &y = second.EntArc[j];
        ok = same(x.att, y.att) && x.ea == y.ea && x.ka == y.ka;
        break;
      }
      default:
        break;
    }
    if (!ok) {
      ADD_FAILURE() << k << ": entity of kind " << a.yn << " differs";
      ++mismatches;
    }
  }
}

TEST(JwwEmit, RoundTrips) {
  TempFolder folder;
  const GeneratedExchange generated = GenerateExchange(20000, 3);
  const std::u16string utf8 = folder.File(u"utf8.txt"), cp932 = folder.File(u"cp932.txt");
  ASSERT_TRUE(SaveTextLines(utf8, generated.lines, TextEncoding::Utf8));
  ASSERT_TRUE(SaveTextLines(cp932, generated.lines, TextEncoding::Ansi));
  for (const std::u16string& file :
       {(fs::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string(), utf8, cp932}) {
    for (bool polylines : {false, true}) {
      SCOPED_TRACE(Narrow(file) + (polylines ? " S_EntAllp" : " S_EntAll"));
      ExpectRoundTrip(file, polylines);
    }
  }
}

}  // namespace
