/*
 * Checks the in-memory drawing model without reading a file. Each test builds its own TJGdata, and
 * most wrap it in a TJGdataProbe, which feeds it exchange lines one at a time and exposes state
 * the model keeps to itself. Entities go into an array per kind with a count beside it, while
 * EntNo records the order across kinds. The arrays are longer than their counts, so several tests
 * pin down how length, count and view relate, and others what each reset clears or keeps.
 */
#include <gtest/gtest.h>

#include "exchange/JwwGaibu.h"
#include "tests/ExchangeProbe.h"

namespace {

TEST(JwwModel, ANewObjectHoldsTheDefaults) {
  TJGdata jg;
  TJGdataProbe p(jg);
  EXPECT_EQ(jg.EntN, 0);
  for (std::int32_t count :
       {jg.EntLineN, jg.EntCircN, jg.EntArcN, jg.EntTextN, jg.EntPntN, jg.EntMarkN, jg.EntDimN,
        jg.EntBlkN, jg.EntSld2N, jg.EntSld3N, jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON,
        jg.EntSldGN, jg.t_MemN, jg.t_PLineN})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(jg.LayStat.size(), 256u);
  EXPECT_EQ(jg.LayName.size(), 256u);
  EXPECT_EQ(jg.LGrpStat.size(), 16u);
  // Stops the test on a wrong length, since the loop below would pass without checking anything if
  // the array were empty.
  ASSERT_EQ(jg.IPoints.size(), 100u);
  for (const auto& point : jg.IPoints) EXPECT_FALSE(point.flg);
  EXPECT_EQ(jg.ZumenXsize, 1189);
  EXPECT_EQ(jg.ZumenYsize, 841);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].mw, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].mh, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].md, 0.0);
    EXPECT_EQ(jg.Mojisyu[k].col, 2);
  }
  EXPECT_EQ(p.Font(), u"<ＭＳ ゴシック>");
  EXPECT_EQ(jg.EntSunLine.x2, 1);
  EXPECT_EQ(jg.EntSunLine.att, (TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}));
  for (int k = 1; k <= 356; ++k) EXPECT_EQ(jg.RGB[k], 0);
  EXPECT_EQ(jg.LGrpScale[15], 1.0);
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_TRUE(p.AllWriteFlags());
}

TEST(JwwModel, ArraysGrowInBlocksOfAThousand) {
  TJGdata jg;
  TJGdataProbe p(jg);
  struct Step {
    int lines;
    std::size_t length;
  } steps[] = {{1, 1000}, {1000, 1000}, {1001, 2000}, {2001, 3000}};
  // Carries over between steps, so the line totals in the table must ascend: the step for 1001
  // adds one line to the 1000 already there.
  int added = 0;
  for (const Step& s : steps) {
    for (; added < s.lines; ++added) p.Line(u"0 0 1 1");
    SCOPED_TRACE(s.lines);
    EXPECT_EQ(jg.EntLine.size(), s.length);
    EXPECT_EQ(jg.EntNo.size(), s.length);
    EXPECT_EQ(jg.EntLineN, s.lines);
    EXPECT_EQ(jg.EntN, s.lines);
    // With exactly 1000 lines the array is full and index 1000 lies past its end, so only steps
    // with spare room look there.
    if (s.length > static_cast<std::size_t>(s.lines)) {
      EXPECT_EQ(jg.EntLine[static_cast<std::size_t>(s.lines)].x2, 0);  // zero-filled past the count
    }
  }
}

TEST(JwwModel, TheViewsHoldTheEntitiesUpToTheirCountsAlone) {
  TJGdata jg;
  TJGdataProbe p(jg);
  EXPECT_TRUE(jg.Lines().empty());
  EXPECT_TRUE(jg.Order().empty());
  // On both sides of a block's edge: the arrays run to 1000 and 2000.
  for (int lines : {1, 999, 1000, 1001}) {
    while (jg.EntLineN < lines) p.Line(u"0 0 1 1");
    SCOPED_TRACE(lines);
    EXPECT_EQ(jg.Lines().size(), static_cast<std::size_t>(lines));
    // The same address shows that the view looks into the array itself and is not a copy.
    EXPECT_EQ(jg.Lines().data(), jg.EntLine.data());
    EXPECT_EQ(jg.Order().size(), static_cast<std::size_t>(lines));
    EXPECT_TRUE(jg.Circles().empty());
  }
  p.Line(u"ci 5 5 2");
  ASSERT_EQ(jg.Circles().size(), 1u);
  EXPECT_EQ(jg.Circles()[0].cr, 2);
  // A count set by hand past the array, or below 0, stays within it.
  jg.EntCircN = 5000;
  EXPECT_EQ(jg.Circles().size(), jg.EntCirc.size());
  jg.EntCircN = -3;
  EXPECT_TRUE(jg.Circles().empty());
}

