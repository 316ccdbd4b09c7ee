#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <span>

#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "support/exchange-views/ExchangeJson.h"
#include "tests/ExchangeProbe.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path DataFile(const char* name) {
  return fs::path(TOLVAR_TEST_DATA) / name;
}

// The first key that an object of `json` holds twice, or "": a parser
// would keep only one of them.
std::string RepeatedKey(const std::string& json) {
  // One set of keys for each object still open, so a nested object may reuse a key of its parent.
  // The braces of the text must balance, because pop_back needs an open object.
  std::vector<std::set<std::string>> objects;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '{') objects.emplace_back();
    if (c == '}') objects.pop_back();
    if (c != '"') continue;
    std::string text;
    // Runs to the closing quote, so braces inside a string never touch the stack. The character
    // after a backslash is taken as it is, which keeps an escaped quote from ending the string.
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\') ++i;
      text += json[i];
    }
    // A string is a key when a colon follows its closing quote directly; string values pass by
    // unchecked. insert gives false in second when the set already holds the key.
    if (i + 1 < json.size() && json[i + 1] == ':' && !objects.empty() &&
        !objects.back().insert(text).second)
      return text;
  }
  return "";
}

// A fixture with every kind of line, read whole and compared, through the
// JSON dump, with a model checked by hand.
TEST(JwwReader, EveryLineKindGivesTheReviewedModel) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(DataFile("every-line-kind.txt").u16string()));
  const std::string expected = ReadBytes(DataFile("every-line-kind.json"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ExchangeToJson(jg), expected);
  EXPECT_EQ(RepeatedKey(expected), "");
}

TEST(JwwReader, BytesInMemoryAreReadAsTheFileHoldingThem) {
  TJGdata fromFile, fromBytes;
  ASSERT_TRUE(fromFile.OpenTempFile(DataFile("every-line-kind.txt").u16string()));
  ASSERT_TRUE(fromBytes.OpenTempBytes(ReadBytes(DataFile("every-line-kind.txt"))));
  EXPECT_EQ(ExchangeToJson(fromBytes), ExchangeToJson(fromFile));
}

// Memory that runs out while reading fails the read and leaves the model as
// a new one is, not half read.
TEST(JwwReader, MemoryRunningOutLeavesANewModel) {
  TJGdata jg;
  const std::u16string file = DataFile("every-line-kind.txt").u16string();
  // Fills the model first, so that the comparison with a new TJGdata below also shows that a
  // failed read drops what an earlier read had put there.
  ASSERT_TRUE(jg.OpenTempFile(file));
  platform::sim::FailingFiles failing(*platform::Native().files,
                                      platform::sim::FailingFiles::Step::OutOfMemory);
  // Declared after the file services it points to: locals are destroyed in reverse order, so the
  // scope ends while those services still exist.
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
  EXPECT_FALSE(jg.OpenTempFile(file));
  EXPECT_EQ(ExchangeToJson(jg), ExchangeToJson(TJGdata()));
}

// A long font followed by many texts is held once, not once per text.
TEST(JwwReader, TextsShareTheFontInForce) {
  std::string bytes = "cn$" + std::string(65536, 'F') + "\r\n";
  for (int k = 0; k < 10000; ++k) bytes += "ch 0 0 1 0 \"t\r\n";
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempBytes(bytes));
  ASSERT_EQ(jg.EntTextN, 10000);
  EXPECT_EQ(jg.EntText[0].fo.size(), 65536u);
  // Compares addresses, not contents: equal strings in separate copies would fail here. With 10000
  // texts and a font of 65536 characters, a copy for each text would hold over 650 million
  // characters.
  EXPECT_EQ(&jg.EntText[0].fo.str(), &jg.EntText[9999].fo.str());
}

// One table row: lines to read, then a check on the model they give. A check may feed more lines
// through the probe, but those are not part of the encoding comparison. The lines are views, so
// the text behind them must outlive the row; string literals do.
struct LineCase {
  const char* label;
  std::vector<std::u16string_view> lines;
  std::function<void(TJGdata&, TJGdataProbe&)> check;
};

// The model of `text` saved as a file in every encoding that can hold it
// must be the model of its lines read one by one: the reader's fast path for
// lines of ASCII bytes must read exactly what the general path reads, and
// the parallel reader, a line a window or a few lines a piece, the same.
void ExpectEveryEncodingReadsAlike(const std::vector<std::u16string_view>& lines) {
  TJGdata byLines;
  for (auto line : lines) TJGdataProbe(byLines).Line(line);
  const std::string expected = ExchangeToJson(byLines);
  for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
    std::u16string text;
    for (auto line : lines) (text += line) += end;
    for (const TextEncoding encoding :
         {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
      const std::string bytes = EncodeText(text, encoding);
      TextEncoding detected;
      if (DecodeText(bytes, detected) != text) continue;  // not representable
      SCOPED_TRACE("encoding " + std::to_string(static_cast<int>(encoding)) + " line end " +
                   std::to_string(end[1] ? 2 : end[0]));
      TJGdata fromFile;
      ASSERT_TRUE(fromFile.OpenTempBytes(bytes));
      fromFile.MojiCode = false;
      EXPECT_EQ(ExchangeToJson(fromFile), expected);
      for (const std::size_t window : {std::size_t{1}, std::size_t{64}}) {
        SCOPED_TRACE("in parallel, windows of " + std::to_string(window) + " bytes");
        TJGdata inParallel;
        ASSERT_TRUE(TJGdataProbe(inParallel).ReadBytesInWindows(bytes, window, 3));
        inParallel.MojiCode = false;
        EXPECT_EQ(ExchangeToJson(inParallel), expected);
      }
    }
  }
}

