// A segment line taken whole must give what reading it field after field
// gives: the same kind of line and the same numbers, bit for bit, whatever
// follows the line in its buffer. A line of bytes split where it lies must
// give the fields that splitting it unit by unit into a copy gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwLinesScan.h"

namespace {

struct Scanned {
  jww::NumberLine kind;
  double v[4];
};

// The ways of scanning a line: field after field, whole with the path of
// this processor, whole with the path of every x86-64 processor.
enum class Way { kFieldByField, kInUse, kBaseline };

// The line in a buffer of its own, followed by the read-ahead filled with
// `after`, scanned from its first byte.
Scanned Scan(const std::string& line, char after, Way way) {
  std::vector<char> buffer(line.begin(), line.end());
  buffer.resize(line.size() + kLineReadAhead, after);
  Scanned s{};
  const char* p = buffer.data();
  const char* end = p + line.size();
  s.kind = way == Way::kFieldByField ? jww::ScanNumberLineFieldByField(p, end, s.v)
           : way == Way::kInUse      ? jww::ScanNumberLine(p, end, s.v)
                                     : jww::ScanNumberLineBaseline(p, end, s.v);
  return s;
}

// Every way agrees on `line`, whatever follows it; returns its kind.
jww::NumberLine ExpectSameBothWays(const std::string& line) {
  const Scanned general = Scan(line, '\0', Way::kFieldByField);
  for (Way way : {Way::kInUse, Way::kBaseline}) {
    for (char after : {'\0', '7', ' ', '.', '-'}) {
      const Scanned whole = Scan(line, after, way);
      EXPECT_EQ(whole.kind, general.kind)
          << '"' << line << "\" followed by '" << after << "', way " << static_cast<int>(way);
      if (general.kind == jww::NumberLine::kSegment && whole.kind == general.kind) {
        EXPECT_EQ(std::memcmp(whole.v, general.v, sizeof whole.v), 0)
            << '"' << line << "\", way " << static_cast<int>(way);
      }
    }
  }
  return general.kind;
}

using jww::NumberLine;

TEST(SegmentLineScan, EveryEdgeOfAShortSegmentLineReadsAsFieldByField) {
  const struct {
    const char* line;
    NumberLine kind;
  } rows[] = {
      {"-195.14 -1915.904 -596.408 1645.433", NumberLine::kSegment},
      {"1.5 2.5 3.5 4.5", NumberLine::kSegment},
      {"1.5\t2.5  3.5 \t 4.5", NumberLine::kSegment},  // TABs and runs of blanks
      // Digits in all: eight (taken whole) and nine (not), either side of the stop.
      {"1234.5678 1.5 1.5 1.5", NumberLine::kSegment},
      {"12345.6789 1.5 1.5 1.5", NumberLine::kSegment},
      {"1.5 1.5 1.5 12345678.", NumberLine::kSegment},
      {"1.5 1.5 1.5 123456789.", NumberLine::kOther},
      {"1.5 .00000001 1.5 1.5", NumberLine::kSegment},
      {"1.5 0.00000001 1.5 1.5", NumberLine::kSegment},
      {"1.5 1.5 1.5 .000000001", NumberLine::kOther},
      {"99999999. -9999.9999 .99999999 -.99999999", NumberLine::kSegment},
      // Stops: none, at either end, alone, two in a field.
      {"1 2.5 3.5 4.5", NumberLine::kSegment},
      {"1.5 2.5 3.5 4", NumberLine::kSegment},
      {".5 2. -.5 -4.", NumberLine::kSegment},
      {"1.5 . 3.5 4.5", NumberLine::kOther},
      {"1.5 -. 3.5 4.5", NumberLine::kOther},
      {"1.5.5 2.5 3.5 4.5", NumberLine::kOther},
      {"1.5 2.5 3.5 4.5.", NumberLine::kOther},
      // Signs: minus, plus, inside a field, twice, alone.
      {"-0.0 -1.5 -2.5 -3.5", NumberLine::kSegment},
      {"+1.5 2.5 3.5 4.5", NumberLine::kSegment},
      {"1.5 2-.5 3.5 4.5", NumberLine::kOther},
      {"1.5 --2.5 3.5 4.5", NumberLine::kOther},
      {"1.5 - 3.5 4.5", NumberLine::kOther},
      // Fields: three, three and a blank after (an empty fourth), four and a
      // blank after (an empty fifth), five.
      {"1.5 2.5 3.5", NumberLine::kNothing},
      {"1.5 2.5 3.5 ", NumberLine::kSegment},
      {"1.5 2.5 3.5 4.5 ", NumberLine::kNothing},
      {"1.5 2.5 3.5 4.5 5.5", NumberLine::kNothing},
      // Anything else in a field.
      {"1.5 2.5 3.5 4.5x", NumberLine::kOther},
      {"1.5 2.5 3.5 1e5", NumberLine::kOther},
      {"1.5 2.5 3.5 4.5\x01", NumberLine::kOther},
      {"1.5 2.5 3.5 4.5\xc3\xa9", NumberLine::kOther},
      {"1.5 2.5 3.5 4/5", NumberLine::kOther},
      {"1.5 2.5 3.5 4:5", NumberLine::kOther},
      // Length: 7, 8 and 9 bytes.
      {"1 2 3 4", NumberLine::kSegment},
      {"1. 2 3 4", NumberLine::kSegment},
      {"1.5 2 3 4", NumberLine::kSegment},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ExpectSameBothWays(row.line), row.kind) << '"' << row.line << '"';
}

TEST(SegmentLineScan, LinesEndingEitherSideOfEachSixteenBytesAndOfSixtyFour) {
  // The last field ends at byte `length`, after a run of blanks that makes
  // up the length: four fields are a segment, a fifth makes none.
  for (int length : {31, 32, 33, 47, 48, 49, 50, 63, 64, 65, 66}) {
    const std::string head = "1.5 2222.222 3.5";
    const std::string last = "-4444.444";
    const std::string segment =
        head + std::string(static_cast<std::size_t>(length) - head.size() - last.size(), ' ') +
        last;
    EXPECT_EQ(ExpectSameBothWays(segment), NumberLine::kSegment) << length;
    const std::string five =
        head + " 4.5" + std::string(static_cast<std::size_t>(length) - head.size() - 5, ' ') + "5";
    EXPECT_EQ(ExpectSameBothWays(five), NumberLine::kNothing) << length;
  }
  // The fourth field across the 48th byte.
  EXPECT_EQ(ExpectSameBothWays("1111.111 2222.222 3333.333" + std::string(18, ' ') + "4444.4444"),
            NumberLine::kSegment);
}

TEST(SegmentLineScan, RandomLinesOfNumberLikeFieldsReadAsFieldByField) {
  // Fields made of the bytes a segment line is made of, and a few others,
  // in every shape: each line read both ways must agree.
  std::mt19937 random(20261231);
  const std::string pieces[] = {"-", "+", ".", "0", "1", "5", "9", "12", "345", "6789", "x", "e"};
  int segments = 0;
  for (int k = 0; k < 100000; ++k) {
    std::string line;
    const int fields = 1 + static_cast<int>(random() % 6);
    for (int f = 0; f < fields; ++f) {
      if (f) line += random() % 5 ? " " : random() % 2 ? "\t" : "   ";
      const int parts = 1 + static_cast<int>(random() % 5);
      for (int part = 0; part < parts; ++part) {
        const auto pick = random() % 40;
        line += pick < 12 ? pieces[pick] : pick < 30 ? pieces[3 + pick % 7] : pick < 36 ? "." : "-";
      }
    }
    if (random() % 20 == 0) line += ' ';
    segments += ExpectSameBothWays(line) == NumberLine::kSegment;
    if (HasFailure()) break;
  }
  EXPECT_GT(segments, 500);  // the shapes reach the whole-line path often
}

TEST(SegmentLineScan, ThisProcessorsPathIsNamed) {
  // Either path is held to the field-by-field way above; this names which
  // one the reader uses here.
  std::printf("segment lines read with %s\n",
              jww::WideSegmentScanInUse() ? "AVX2 and BMI2" : "the baseline instructions");
}

// The fields of `line` split where it lies (with the read-ahead after it
// filled with `after`) and split unit by unit into a copy, as text.
std::string FieldsAsText(const jww::FieldsOf<char>& f) {
  std::string text = std::to_string(f.n) + (f.FirstMayHoldEquals() ? " =" : "");
  for (int k = 0; k < f.n; ++k) text += "|" + std::string(f[k]);
  return text;
}

void ExpectSameSplitBothWays(const std::string& line) {
  jww::FieldsOf<char> copied;
  copied.Split(line);
  const std::string expected = FieldsAsText(copied);
  for (char after : {'\0', ' ', '"'}) {
    std::vector<char> buffer(line.begin(), line.end());
    buffer.resize(line.size() + kLineReadAhead, after);
    jww::FieldsOf<char> inPlace;
    inPlace.SplitInPlace(std::span<char>(buffer.data(), line.size()));
    EXPECT_EQ(FieldsAsText(inPlace), expected) << '"' << line << '"';
  }
}

TEST(FieldSplit, EveryEdgeOfAShortLineSplitsAsUnitByUnit) {
  const std::string rows[] = {
      "", " ", "  \t ", "a", " a", "a ", "a  b", "\ta\tb\t", "ci 1 2 3",
      // A double quote opening a field, inside one, at the start, at the end,
      // after leading blanks, followed by a TAB or another control character.
      "cs 1 2 1 0 \"text with = and \" inside", "cs 1 2 \"", "cs 1 2 \"  ", "cs 1 2\"x", "\"x y",
      "  \"x y", "cs 1 \"a\tb", "cs 1 \"a\x01b", "cs 1  \t\"a b",
      // An equals sign, a control character, a byte from 0x80.
      "file=a b", "a b=c", "a\x01b c", "a \x7f b", "a \xe5\x9b\xb3 b",
      // Lengths either side of 64 and of 128, a field across the 64th byte.
      std::string(63, 'a') + " b", std::string(64, 'a'), std::string(64, 'a') + " ",
      "a " + std::string(62, 'b') + " c", std::string(60, ' ') + "abcdefgh ij",
      "sl " + std::string(120, '1') + " 2", std::string(127, 'a') + " ", std::string(128, 'a'),
      std::string(129, 'a'), std::string(60, 'a') + " \"" + std::string(60, 'b'),
      std::string(100, 'a') + " \"" + std::string(30, 'b')};
  for (const std::string& row : rows) ExpectSameSplitBothWays(row);
}

TEST(FieldSplit, RandomLinesSplitAsUnitByUnit) {
  std::mt19937 random(1231);
  const char pieces[] = {'a', 'b', '1', '.', '-', ' ', ' ', ' ', '\t', '"', '=', '\x01', '\xe5'};
  for (int k = 0; k < 30000; ++k) {
    std::string line;
    const auto length = random() % 140;
    for (unsigned long i = 0; i < length; ++i) {
      // Mostly fields and blanks; the others now and then.
      const auto pick = random() % 100;
      line += pick < 90 ? pieces[pick % 8] : pieces[8 + pick % 5];
    }
    ExpectSameSplitBothWays(line);
    if (HasFailure()) break;
  }
}

}  // namespace