TEST(JwwModel, AddEntNoAppendsTheDrawingOrder) {
  TJGdata jg;
  TJGdataProbe(jg).AddEntNo(4, 0);
  EXPECT_EQ(jg.EntN, 1);
  EXPECT_EQ(jg.EntNo[0].yn, 4);
  EXPECT_EQ(jg.EntNo[0].no, 0);
}

TEST(JwwModel, NormalisingCodes) {
  TJGdata jg;
  jg.CurCol = 5;
  jg.CurLtp = 7;
  TJGdataProbe p(jg);
  struct Case {
    std::int32_t code, col, ltp;
  } cases[] = {{-3, 5, 7},    {0, 5, 7},     {1, 1, 1},     {9, 9, 9},
               {10, 101, 11}, {18, 109, 19}, {19, 110, 31}, {265, 356, 277}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(p.NormCol(c.code), c.col);
    EXPECT_EQ(p.NormLtp(c.code), c.ltp);
  }
  // Adding 91 passes the 32-bit maximum, and the result must wrap round to -2147483558.
  EXPECT_EQ(p.NormCol(2147483647), static_cast<std::int32_t>(2147483738LL - 4294967296LL));
  EXPECT_EQ(TJGdataProbe::ColRGB(1), 0 + 192 * 256 + 192 * 65536);
  EXPECT_EQ(TJGdataProbe::ColRGB(110), 192 + 128 * 256 + 64 * 65536);
  for (std::int32_t col : {2, 10, 100, 117, -1, 0}) EXPECT_EQ(TJGdataProbe::ColRGB(col), 0);
}

TEST(JwwModel, DataInitKeepsTheColourTableAndStopDiscardsTheBuffer) {
  TJGdata jg;
  TJGdataProbe p(jg);
  // The hrgb values fill the table from index 1, so RGB[8] is 8; that entry must outlast DataInit,
  // and RGB[1] DataFree as well.
  p.Lines({u"hrgb 1 2 3 4 5 6 7 8", u"0 0 1 1", u"hk 2"});
  jg.t_Mem.assign(1000, u"x");
  jg.t_MemN = 3;
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  jg.DataInit();
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_TRUE(jg.EntLine.empty());
  EXPECT_EQ(jg.Jikukaku, 0);
  EXPECT_EQ(jg.RGB[8], 8);
  jg.DataFree();
  EXPECT_TRUE(jg.LayStat.empty());
  EXPECT_EQ(jg.RGB[1], 1);
}

TEST(JwwModel, CopyEntAttrCopiesAllSeven) {
  TJwwEntAttr a1, a2{4, 1, 2, 3, 5, 6, 16};
  TJGdata::CopyEntAttr(a1, a2);
  EXPECT_EQ(a1, a2);
}

TEST(JwwModel, SInitResetsOnlyTheWritingState) {
  TJGdata jg;
  TJGdataProbe p(jg);
  // The order matters: pl comes last because an attribute line such as lc5 would close the curve
  // it opens.
  p.Lines({u"lg3", u"lc5", u"cn$Font", u"z1", u"hhp7", u"pl"});
  jg.S_Init();
  EXPECT_TRUE(p.AllWriteFlags());
  EXPECT_EQ(p.LGrp(), 0);
  EXPECT_EQ(p.Col(), 1);
  EXPECT_EQ(p.Font(), u"<ＭＳ ゴシック>");
  EXPECT_EQ(p.Attr(), 1);
  EXPECT_EQ(p.IPNo(), 7);
  EXPECT_TRUE(p.CrvFl());
  EXPECT_EQ(jg.CurLGrp, 3);
  EXPECT_EQ(jg.CurCol, 5);
}

}  // namespace