// Uses a new model for each case, so no attribute leaks into the next one. A fatal failure in the
// encoding comparison returns from that helper alone, and the case's own check still runs.
void RunLines(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectEveryEncodingReadsAlike(c.lines);
    TJGdata jg;
    TJGdataProbe p(jg);
    for (auto line : c.lines) p.Line(line);
    c.check(jg, p);
  }
}

TEST(JwwReader, HeaderLines) {
  RunLines({
      {"file= keeps blanks, drops half-width katakana",
       {u"file=C:\\a b\\ｱplan.jww"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.ZumenFile, u"C:\\a b\\plan.jww"); }},
      {"hk", {u"hk 1.5"}, [](TJGdata& g, auto&) { EXPECT_EQ(g.Jikukaku, 1.5); }},
      {"hk alone changes nothing", {u"hk"}, [](TJGdata& g, auto&) { EXPECT_EQ(g.Jikukaku, 0); }},
      {"hs with 15 numbers changes nothing",
       {u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2"},
       [](TJGdata& g, auto&) {
         // Fifteen values are one short of filling indexes 0 to 15. The line is refused whole, so
         // LGrpScale[0] keeps its 1 instead of taking the first 2.
         EXPECT_EQ(g.LGrpScale[0], 1);
         EXPECT_EQ(g.EntN, 0);
       }},
      {"hn with three numbers is a segment",
       {u"hn 1 2 3"},
       [](TJGdata& g, auto&) {
         // The number of fields decides here: "hn", 1, 2 and 3 are four fields, and four fields
         // make a segment. The word "hn" reads as 0, giving x1 = 0, y1 = 1, x2 = 2, y2 = 3, and
         // the area stays untouched.
         ASSERT_EQ(g.EntLineN, 1);
         EXPECT_EQ(g.EntLine[0].x1, 0);
         EXPECT_EQ(g.EntLine[0].y2, 3);
         EXPECT_EQ(g.AreaX1, 0);
       }},
      {"lgn joins its fields",
       {u"lgnMain Walls"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.LGrpName[0], u"Main Walls"); }},
      {"lgn with the name as fields",
       {u"lgn Main Walls"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.LGrpName[0], u" Main Walls"); }},
      {"a layer group out of range has no name entry",
       {u"lyn x"},
       [](TJGdata& g, TJGdataProbe& p) {
         // Sets the group directly, after the case's own line has already named a layer in group
         // 0. The three lines that follow find no entry for group 20 and must write nothing.
         p.SetLGrp(20);
         p.Line(u"lgnX");
         p.Line(u"lynY");
         p.Line(u"ly3 5");
         for (const auto& name : g.LGrpName) EXPECT_TRUE(name.empty());
         // Fields after the command are joined with a blank before each, so a name that starts as
         // its own field keeps a leading blank. A name written straight after the command, as in
         // "lgnMain Walls", has none.
         EXPECT_EQ(g.LayName[0], u" x");
       }},
      {"hrgb beyond 356 values",
       {},
       [](TJGdata& g, TJGdataProbe& p) {
         // Built at run time, so it is fed through the probe instead of standing in the table,
         // whose rows hold views. Value k lands in RGB[k]; the 44 values after number 356 must do
         // no harm.
         std::u16string line = u"hrgb";
         for (int k = 1; k <= 400; ++k) line += u" " + IntToText(k);
         p.Line(line);
         EXPECT_EQ(g.RGB[356], 356);
         EXPECT_EQ(g.RGB[1], 1);
       }},
      {"a comment of four words is a segment",
       {u"h#a 1 2 3"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntLineN, 1); }},
      {"blank, empty and lone-quote lines are skipped",
       {u"   ", u"", u"\""},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntN, 0); }},
  });
}

