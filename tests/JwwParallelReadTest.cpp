#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/FileSave.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"
#include "platform/sim/SimPlatform.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "support/exchange-views/ExchangeJson.h"
#include "tests/ExchangeProbe.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Everything the reader leaves, the arrays' lengths and the encoding too.
std::string ModelOf(const TJGdata& jg) {
  std::string model = ExchangeToJson(jg);
  for (std::size_t length :
       {jg.EntNo.size(), jg.EntLine.size(), jg.EntCirc.size(), jg.EntArc.size(), jg.EntText.size(),
        jg.EntPnt.size(), jg.EntMark.size(), jg.EntDim.size(), jg.EntBlk.size(), jg.EntSld2.size(),
        jg.EntSld3.size(), jg.EntSld4.size(), jg.EntSldC.size(), jg.EntSldE.size(),
        jg.EntSldO.size(), jg.EntSldG.size()})
    model += " " + std::to_string(length);
  return model + (jg.MojiCode ? " utf8" : " other");
}

std::string ReadOnOneThread(const std::u16string& file) {
  TJGdata jg;
  jg.SetReadThreads(1);
  EXPECT_TRUE(jg.OpenTempFile(file));
  return ModelOf(jg);
}

std::string ReadInWindows(const std::u16string& file, std::size_t window, int threads) {
  TJGdata jg;
  TJGdataProbe(jg).ReadInWindows(window, threads);
  EXPECT_TRUE(jg.OpenTempFile(file));
  return ModelOf(jg);
}

// Windows of one byte give every line a window of its own (a window grows
// to its first line end); the others cut the lines of a window into pieces
// at many places.
void ExpectTheOneThreadModel(const std::u16string& file, const std::vector<std::size_t>& windows) {
  const std::string expected = ReadOnOneThread(file);
  for (std::size_t window : windows)
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE("window " + std::to_string(window) + ", " + std::to_string(threads) +
                   " threads");
      EXPECT_EQ(ReadInWindows(file, window, threads), expected);
    }
}

TEST(JwwParallelRead, EveryFixtureGivesTheOneThreadModel) {
  for (const char* name : {"every-line-kind.txt", "two-layers-cp932.txt", "empty-drawing.txt",
                           "every-line-kind.emitted.txt", "every-line-kind.emitted-p.txt"}) {
    SCOPED_TRACE(name);
    ExpectTheOneThreadModel((fs::path(TOLVAR_TEST_DATA) / name).u16string(),
                            {1, 2, 7, 64, 1 << 16});
  }
}

// The bytes of the lines in `encoding`, with its mark where it has one.
std::string BytesIn(const std::vector<std::u16string>& lines, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Ansi)
    return EncodeLines(lines, encoding);
  std::string bytes = EncodeUtf16Le(lines);
  if (encoding == TextEncoding::Utf16BE)
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) std::swap(bytes[k], bytes[k + 1]);
  return bytes;
}

TEST(JwwParallelRead, GeneratedDrawingsInEveryEncodingGiveTheOneThreadModel) {
  TempFolder folder;
  const GeneratedExchange g = GenerateExchange(4000, 3);
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Ansi, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    SCOPED_TRACE("encoding " + std::to_string(static_cast<int>(encoding)));
    const std::u16string file = folder.File(u"drawing.txt");
    WriteBytes(fs::path(file), BytesIn(g.lines, encoding));
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(file));
    ASSERT_EQ(jg.EntN, g.entities);  // the file is read in its encoding
    ExpectTheOneThreadModel(file, {1, 100, 4093, 1 << 16, 1 << 22});
  }
}

// Line ends of every kind, a CR LF cut by a window's edge, a last line with
// no line end, lines of blanks and of numbers that are no segment, texts
// beyond ASCII between segments: cut at every byte of the file.
TEST(JwwParallelRead, EveryCutOfASmallFileGivesTheOneThreadModel) {
  TempFolder folder;
  const std::string bytes =
      "lg2\r\nly5\nlc3\r0 0 10 0\r\n\r\n   \r\n1 2 3\r\n1 2 3 4 5\n"
      "ch 1 1 1 0 \"\xE5\xA3\x81\r\n0 0 1 1 \r\npl\n0 0 1 0\n1 0 1 1\n#\r\n"
      "ci 5 5 2\r\nch 0 0 1 0 \"text\r\n\r\r\n\n2 2 3 3";
  for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(prefix.empty() ? "no mark" : "UTF-8 mark");
    const std::u16string file = folder.File(u"small.txt");
    WriteBytes(fs::path(file), prefix + bytes);
    std::vector<std::size_t> windows;
    for (std::size_t w = 1; w <= bytes.size() + 4; ++w) windows.push_back(w);
    ExpectTheOneThreadModel(file, windows);
  }
}