namespace {

// Which lines of UTF-8 beyond ASCII are split on their bytes: each edge of
// the rule from both sides.
TEST(Utf8LineSplit, OnlyLinesWhoseFieldsDecodeAlikeAreSplitOnTheirBytes) {
  const struct {
    const char* line;
    bool asBytes;
  } cases[] = {
      {"ch 0 0 1 0 \"\xE3\x81\x82", true},  // the first field ends at a blank
      {"BL\t1 2 \xE3\x81\x82", false},      // a TAB is a control character
      {"  ch 0 \xE3\x81\x82", true},        // after leading blanks
      {"ch\xE3\x81\x82 0", false},          // the first field holds it
      {"\xE3\x81\x82 0", false},            // or begins with it
      {"  \xE3\x81\x82", false},            // a line of blanks and it
      {"ch\"\xE3\x81\x82", false},          // a double quote ends the first field
      {"ch= \xE3\x81\x82", false},          // an equals sign does
      {"ch 0 \"\xE3\x81\x82\x1F", false},   // control characters, anywhere
      {"ch\x01 0 \"\xE3\x81\x82", false},
      {"ch 0 \"\xE3\x81\x82\t", false},
      {"ch 0 \"\xE3\x81\x82 ", true},  // a blank is no control character
      {"ch 0 \"\xEF\xBD\xA0", true},   // U+FF60, just below the katakana
      {"ch 0 \"\xEF\xBD\xA1", false},  // U+FF61
      {"ch 0 \"\xEF\xBE\x9F", false},  // U+FF9F
      {"ch 0 \"\xEF\xBE\xA0", true},   // U+FFA0, just above
      {"ch 0 \"\xEF\xBD", true},       // a broken lead at the end
      {"0123456789012345 \"\xE3\x81\x82 0123456789012345678901234567890123456789\xEF\xBD\xB1",
       false},  // a katakana past the first sixteen bytes
      {"0123456789012345 \"\xE3\x81\x82 012345678901234567890123456789012345678\x05", false},
      {"0123456789012345 \"\xE3\x81\x82 012345678901234567890123456789012345678", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The line comes as a reader's line does: with bytes to read ahead, here
    // of the kinds the rule looks for.
    std::string room = c.line + std::string(kLineReadAhead, '\x01');
    EXPECT_EQ(jww::Utf8LineSplitsAsBytes(std::string_view(room.data(), std::strlen(c.line))),
              c.asBytes);
  }
}

}  // namespace