// Two results here come from arithmetic. A layer's index is group * 16 + layer, so ly5 in group A
// is 10 * 16 + 5 = 165. Marker zN sets bit N - 1, so z1, z1, z3 give 1 | 4 = 5, where adding would
// give 6.
TEST(JwwReader, AttributeLines) {
  RunLines({
      {"lg3 2, then lg5",
       {u"lg3 2", u"lg5"},
       [](TJGdata& g, TJGdataProbe& p) {
         // The group in force moves to 5 with the second line, while CurLGrp stays at 3, the group
         // of the first.
         EXPECT_EQ(p.LGrp(), 5);
         EXPECT_EQ(g.LGrpStat[3], 2);
         EXPECT_EQ(g.CurLGrp, 3);
         EXPECT_FALSE(p.FlgLGrp());
       }},
      {"lgA, lgZ, lg12",
       {u"lgA"},
       [](TJGdata&, TJGdataProbe& p) {
         // One hexadecimal digit is read. A gives 10, Z is no such digit and gives 0, and "12"
         // stops after the 1.
         EXPECT_EQ(p.LGrp(), 10);
         p.Line(u"lgZ");
         EXPECT_EQ(p.LGrp(), 0);
         p.Line(u"lg12");
         EXPECT_EQ(p.LGrp(), 1);
       }},
      {"lgA then ly5 1",
       {u"lgA", u"ly5 1"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.LayStat[165], 1); }},
      {"lc10 255 sets the solid colour",
       {u"lc10 255"},
       [](TJGdata&, TJGdataProbe& p) {
         EXPECT_EQ(p.Col(), 10);
         EXPECT_EQ(p.SlCol(), 255);
       }},
      {"lc5 255 does not",
       {u"lc5 255"},
       [](TJGdata&, TJGdataProbe& p) {
         // A number after the colour counts as a solid colour for lc10 alone; for colour 5 it is
         // ignored and SlCol keeps its 0.
         EXPECT_EQ(p.Col(), 5);
         EXPECT_EQ(p.SlCol(), 0);
       }},
      {"lt, lw and WidF",
       {u"lt31", u"lw50", u"lw7"},
       [](TJGdata& g, TJGdataProbe& p) {
         EXPECT_EQ(p.Ltp(), 31);
         EXPECT_EQ(p.Wid(), 7);
         // The first lw line settles CurWid and a later one changes just the width in force, so 50
         // stays here while Wid() gives 7.
         EXPECT_EQ(g.CurWid, 50);
         EXPECT_TRUE(g.WidF);
       }},
      {"cn0 with sizes, then cn2",
       {u"cn0 3 4 0.5 2", u"cn2"},
       [](TJGdata& g, TJGdataProbe& p) {
         EXPECT_EQ(g.CurMjs, 0);
         EXPECT_EQ(g.CurMjsW, 3);
         EXPECT_EQ(g.CurMjsC, 2);
         // Changing to kind 2 leaves the sizes that came with cn0 in place, so MjsH() and MjsD()
         // still give 4 and 0.5.
         EXPECT_EQ(p.Mjs(), 2);
         EXPECT_EQ(p.MjsH(), 4);
         EXPECT_EQ(p.MjsD(), 0.5);
       }},
      {"a font after a double quote keeps its blank",
       {u"cn$\"ＭＳ 明朝", u"cn$Other"},
       [](TJGdata& g, TJGdataProbe& p) {
         // As with the widths, the first font line sets CurFont and the second changes the font in
         // force.
         EXPECT_EQ(g.CurFont, u"ＭＳ 明朝");
         EXPECT_EQ(p.Font(), u"Other");
         EXPECT_EQ(p.Mjs(), 1);  // a font line is no text-kind line
       }},
      {"cc12 and cc9",
       {u"cc12"},
       [](TJGdata&, TJGdataProbe& p) {
         // Just the first digit counts, so 12 reads as 1. The 9 is out of range and falls back to
         // 0.
         EXPECT_EQ(p.Mbs(), 1);
         p.Line(u"cc9");
         EXPECT_EQ(p.Mbs(), 0);
       }},
      {"markers add their bit once",
       {u"z1", u"z1", u"z3"},
       [](TJGdata&, TJGdataProbe& p) { EXPECT_EQ(p.Attr(), 5); }},
      {"pn", {u"pn7"}, [](TJGdata&, TJGdataProbe& p) { EXPECT_EQ(p.PtCol(), 7); }},
      {"an attribute line closes a curve, a marker does not",
       {u"pl", u"z2"},
       [](TJGdata&, TJGdataProbe& p) {
         // The z2 line has already been read at this point and left the curve open; lc2 then
         // closes it.
         EXPECT_TRUE(p.CrvFl());
         p.Line(u"lc2");
         EXPECT_FALSE(p.CrvFl());
       }},
  });
}

TEST(JwwReader, IndicatedPoints) {
  RunLines({
      {"hp3ln",
       {u"hp3ln 10 20"},
       [](TJGdata& g, auto&) {
         // The letters after the number select sta and are not part of the number, which stays 3.
         EXPECT_TRUE(g.IPoints[3].flg);
         EXPECT_EQ(g.IPoints[3].x, 10);
         EXPECT_EQ(g.IPoints[3].y, 20);
         EXPECT_EQ(g.IPoints[3].sta, 2);
         EXPECT_EQ(g.IPointN, 1);
       }},
      {"out of range or too short",
       {u"hp0 1 1", u"hp100 1 1", u"hp3 1", u"hp-5 1 1"},
       [](TJGdata& g, auto&) {
         EXPECT_EQ(g.IPointN, 0);
         for (const auto& point : g.IPoints) EXPECT_FALSE(point.flg);
       }},
      {"a later marker overrides: the number ends at it",
       {u"hp7ch- 1 2", u"hp8-ch 1 2"},
       [](TJGdata& g, auto&) {
         // In both lines the number text is what stands before "ch": "7" in the first, while the
         // second gives a text that is no number, so no point is set.
         EXPECT_EQ(g.IPoints[7].sta, 4);
         EXPECT_FALSE(g.IPoints[8].flg);  // its number text is "8-"
       }},
      {"hhp7ci and hhp7-",
       {u"hhp7ci"},
       [](TJGdata&, TJGdataProbe& p) {
         EXPECT_EQ(p.IPNo(), 7);
         p.Line(u"hhp7-");
         // With "-" in place of "ci" the same number yields 0, so the earlier 7 does not linger.
         EXPECT_EQ(p.IPNo(), 0);
       }},
  });
}