// The reader never looks at Esc, on one thread or on several: held through
// the read, it leaves the whole file read.
TEST(JwwParallelRead, EscHeldThroughTheReadChangesNothing) {
  const std::u16string file = (fs::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string();
  const std::string expected = ReadOnOneThread(file);
  platform::sim::SimPlatform sim;
  sim.keyboard.HoldEsc(true);
  EXPECT_EQ(ReadOnOneThread(file), expected);
  EXPECT_EQ(ReadInWindows(file, 16, 4), expected);
}

// Running out of memory, or a read that fails, at the first read or in the
// middle of the file, ends the parallel read as it ends the one-thread read.
TEST(JwwParallelRead, FailuresEndTheReadAsOnOneThread) {
  const std::u16string file = (fs::path(TOLVAR_TEST_DATA) / "every-line-kind.txt").u16string();
  using Step = platform::sim::FailingFiles::Step;
  for (const Step step : {Step::OutOfMemory, Step::Read}) {
    for (int after : {0, 5}) {
      SCOPED_TRACE(std::string(step == Step::Read ? "the read fails" : "memory runs out") +
                   " after " + std::to_string(after) + " reads");
      TJGdata one, parallel;
      one.SetReadThreads(1);
      TJGdataProbe(parallel).ReadInWindows(16, 4);
      {
        platform::sim::FailingFiles failing(*platform::Native().files, step, -1, after);
        platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
        EXPECT_FALSE(parallel.OpenTempFile(file));
      }
      if (after == 0) {
        platform::sim::FailingFiles failing(*platform::Native().files, step, -1, after);
        platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
        EXPECT_FALSE(one.OpenTempFile(file));
        EXPECT_EQ(ModelOf(parallel), ModelOf(one));
      }
      if (step == Step::OutOfMemory) {
        EXPECT_EQ(ModelOf(parallel), ModelOf(TJGdata()));
      }
    }
  }
}

// The model reads on one thread, or on several in windows of 64 bytes.
void ReadOn(TJGdata& jg, int threads) {
  if (threads == 1)
    jg.SetReadThreads(1);
  else
    TJGdataProbe(jg).ReadInWindows(64, threads);
}

// A file of `segments` segment lines and `circles` circles.
std::string SegmentsAndCircles(int segments, int circles) {
  std::string bytes;
  for (int k = 0; k < segments; ++k) bytes += "0 0 " + std::to_string(k + 1) + " 1\r\n";
  for (int k = 0; k < circles; ++k) bytes += "ci 5 5 " + std::to_string(k + 1) + "\r\n";
  return bytes;
}

// Whatever the read appends to, every array ends with the length the model's
// growth rule gives it (a multiple of 1000 from the length it had) and
// zero-filled beyond its count, on one thread and on several.
TEST(JwwParallelRead, ArraysEndAtTheGrowthRulesLengthZeroFilled) {
  struct Case {
    int segments;
    std::size_t lineLength, lineCount;  // the arrays the read begins with
    std::size_t lineLengthAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 0},          {1, 0, 0, 1000},    {999, 0, 0, 1000},    {1000, 0, 0, 1000},
      {1001, 0, 0, 2000},    {2500, 0, 0, 3000}, {10, 5000, 3, 5000},  {10, 3, 3, 1000},
      {997, 3, 3, 1000},     {998, 3, 3, 2000},  {2, 1000, 999, 2000}, {500, 2000, 1001, 2000},
      {1, 1000, 1000, 2000}, {0, 7, 7, 7},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const int circles = c.segments / 2;
    const std::u16string file = folder.File(u"drawing.txt");
    WriteBytes(fs::path(file), SegmentsAndCircles(c.segments, circles));
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::to_string(c.segments) + " segments after " + std::to_string(c.lineCount) +
                   " of " + std::to_string(c.lineLength) + ", " + std::to_string(threads) +
                   " threads");
      TJGdata jg;
      ReadOn(jg, threads);
      jg.EntLine.resize(c.lineLength);
      jg.EntLineN = static_cast<std::int32_t>(c.lineCount);
      ASSERT_TRUE(jg.OpenTempFile(file));
      EXPECT_EQ(jg.EntLineN, static_cast<std::int32_t>(c.lineCount) + c.segments);
      EXPECT_EQ(jg.EntLine.size(), c.lineLengthAfter);
      const std::size_t entities = static_cast<std::size_t>(c.segments + circles);
      EXPECT_EQ(jg.EntNo.size(), entities == 0 ? 0 : (entities + 999) / 1000 * 1000);
      EXPECT_EQ(jg.EntCirc.size(), circles == 0 ? 0 : (circles + 999) / 1000 * 1000);
      for (std::size_t k = static_cast<std::size_t>(jg.EntLineN); k < jg.EntLine.size(); ++k)
        ASSERT_TRUE(jg.EntLine[k].x2 == 0 && jg.EntLine[k].att.Lay == 0 && jg.EntLine[k].CrvNo == 0)
            << k;
      for (std::size_t k = static_cast<std::size_t>(jg.EntCircN); k < jg.EntCirc.size(); ++k)
        ASSERT_TRUE(jg.EntCirc[k].cr == 0 && jg.EntCirc[k].att.Col == 0) << k;
      for (std::size_t k = entities; k < jg.EntNo.size(); ++k)
        ASSERT_TRUE(jg.EntNo[k].yn == 0 && jg.EntNo[k].no == 0) << k;
    }
  }
}

// A second file read into the same model goes on from where the first left
// its arrays.
TEST(JwwParallelRead, ASecondReadGrowsTheArraysTheFirstLeft) {
  TempFolder folder;
  const std::u16string first = folder.File(u"first.txt"), second = folder.File(u"second.txt");
  WriteBytes(fs::path(first), SegmentsAndCircles(999, 1));
  WriteBytes(fs::path(second), SegmentsAndCircles(2, 1000));
  for (int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    TJGdata jg;
    ReadOn(jg, threads);
    ASSERT_TRUE(jg.OpenTempFile(first));
    ASSERT_TRUE(jg.OpenTempFile(second));
    EXPECT_EQ(jg.EntLineN, 1001);
    EXPECT_EQ(jg.EntLine.size(), 2000u);
    EXPECT_EQ(jg.EntCircN, 1001);
    EXPECT_EQ(jg.EntCirc.size(), 2000u);
    EXPECT_EQ(jg.EntN, 2002);
    EXPECT_EQ(jg.EntNo.size(), 3000u);
    EXPECT_EQ(jg.EntLine[1000].x2, 2);
    EXPECT_EQ(jg.EntNo[2001].yn, 2);
    EXPECT_EQ(jg.EntNo[2001].no, 1000);
  }
}

}  // namespace
