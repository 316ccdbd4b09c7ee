/*
 * Calls TJGdata's A_ methods directly and checks what they store. Setters leave working values
 * that later appenders copy into new entities, so each test is one sequence on one object and its
 * order matters. An accepted entity goes into the array of its kind and raises EntN, while EntNo
 * records the kind by position.
 */
#include <gtest/gtest.h>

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
  // The 300 is out of range and counts as 0, not as its low byte: 0 + 1 * 256 + 2 * 65536 =
  // 131328.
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
  // The array is longer than its one entry, so its size is no count of lines.
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntLine[0].att.Col, 3);
  jg.A_Circle(0, 0, 0);
  jg.A_Circle(0, 0, -1);
  jg.A_Arc(0, 0, 1, 0, 90, 0, 0);
  EXPECT_EQ(jg.EntArc[0].he, 1);
  // Marks take this colour, not the 3 that A_Col set for the line above.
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
  // A blank text is replaced by the measured length: 3 across and 4 up give 5.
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
  // One each of line, arc, mark, text, dimension and triangle: the circles, the other two texts
  // and the last four solids added nothing.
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
  // The text differs from its dimension in colour alone, taken from the Mojisyu entry that
  // A_Mjs(3) picked beforehand.
  TJwwEntAttr text = at;
  text.Col = jg.Mojisyu[3].col;
  EXPECT_EQ(jg.EntDim[0].txt.att, text);
  jg.A_Solid4(at, 0, 0, 0, 0, 1, 0, 1, 1);  // reduced: keeps the working attributes
  EXPECT_EQ(jg.EntSld3[0].att.Col, 1);
}

}  // namespace