TEST(JwwReader, EntityLines) {
  RunLines({
      {"circle, arc, and no entity for other counts",
       {u"ci 5 5 2", u"ci 5 5 3 0 90 1 0.5", u"ci 1 2 3 4", u"ci 1 2 3 "},
       [](TJGdata& g, auto&) {
         // Three numbers make a circle and seven an arc. Four fit neither, and the blank at the
         // end of "ci 1 2 3 " opens an empty field that counts as a fourth value, so two entities
         // remain out of four lines.
         EXPECT_EQ(g.EntCircN, 1);
         EXPECT_EQ(g.EntArcN, 1);
         EXPECT_EQ(g.EntArc[0].ka, 0.5);
         EXPECT_EQ(g.EntN, 2);
       }},
      {"curves number their segments",
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"pl", u"2 2 3 3"},
       [](TJGdata& g, auto&) {
         // Segments of one pl block share a number. "#" closes the block and the next pl takes the
         // following number.
         EXPECT_EQ(g.EntLine[0].CrvNo, 1);
         EXPECT_EQ(g.EntLine[1].CrvNo, 1);
         EXPECT_EQ(g.EntLine[2].CrvNo, 2);
       }},
      {"an attribute line ends the curve",
       {u"pl", u"0 0 1 0", u"lc2", u"1 0 1 1"},
       [](TJGdata& g, auto&) {
         // CrvNo 0 marks a segment outside a curve: lc2 closed it although no "#" was read.
         EXPECT_EQ(g.EntLine[1].CrvNo, 0);
         EXPECT_EQ(g.EntLine[1].att.Col, 2);
       }},
      {"markers and hhp apply to one entity",
       {u"z1", u"hhp4", u"0 0 1 0", u"0 0 2 0"},
       [](TJGdata& g, auto&) {
         // The marker and the point number are used up by the first entity. The second segment
         // must find both back at 0, unlike colour or layer, which stay in force.
         EXPECT_EQ(g.EntLine[0].att.Attr, 1);
         EXPECT_EQ(g.EntLine[0].att.IPNo, 4);
         EXPECT_EQ(g.EntLine[1].att.Attr, 0);
         EXPECT_EQ(g.EntLine[1].att.IPNo, 0);
       }},
      {"a dimension",
       {u"msg", u"0 0 100 0", u"cs 50 1 51 1 \"100 mm"},
       [](TJGdata& g, auto&) {
         // After msg the segment is held for the dimension and does not count in EntLineN. The cs
         // line supplies the text and completes the entity.
         ASSERT_EQ(g.EntDimN, 1);
         EXPECT_EQ(g.EntLineN, 0);
         EXPECT_EQ(g.EntDim[0].lin.x2, 100);
         EXPECT_EQ(g.EntDim[0].txt.no, 2);
         EXPECT_EQ(g.EntDim[0].txt.st, u"100 mm");
       }},
      {"msg then ch is an ordinary text",
       {u"msg", u"ch 0 0 1 0 \"x", u"cs 0 0 1 0 \"y"},
       [](TJGdata& g, TJGdataProbe& p) {
         // The ch line cancels the dimension that msg began, so the cs line after it is an
         // ordinary text as well and two texts are counted.
         EXPECT_EQ(g.EntTextN, 2);
         EXPECT_EQ(g.EntDimN, 0);
         EXPECT_FALSE(p.DimFl());
       }},
      {"points and marks take the point colour",
       {u"pn4", u"pt 1 2", u"pt 3 4 1.5 45 7", u"pt 1 2 3", u"pt 1 2 3 4"},
       [](TJGdata& g, auto&) {
         EXPECT_EQ(g.EntPntN, 1);
         EXPECT_EQ(g.EntPnt[0].att.Col, 4);
         EXPECT_EQ(g.EntMark[0].cod, 7);
         EXPECT_EQ(g.EntLineN, 1);  // pt with three numbers is a segment
         EXPECT_EQ(g.EntLine[0].y1, 1);
         // Point, mark and segment make three. The pt line with four numbers has five fields,
         // which fit no entity.
         EXPECT_EQ(g.EntN, 3);
       }},
      {"blocks need a name",
       {u"BL 1 2", u"BL 1 2 部品", u"bl 1 2 x"},
       [](TJGdata& g, auto&) {
         // The first line lacks the name and the last has the command in small letters, so one
         // block is left.
         ASSERT_EQ(g.EntBlkN, 1);
         EXPECT_EQ(g.EntBlk[0].nam, u"部品");
       }},
      {"text kinds choose sizes and colour",
       {u"hcc 1 2 7 4 5 6 7 8 9 10", u"cn3", u"ch 0 0 1 0 \"a", u"cn0 5 6 0 9", u"ch 0 0 1 0 \"b",
        u"cn11", u"ch 0 0 1 0 abc def"},
       [](TJGdata& g, auto&) {
         // The third number of hcc is the colour of kind 3, hence 7. No line here gives that kind
         // a width, so the 3 is a size the model holds itself.
         EXPECT_EQ(g.EntText[0].att.Col, 7);
         EXPECT_EQ(g.EntText[0].mw, 3);
         EXPECT_EQ(g.EntText[1].att.Col, 9);
         EXPECT_EQ(g.EntText[1].mw, 5);
         // Kind 11 lies past the ten kinds that hcc lists. The text keeps the number 11, and its
         // height is the 6 given with the last cn0.
         EXPECT_EQ(g.EntText[2].cn, 11);
         EXPECT_EQ(g.EntText[2].mh, 6);
         // Without a double quote the text is a single field, so "def" is lost.
         EXPECT_EQ(g.EntText[2].st, u"abc");
       }},
      {"a quote at the end is an empty text",
       {u"ch 0 0 1 0 \""},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntText[0].st, u""); }},
      {"the drawing order",
       {u"ci 0 0 1", u"0 0 1 1", u"ch 0 0 1 0 \"t"},
       [](TJGdata& g, auto&) {
         // Entities lie in separate arrays by type, and EntNo keeps the order they were read in.
         // Its yn names the type: 2 a circle, 1 a segment, 4 a text.
         ASSERT_EQ(g.EntN, 3);
         EXPECT_EQ(g.EntNo[0].yn, 2);
         EXPECT_EQ(g.EntNo[1].yn, 1);
         EXPECT_EQ(g.EntNo[2].yn, 4);
       }},
  });
}

