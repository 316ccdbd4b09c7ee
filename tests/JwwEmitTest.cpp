#include <gtest/gtest.h>

#include "common/FileSave.h"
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

// Esc is looked at before every hundredth position only, and a drawing
// marked for deletion first ("bz") says so before its entities.
TEST(JwwEmit, EscPollsAndTheDeletionMark) {
  for (bool polylines : {false, true}) {
    SCOPED_TRACE(polylines);
    platform::sim::SimPlatform sim;
    TJGdata jg;
    for (int k = 0; k < 250; ++k) jg.A_Line(0, 0, k + 1, 0);
    jg.Zusun = true;
    jg.S_Init();
    if (polylines)
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(sim.keyboard.EscPolls(), 3);  // positions 0, 100 and 200; no curves
    ASSERT_GT(jg.t_MemN, 250);
    EXPECT_EQ(jg.t_Mem[0], u"bz");
    EXPECT_EQ(jg.t_Mem[jg.t_MemN - 1], u"0 0 250 0");
  }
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

// Re-emission settles after one pass: what the writer wrote, read and
// written again, gives the same lines. Only the closing layer-group and
// layer lines may differ: they return to the file's current ones, which the
// header names and the writer does not write.
std::string WithoutClosingLayerLines(std::string bytes) {
  for (;;) {
    const std::size_t end = bytes.size() >= 2 ? bytes.size() - 2 : 0;  // before the last CR LF
    const std::size_t start = bytes.rfind("\r\n", end > 0 ? end - 1 : 0);
    const std::size_t from = start == std::string::npos ? 0 : start + 2;
    const std::string last = bytes.substr(from, end - from);
    if (!(last.starts_with("lg") || last.starts_with("ly")) || from == 0) return bytes;
    bytes.erase(from);
  }
}

void ExpectSettles(const std::u16string& source, bool polylines) {
  TempFolder folder;
  std::u16string input = source;
  std::string previous;
  for (int pass = 0; pass < 2; ++pass) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(input));
    jg.S_Init();
    if (polylines)
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    const std::u16string saved = folder.File(pass == 0 ? u"first.txt" : u"second.txt");
    ASSERT_TRUE(jg.SaveTempFile(saved));
    const std::string bytes = WithoutClosingLayerLines(ReadBytes(fs::path(saved)));
    if (pass == 1) {
      EXPECT_TRUE(bytes == previous) << "a second pass changed the output";
    }
    previous = bytes;
    input = saved;
  }
}

TEST(JwwEmit, ASecondPassChangesNothing) {
  TempFolder folder;
  const GeneratedExchange generated = GenerateExchange(20000, 3);
  const std::u16string utf8 = folder.File(u"utf8.txt"), cp932 = folder.File(u"cp932.txt");
  ASSERT_TRUE(SaveTextLines(utf8, generated.lines, TextEncoding::Utf8));
  ASSERT_TRUE(SaveTextLines(cp932, generated.lines, TextEncoding::Ansi));
  for (const std::u16string& file :
       {(fs::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string(), utf8, cp932}) {
    for (bool polylines : {false, true}) {
      SCOPED_TRACE(Narrow(file) + (polylines ? " S_EntAllp" : " S_EntAll"));
      ExpectSettles(file, polylines);
    }
  }
}

// Every kind of line, written back out: the output checked by hand, line by
// line, against the input and the writer's rules.
TEST(JwwEmit, EveryLineKindWrittenBack) {
  for (const char* expected : {"every-line-kind.emitted.txt", "every-line-kind.emitted-p.txt"}) {
    SCOPED_TRACE(expected);
    const bool polylines = std::string(expected).find("-p") != std::string::npos;
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile((fs::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string()));
    jg.S_Init();
    if (polylines)
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    TempFolder folder;
    ASSERT_TRUE(jg.SaveTempFile(folder.File(u"out.txt")));
    EXPECT_EQ(ReadBytes(folder.Path() / "out.txt"),
              ReadBytes(fs::path(TOLVAR_TEST_DATA) / expected));
  }
}

}  // namespace
