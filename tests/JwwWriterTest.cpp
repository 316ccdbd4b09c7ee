#include <gtest/gtest.h>

#include <cmath>

#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/sim/FailingFiles.h"
#include "platform/sim/SimPlatform.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "tests/ExchangeProbe.h"
#include "tests/TestSupport.h"
#include "tests/WriterSupport.h"

namespace {

namespace fs = std::filesystem;

// A command is left out when its value is the one last written, so the order of calls matters: a
// new layer group makes the next layer count as unwritten. Layers are printed in hexadecimal,
// where -1 shows its 32 bits as FFFFFFFF. A colour is red + green * 256 + blue * 65536, so blue
// 255 gives 16711680; channels outside the range count as 0, so 300, -1, 0 gives 0.
TEST(JwwWriter, AttributeCommandsLeaveOutRepeats) {
  RunWrites({
      {"colour after S_Init, twice", [](TJGdata& g) { g.S_Col(1, 0), g.S_Col(1, 0); }, "lc1\n"},
      {"a layer group forces the layer, even one just written",
       [](TJGdata& g) { g.S_Lay(0), g.S_LGrp(2), g.S_Lay(0), g.S_Lay(0); }, "ly0\nlg2\nly0\n"},
      {"hexadecimal layers", [](TJGdata& g) { g.S_LGrp(10), g.S_Lay(15), g.S_LGrp(-1); },
       "lgA\nlyF\nlgFFFFFFFF\n"},
      {"width without WidF", [](TJGdata& g) { g.S_Wid(5); }, ""},
      {"width with WidF",
       [](TJGdata& g) {
         // WidF opens the way for width lines. 50000 and -1 both become 0, not CurWid, so the
         // second is a repeat and is left out.
         g.WidF = true;
         g.CurWid = 7;
         g.S_Wid(50000), g.S_Wid(-1), g.S_Wid(7);
       },
       "lw0\nlw7\n"},
      {"mbs out of range", [](TJGdata& g) { g.S_Mbs(9); }, "cc0\n"},
      {"free text size",
       [](TJGdata& g) {
         // The sizes are part of what is compared: the second call is a repeat, while the step
         // from 0.5 to 0.6 is enough for a new line.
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
         // With the current kind 0 the line needs sizes, and they come from the Cur fields, not
         // from the 1s passed in.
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
         // Here "<>" counts as no font name, as the empty string does in the next case.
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
         // Colour 0 stands for CurCol. In mode 1 the compact codes are spread out: colours 10 and
         // 11 become 101 and 102, and line type 19 becomes 31.
         g.CurCol = 4;
         g.S_Col(0, 1), g.S_Col(10, 1), g.S_Ltp(19, 1), g.S_PCol(11, 1);
       },
       "lc4\nlc101\nlt31\npn102\n"},
      {"markers",
       [](TJGdata& g) {
         // The bits 1, 2, 4, 8 and 16 stand for z1 to z5, so 15 writes z1 to z4. When 8 and 16 are
         // both set, as in 24 or in the two last flags, z5 is written without z4.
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

// What is written must read back as one entity. The line break in a text is taken out because
// "lc5" after it would otherwise be a command of its own. A dimension without text shows its
// measured length: 3 and 4 give 5, and 1.00000000004 is rounded to 1 in the text while the segment
// keeps its digits.
TEST(JwwWriter, EntityCommandsDropDegenerateGeometry) {
  RunWrites({
      {"lines",
       [](TJGdata& g) {
         g.S_Line(1, 1, 1, 1), g.S_Line(1, 1, 1, 1.00000000001), g.S_Line(1, 1, 1, 1.000000001);
       },
       "1 1 1 1.000000001\n"},
      {"the tolerance's edges: points 1e-10 apart are distinct, a radius of 1e-10 is zero",
       [](TJGdata& g) {
         // These are the doubles right next to 1e-10, so the tests tell < from <=. They print as
         // 1E-10 as well, which is why the last solid shows that value twice. One coordinate that
         // reaches the tolerance is enough to make two points distinct.
         const double below = std::nextafter(1e-10, 0.0), above = std::nextafter(1e-10, 1.0);
         g.S_Line(0, 0, below, 0), g.S_Line(0, 0, 0, below), g.S_Line(0, 0, 1e-10, 0);
         g.S_Circle(0, 0, 1e-10), g.S_Circle(0, 0, above);
         g.S_Arc(0, 0, 1, 0, 90, 1e-10, 0), g.S_Arc(0, 0, 1, 0, 90, above, 0);
         g.S_Solid2(0, 0, below, below), g.S_Solid2(0, 0, 1e-10, below);
       },
       "0 0 1E-10 0\nci 0 0 1E-10\nci 0 0 1 0 90 1E-10 0\nsl 0 0 1E-10 1E-10\n"},
      {"circles and arcs",
       [](TJGdata& g) {
         // A circle needs a positive radius, but the sixth argument of S_Arc may be negative and
         // is refused just when it is zero.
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
         // Blanks include the full-width U+3000 and TAB, and a text of nothing else is dropped, as
         // is one whose direction is 0, 0. Leading blanks of a real text are kept.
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
         // Solids of two or three corners are not reduced when corners coincide; nothing is
         // written.
         g.S_Solid2(1, 1, 1, 1), g.S_Solid3(0, 0, 1, 1, 1, 1);
       },
       "sl 0 0 1 0 1 1\nsl 0 0 1 0 1 1 0 1\n"},
      {"circular solids",
       [](TJGdata& g) {
         g.S_SolidC(0, 0, 1, 1, 0, 0, 360, 3), g.S_SolidC(0, 0, 1, 1, 0, 0, 360, -1),
             g.S_SolidD(0, 0, 1, 1, 0, 0, 360, 5);
         // S_SolidO writes nothing when its last argument equals the third within the tolerance:
         // 1.99999999999 is 1e-11 away from 2.
         g.S_SolidO(0, 0, 2, 1, 0, 0, 360, 2), g.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1.99999999999),
             g.S_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
       },
       "sc 0 0 1 1 0 0 360 -1\nsg 0 0 2 1 0 0 360 1\n"},
      {"polylines",
       [](TJGdata& g) {
         // A single segment is written bare, without pl and #. The second one has no length, yet
         // it makes the list a curve and is itself left out. S_PLine keeps the list, so calling it
         // twice writes the curve twice, until S_PLineReset empties it.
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
  // An empty buffer still makes a file, with the single line hq.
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
  // With MojiCode off there is no mark, and the three characters take two bytes each in the
  // Japanese code page.
  EXPECT_EQ(ReadBytes(fs::path(file)), "pt 1 2\r\nch 0 0 1 0 \"\x90\xFC\x91\xAE\x90\xAB\r\n");
  // Empties the buffer, so the next save writes hq again.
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
  // The listing is empty, so no temporary file is left over either.
  EXPECT_EQ(folder.Listing(), "");
  for (int k = 0; k < 1001; ++k) jg.S_Ten(k, 0);
  EXPECT_EQ(jg.t_Mem.size(), 2000u);
  EXPECT_EQ(jg.t_Mem[999], u"pt 999 0");
}

// The buffer reads as the array of lines it stands for, whatever a caller
// did to its count, and saves the bytes the lines make in either encoding.
TEST(JwwWriter, TheBufferIsAnArrayOfLines) {
  TempFolder folder;
  const std::u16string file = folder.File(u"JWC_TEMP.TXT");
  const std::u16string pair = u"\U0001F600", high = std::u16string(1, u'\xD83D');
  // The rows try a line break, double-byte and half-width characters, a surrogate pair, a high
  // surrogate without its partner and a very long line.
  const std::vector<std::u16string> lines = {u"a\r\nb", u"線属性 ｱ", u"x" + pair, high + u"y",
                                             std::u16string(5000, u'z')};
  TJGdata jg;
  for (const auto& line : lines) jg.SendMem(line);
  ASSERT_EQ(jg.t_MemN, 5);
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  EXPECT_EQ(jg.t_Mem[0], u"ab");  // a line break stays out of the line
  for (int k = 1; k < 5; ++k) EXPECT_EQ(jg.t_Mem[static_cast<std::size_t>(k)], lines[k]);
  EXPECT_EQ(jg.t_Mem[5], u"");
  EXPECT_EQ(jg.t_Mem[999], u"");
  // The bytes are those of the lines as text files save them: a lone
  // surrogate as U+FFFD in UTF-8, as the code page writes it otherwise.
  std::vector<std::u16string> saved = lines;
  saved[0] = u"ab";
  for (const bool utf8 : {true, false}) {
    jg.MojiCode = utf8;
    ASSERT_TRUE(jg.SaveTempFile(file));
    EXPECT_EQ(ReadBytes(fs::path(file)),
              EncodeLines(saved, utf8 ? TextEncoding::Utf8 : TextEncoding::Ansi));
  }
  // A caller that lowers the count writes over the lines after it; one that
  // raises it past the lines held saves empty lines up to it.
  jg.t_MemN = 1;
  jg.S_Ten(1, 2);
  EXPECT_EQ(jg.t_MemN, 2);
  EXPECT_EQ(jg.t_Mem[1], u"pt 1 2");
  // This entry held a line before the count was lowered. Writing at index 1 must not bring it
  // back.
  EXPECT_EQ(jg.t_Mem[2], u"");
  jg.t_MemN = 4;
  jg.MojiCode = false;
  ASSERT_TRUE(jg.SaveTempFile(file));
  // Four lines are saved, the last two empty, because the count says 4 while two were written.
  EXPECT_EQ(ReadBytes(fs::path(file)), "ab\r\npt 1 2\r\n\r\n\r\n");
  jg.S_Ten(3, 4);
  EXPECT_EQ(jg.t_MemN, 5);
  // New lines go to the index that the count gives, so the empty entries before it stay.
  EXPECT_EQ(jg.t_Mem[4], u"pt 3 4");
  EXPECT_EQ(jg.t_Mem[3], u"");
  // A count below zero holds no line.
  jg.t_MemN = -3;
  jg.S_Ten(5, 6);
  EXPECT_EQ(jg.t_MemN, 1);
  EXPECT_EQ(jg.t_Mem[0], u"pt 5 6");
  jg.t_Mem.assign(3, u"x");
  EXPECT_EQ(jg.t_Mem.size(), 3u);
  EXPECT_EQ(jg.t_Mem[2], u"x");
}

}  // namespace