TEST(JwwReader, SolidsAreReducedByCoincidingCorners) {
  // The kinds 9, 10 and 11 are solids of two, three and four corners. A corner that coincides with
  // an earlier one is dropped and the rest keep their order, even when the two are not neighbours:
  // in "0 0 1 0 0 0 2 2" the third corner equals the first, which leaves three corners and kind
  // 10.
  struct Case {
    std::u16string_view line;
    std::int32_t kind;
    std::vector<double> corners;
  } cases[] = {
      {u"sl 0 0 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 5 5 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 0 0 0 0 5 5", 9, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 1 1 1 1", 9, {0, 0, 1, 1}},
      {u"sl 0 0 1 0 1 1 0 1", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
      {u"sl 0 0 1 0 0 0 2 2", 10, {0, 0, 1, 0, 2, 2}},
      {u"sl 0 0 0 0 1 0 2 2", 10, {0, 0, 1, 0, 2, 2}},
      {u"sl 0 0 1e-13 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
      {u"sl 0 0 1e-12 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},  // the edge still coincides
      {u"sl 0 0 1e-11 0 1 0 1 1", 11, {0, 0, 1e-11, 0, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    TJGdata jg;
    // The colour line comes first because a solid takes the solid colour in force when it is read.
    TJGdataProbe(jg).Lines({u"lc10 99", c.line});
    ASSERT_EQ(jg.EntN, 1);
    ASSERT_EQ(jg.EntNo[0].yn, c.kind);
    std::vector<double> got;
    if (c.kind == 9) {
      const auto& s = jg.EntSld2[0];
      got = {s.x1, s.y1, s.x2, s.y2};
      EXPECT_EQ(s.Color, 99);
    } else if (c.kind == 10) {
      const auto& s = jg.EntSld3[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    } else {
      const auto& s = jg.EntSld4[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    }
    // Compares exactly, so a kept corner must be one of those given, not an average of two that
    // coincide.
    EXPECT_EQ(got, c.corners);
  }
}

TEST(JwwReader, FieldSplitting) {
  RunLines({
      {"TAB separates, trailing blank counts",
       {u"ci\t1\t2\t3 "},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntCircN, 0); }},
      {"TAB inside a text is dropped",
       {u"ch 0 0 1 0 \"a\tb"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntText[0].st, u"ab"); }},
      {"surrogate pairs stay, lone surrogates too",
       {u"ch 0 0 1 0 \"\U0001F600\xD800x"},
       [](TJGdata& g, auto&) { EXPECT_EQ(g.EntText[0].st, u"\U0001F600\xD800x"); }},
      {"a NUL is dropped",
       {std::u16string_view(u"ci 1 2\0 3", 9)},
       [](TJGdata& g, auto&) {
         // The row gives the length 9 itself, since a view made from the pointer would end at the
         // NUL. The reader drops that character without ending the line or the field, so cy is
         // still 2.
         ASSERT_EQ(g.EntCircN, 1);
         EXPECT_EQ(g.EntCirc[0].cy, 2);
       }},
      {"case matters", {u"CI 1 2 3"}, [](TJGdata& g, auto&) { EXPECT_EQ(g.EntCircN, 0); }},
  });
  // A line keeps its first 400 fields: a name line of exactly 400 fields
  // keeps every word, one of 401 drops the last.
  for (const int fields : {400, 401}) {
    SCOPED_TRACE(fields);
    std::u16string line = u"lgn";
    for (int k = 1; k < fields; ++k) line += u" w" + IntToText(k);
    TJGdata jg;
    TJGdataProbe(jg).Line(line);
    const std::u16string& name = jg.LGrpName[0];
    // The command is the first field, which leaves room for 399 words, and each word brings the
    // blank before it. Both lengths must therefore give the same name.
    EXPECT_EQ(std::count(name.begin(), name.end(), u' '), 399);
    EXPECT_TRUE(name.ends_with(u" w399"));
  }
}

// A line read alone, in every encoding alike: a segment of these ends, or
// no segment at all.
struct SegmentCase {
  std::u16string_view line;
  bool segment;
  double x1, y1, x2, y2;
};

// Each line of `cases` read on its own; its segment's ends, their signs
// too (a "-0" stays negative), are the row's.
void ExpectSegments(std::span<const SegmentCase> cases) {
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    ExpectEveryEncodingReadsAlike({c.line});
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempBytes(Narrow(c.line)));
    ASSERT_EQ(jg.EntLineN, c.segment ? 1 : 0);
    if (!c.segment) continue;
    const TJwwEntLine& s = jg.EntLine[0];
    EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2}),
              (std::vector<double>{c.x1, c.y1, c.x2, c.y2}));
    EXPECT_EQ((std::vector<bool>{std::signbit(s.x1), std::signbit(s.y1), std::signbit(s.x2),
                                 std::signbit(s.y2)}),
              (std::vector<bool>{std::signbit(c.x1), std::signbit(c.y1), std::signbit(c.x2),
                                 std::signbit(c.y2)}));
  }
}

// Blanks and TABs after a line's last value open an empty last field that
// counts: three numbers and a blank are a segment ending at y 0, four
// numbers and a blank are five fields and no segment. Leading blanks open
// nothing.
TEST(JwwReader, BlanksAroundNumbersCountAsThePartSays) {
  const SegmentCase cases[] = {
      {u"1 2 3 ", true, 1, 2, 3, 0},         {u"1 2 3\t", true, 1, 2, 3, 0},
      {u"1 2 3  \t ", true, 1, 2, 3, 0},     {u"1 2 3 4", true, 1, 2, 3, 4},
      {u"  1\t2 3 4", true, 1, 2, 3, 4},     {u"1 2 3 4 ", false, 0, 0, 0, 0},
      {u"1 2 3 4\t", false, 0, 0, 0, 0},     {u"1 2 3", false, 0, 0, 0, 0},
      {u"-1 .5 +2 3e1 ", false, 0, 0, 0, 0}, {u"-1 .5 2 ", true, -1, 0.5, 2, 0},
  };
  ExpectSegments(cases);
}

// Lines of numbers are read as they are scanned, eight digits at a time; at
// every edge of that reading (digit runs of eight and nine, signs, points,
// exponents, malformed numbers, characters that split otherwise, lines past
// 64 bytes) the fields and their values are those of the general path.
TEST(JwwReader, LinesOfNumbersAtTheEdgesOfTheFastPath) {
  const SegmentCase cases[] = {
      {u"12345678 87654321 0.12345678 -.5", true, 12345678, 87654321, 0.12345678, -0.5},
      {u"123456789 1.123456789 -12345678.5 99999999.99999999", true, 123456789, 1.123456789,
       -12345678.5, 99999999.99999999},
      {u"+1 1. .0 -0", true, 1, 1, 0, -0.0},
      {u"1e3 2E-2 1-2 1..2", true, 1000, 0.02, 0, 0},
      {u"--1 +-1 . -", true, 0, 0, 0, 0},
      {u"9007199254740993 0.1 0.2 0.3", true, 9007199254740993.0, 0.1, 0.2, 0.3},
      {u"00012.5000 7 8 9", true, 12.5, 7, 8, 9},
      {u"1 2 3 \"4 5", true, 1, 2, 3, 0},
      {u"1 2\x01 3 4", true, 1, 2, 3, 4},
      {u"1 2 3 4\x01", true, 1, 2, 3, 4},
      {u"1 2\x013 4", false, 0, 0, 0, 0},
      {u"1 2 3 4 5", false, 0, 0, 0, 0},
      {u"1 2 3 4 \x01", false, 0, 0, 0, 0},
      {u"1 2 3 a", true, 1, 2, 3, 0},
      {u"1                                                   2            3    4", true, 1, 2, 3,
       4},
      {u"1.0000000000000002 2.5e-320 1e400 0x10", true, 1.0000000000000002, 2.5e-320, 0, 0},
  };
  ExpectSegments(cases);
}

// Command lines are split on their bytes, runs of plain bytes eight at a
// time: a double quote, an equals sign or a control character at any place
// in a word splits the line as the general path does.
TEST(JwwReader, EveryPlaceOfACharacterThatSplitsOtherwise) {
  for (const char16_t* special : {u"\"", u"=", u"\x01", u"\t", u" "}) {
    SCOPED_TRACE(Narrow(special));
    std::vector<std::u16string> lines;
    // Eighteen places in a word of eighteen letters put the character on both sides of the eight
    // and sixteen byte steps, whatever the length of the head before the word.
    for (int at = 0; at < 18; ++at) {
      std::u16string word(18, u'k');
      word.insert(static_cast<std::size_t>(at), special);
      for (const char16_t* head : {u"ch 1 2 3 4 ", u"lgn", u"cn$", u"BL 1 2 ", u"file="})
        lines.push_back(head + word + u" tail");
    }
    // The views are made once the vector is full, because growing it may move the strings they
    // would point to. The 90 lines go into one model, so a wrong split in one of them shows up in
    // the dump.
    ExpectEveryEncodingReadsAlike(std::vector<std::u16string_view>(lines.begin(), lines.end()));
  }
}

// A line is read as bytes only when it is ASCII: characters just above it
// (in UTF-16 units whose high byte is 0, or 1) make it text.
TEST(JwwReader, CharactersJustAboveAsciiAreText) {
  // Some of these characters do not exist in every encoding; the round trip in
  // ExpectEveryEncodingReadsAlike leaves those pairs out.
  for (const char16_t* c :
       {u"\u0080", u"\u00E9", u"\u00FF", u"\u0100", u"\u017F", u"\u07FF", u"\uFF61"}) {
    SCOPED_TRACE(Narrow(c));
    const std::u16string s(c);
    // Puts the character after the command, inside a word, inside a quoted text and alone as the
    // fourth field of a line of numbers, where it ends the scan of numbers partway.
    const std::u16string lines[] = {u"lgn" + s + u"x", u"cn$a" + s,   u"ch 1 2 3 4 \"t" + s,
                                    u"BL 1 2 n" + s,   u"1 2 3 " + s, u"file=" + s};
    ExpectEveryEncodingReadsAlike(
        std::vector<std::u16string_view>(std::begin(lines), std::end(lines)));
  }
}

// Lines of UTF-8 whose first field is ASCII are split on their bytes and
// their fields decoded; every other line of UTF-8 is decoded first. Either
// way, in every encoding, they read as the general path reads them: texts,
// names and fonts beyond ASCII, numbers that hold such characters, half-width
// katakana (dropped) and control characters where either path meets them.
TEST(JwwReader, Utf8LinesReadAsTheirDecodedText) {
  const std::u16string_view lines[] = {
      u"ch 0 0 1 0 \"図面番号 A-101",
      u"cs 1 2 3 4 \"仕上げ: 石膏ボード t12.5 ＡＢ φ50 \U0001F600",
      u"  ch\t0 0 1 0 \"あ",
      u"ch 0 0 1 0 ab\"あ い",
      u"ch 0 0 1 0 \"あ\tい",
      u"ch 0 0 1 0 \"あ\x01い",
      u"ch 0 0 1 0 \"ｱｲ ｳ",
      u"ch 0 0 1 0 \"\uFF60\uFF61\uFF9F\uFFA0\uFF41",
      u"ch\"あ",
      u"ch=あ",
      u"chあ 0 0 1 0 \"い",
      u"BL 1 2 部品35",
      u"BL\t1\t2\t部品 ｶ",
      u"BL 1 2 ｶ",
      u"BL 1 ２ 部品",
      u"ci 1 2 ３",
      u"ci 1 2 3あ",
      u"1 2 3 あ",
      u"1 2 あ 4",
      u"1 2 3 4あ",
      u"lgn 壁 外周",
      u"lgn壁 外周",
      u"lyn 基準線=あ い",
      u"cn$ＭＳ 明朝",
      u"cn$ ＭＳ 明朝",
      u"file=C:\\作図\\plan 7.jww",
      u"  あ",
      u"あ",
  };
  ExpectEveryEncodingReadsAlike(
      std::vector<std::u16string_view>(std::begin(lines), std::end(lines)));
}

// Broken UTF-8, which no text can be saved as: split on its bytes or decoded
// first, each broken sequence is one U+FFFD, wherever a blank, a double
// quote or a dropped control character cuts it.
TEST(JwwReader, BrokenUtf8ReadsAsItsDecodedText) {
  for (const char* line :
       {"ch 0 0 1 0 \"\xE3\x81\x01\x82", "ch 0 0 1 0 \"\xE3\x81 \x82", "ch 0 0 1 0 \"\xE3\x81",
        "ch 0 0 1 0 \"\xE3\"\x81\x82", "BL 1 2 \xE3\x81 \x82", "BL 1 2 \xE3\x81\t\x82\xFF",
        "BL 1 \xE3 \xE3\x81\x82", "ci 1 \xC3 3", "1 2 3 \xE3\x81", "ch 0 0 1 0 \"\xEF\xBD",
        "ch 0 0 1 0 \"\xEF\xBD\xA1", "ch 0 0 1 0 \"\xED\xA0\x80\xE0\x9F\xBF\xF4\x90\x80\x80"}) {
    SCOPED_TRACE(line);
    const std::string bytes = std::string("\xEF\xBB\xBF") + line + "\r\nci 1 2 3\r\n";
    TJGdata byLines;
    TextEncoding detected;
    const std::u16string text = DecodeText(bytes, detected);
    for (std::u16string_view decoded : SplitLines(text)) TJGdataProbe(byLines).Line(decoded);
    const std::string expected = ExchangeToJson(byLines);
    TJGdata fromBytes;
    ASSERT_TRUE(fromBytes.OpenTempBytes(bytes));
    fromBytes.MojiCode = false;
    EXPECT_EQ(ExchangeToJson(fromBytes), expected);
    TJGdata inParallel;
    ASSERT_TRUE(TJGdataProbe(inParallel).ReadBytesInWindows(bytes, 16, 3));
    inParallel.MojiCode = false;
    EXPECT_EQ(ExchangeToJson(inParallel), expected);
  }
}

// A file large enough for its arrays to be sized ahead as it is read reads
// to the model its lines give one by one.
TEST(JwwReader, ALargeFileReadsAsItsLines) {
  const GeneratedExchange g = GenerateExchange(30000);
  TJGdata byLines;
  for (const auto& line : g.lines) TJGdataProbe(byLines).Line(line);
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Ansi}) {
    TJGdata fromFile;
    ASSERT_TRUE(fromFile.OpenTempBytes(EncodeLines(g.lines, encoding)));
    fromFile.MojiCode = false;
    // The generator's own count catches entities that both ways of reading would miss alike, which
    // the comparison of dumps cannot see.
    EXPECT_EQ(fromFile.EntN, g.entities);
    EXPECT_EQ(ExchangeToJson(fromFile), ExchangeToJson(byLines));
  }
}

// Files that once broke readers of this kind; none may crash or hang, and the
// lines that fit are still read.
TEST(JwwReader, HostileFiles) {
  TempFolder folder;
  auto readBytes = [&](const std::string& bytes) {
    const std::u16string file = folder.File(u"JWC_TEMP.TXT");
    WriteBytes(fs::path(file), bytes);
    auto jg = std::make_unique<TJGdata>();
    // ASSERT_TRUE would not compile here, as it returns without a value and the lambda returns the
    // model.
    EXPECT_TRUE(jg->OpenTempFile(file));
    return jg;
  };
  // Makes 1001 fields, more than a line keeps. The sixteen scales stand at its start and must
  // still arrive.
  std::string manyFields = "hs";
  for (int k = 0; k < 1000; ++k) manyFields += " 2";
  EXPECT_EQ(readBytes(manyFields)->LGrpScale[15], 2);
  EXPECT_EQ(readBytes(std::string(100000, '\n') + "ci 1 2 3")->EntCircN, 1);
  // The two invalid bytes still form a field, so the line keeps its three values and makes a
  // circle like the next one.
  EXPECT_EQ(readBytes("\xEF\xBB\xBF"
                      "ci 1 \xFF\xFE 3\r\nci 1 2 3")
                ->EntCircN,
            2);
  // An octal escape ends after three digits, so \0001 is a zero byte and then the digit 1. The 19
  // bytes are the mark, eight UTF-16 units and one odd byte left over, which must not spoil the
  // circle.
  EXPECT_EQ(readBytes(std::string("\xFF\xFE"
                                  "c\0i\0 \0001\0 \0002\0 \0003\0\x41",
                                  19))
                ->EntCircN,
            1);
  // Eight characters and three NULs: the NULs are dropped and open no further field.
  EXPECT_EQ(readBytes(std::string("ci 1 2 3\0\0\0", 11))->EntCircN, 1);
  // One line of 100 MB: a single field that no row takes. Its bytes are read
  // once, in pieces of the reader's block size, not again for every piece.
  struct CountingFiles : platform::sim::FailingFiles {
    using FailingFiles::FailingFiles;
    long long Read(platform::FileHandle file, char* data, std::size_t size) override {
      const long long got = FailingFiles::Read(file, data, size);
      // Counts each call, also one that gets nothing, but adds up bytes for positive results
      // alone, so an error code cannot lower the sum.
      ++calls, bytes += got > 0 ? got : 0;
      return got;
    }
    long long calls = 0, bytes = 0;
  } counting(*platform::Native().files, platform::sim::FailingFiles::Step::None);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &counting, nullptr});
  constexpr long long kLine = 100ll << 20;
  EXPECT_EQ(readBytes(std::string(kLine, 'x'))->EntN, 0);
  EXPECT_EQ(counting.bytes, kLine);
  // 100 MB are 104857600 bytes, or 400 blocks of 262144. The limit is 402, which leaves room for
  // calls beyond the full blocks, such as one that finds the end.
  EXPECT_LE(counting.calls, kLine / (1 << 18) + 2);
}

TEST(JwwReader, TheFileDecidesMojiCode) {
  TempFolder folder;
  const std::u16string file = folder.File(u"JWC_TEMP.TXT");
  struct Case {
    const char* label;
    std::string bytes;
    bool mojiCode;
  } cases[] = {
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "file=a\r\n",
       true},
      {"no mark", "file=a\r\n", false},
      {"UTF-16 mark",
       std::string("\xFF\xFE"
                   "f\0i\0l\0e\0=\0a\0",
                   14),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(fs::path(file), c.bytes);
    TJGdata jg;
    // Starts from the opposite value, so a reader that leaves the flag alone fails in each case.
    // UTF-16 gives false although it has a mark too.
    jg.MojiCode = !c.mojiCode;
    ASSERT_TRUE(jg.OpenTempFile(file));
    EXPECT_EQ(jg.MojiCode, c.mojiCode);
    EXPECT_EQ(jg.ZumenFile, u"a");
  }
  TJGdata jg;
  jg.MojiCode = true;
  // A read that fails also resets the flag: it was true just before and must be false after.
  EXPECT_FALSE(jg.OpenTempFile(folder.File(u"missing.txt")));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_FALSE(jg.OpenTempFile(u""));
  // A second read adds to the first.
  WriteBytes(fs::path(file), "ci 1 2 3\r\n");
  jg.OpenTempFile(file);
  jg.OpenTempFile(file);
  EXPECT_EQ(jg.EntCircN, 2);
}

}  // namespace
