#include "common/TextFile.h"

#include <gtest/gtest.h>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextLines.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// Copies the pieces into strings of their own so that they compare directly with the expected
// lists.
Lines Split(std::u16string_view text) {
  Lines lines;
  for (auto line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

// CR LF counts as one end, but LF CR as two with an empty line between them. An end closes a line
// and does not open another: "a\r\n" is one line, and an empty text has none. The NUL row gives
// its length explicitly, because a plain literal would stop at the NUL.
TEST(TextFile, EveryLineEndEndsALine) {
  struct Case {
    const char* label;
    std::u16string_view text;
    Lines expected;
  } cases[] = {
      {"empty", u"", {}},
      {"CR LF", u"a\r\nb\r\n", {u"a", u"b"}},
      {"LF", u"a\nb\n", {u"a", u"b"}},
      {"CR", u"a\rb\r", {u"a", u"b"}},
      {"mixed", u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {"last line without end", u"a\r\nb", {u"a", u"b"}},
      {"LF CR is two ends", u"a\n\rb", {u"a", u"", u"b"}},
      {"only line ends", u"\r\n\n\r", {u"", u"", u""}},
      {"NUL kept", std::u16string_view(u"a\0b", 3), {std::u16string(u"a\0b", 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Split(c.text), c.expected);
  }
}

TEST(TextFile, TheMarkSelectsTheEncoding) {
  struct Case {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::u16string_view text;
  } cases[] = {
      {"UTF-8", "\xEF\xBB\xBF\xE7\xB7\x9A a", TextEncoding::Utf8, u"線 a"},
      {"UTF-16 LE",
       std::string("\xFF\xFE\xDA\x7D"
                   "a\0",
                   6),
       TextEncoding::Utf16LE, u"線a"},
      {"UTF-16 BE", std::string("\xFE\xFF\x7D\xDA\0a", 6), TextEncoding::Utf16BE, u"線a"},
      {"no mark: ANSI", "\x90\xFC a", TextEncoding::Ansi, u"線 a"},
      {"invalid UTF-8",
       "\xEF\xBB\xBF"
       "a\xFF\xC3(\xE7\xB7",
       TextEncoding::Utf8, u"a\uFFFD\uFFFD(\uFFFD"},
      {"overlong and surrogate forms", "\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80", TextEncoding::Utf8,
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"four bytes", "\xEF\xBB\xBF\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600"},
      {"two bytes",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       TextEncoding::Utf8, u"caf\u00E9"},
      // Each length at both ends of its range, and the first overlong form
      // past the lower end.
      {"two bytes at their ends", "\xEF\xBB\xBF\xC2\x80\xDF\xBF", TextEncoding::Utf8,
       u"\u0080\u07FF"},
      {"two bytes overlong", "\xEF\xBB\xBF\xC1\xBF", TextEncoding::Utf8, u"\uFFFD\uFFFD"},
      {"three bytes at their ends", "\xEF\xBB\xBF\xE0\xA0\x80\xEF\xBF\xBF", TextEncoding::Utf8,
       u"\u0800\uFFFF"},
      {"three bytes overlong", "\xEF\xBB\xBF\xE0\x9F\xBF", TextEncoding::Utf8,
       u"\uFFFD\uFFFD\uFFFD"},
      {"the last before the surrogates", "\xEF\xBB\xBF\xED\x9F\xBF", TextEncoding::Utf8, u"\uD7FF"},
      // Leads whose second byte takes the whole range, at its ends and past.
      {"three bytes, leads E1, EC, EE", "\xEF\xBB\xBF\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80",
       TextEncoding::Utf8, u"\u1000\uCFFF\uE000"},
      {"three bytes, a second byte past the range", "\xEF\xBB\xBF\xE1\xC0\x80\xE1\x7F",
       TextEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD\uFFFD\x7F"},
      {"three bytes, a third byte past the range", "\xEF\xBB\xBF\xE1\x80\xC0\xEF\xBF\x7F",
       TextEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD\x7F"},
      {"four bytes at their ends", "\xEF\xBB\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       TextEncoding::Utf8, u"\U00010000\U0010FFFF"},
      {"four bytes past U+10FFFF", "\xEF\xBB\xBF\xF4\x90\x80\x80", TextEncoding::Utf8,
       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"four bytes overlong", "\xEF\xBB\xBF\xF0\x8F\xBF\xBF", TextEncoding::Utf8,
       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"odd UTF-16",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       TextEncoding::Utf16LE, u"a\uFFFD"},
      {"lone surrogate in UTF-16", std::string("\xFF\xFE\x00\xD8", 4), TextEncoding::Utf16LE,
       u"\xD800"},
      {"mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TextEncoding detected;
    EXPECT_EQ(Narrow(DecodeText(c.bytes, detected)), Narrow(c.text));
    EXPECT_EQ(detected, c.encoding);
  }
}

// A file without a mark that a user may have saved from an editor: UTF-8
// when the bytes are valid UTF-8 with a sequence of three or more bytes, or
// of two-byte sequences that are no code page 932, or that stand as Latin
// text does; code page 932 otherwise (half-width katakana valid as UTF-8 by
// chance, alone or beside digits).
TEST(TextFile, WithoutAMarkUtf8OnlyWhenItIsTheMorePlausibleReading) {
  struct Case {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::u16string_view text;
  } cases[] = {
      {"Japanese in UTF-8", "\xE5\xA4\x96\xE5\xA3\x81 3", TextEncoding::Utf8, u"外壁 3"},
      {"four bytes", "\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600"},
      {"two bytes after three", "\xE7\xB7\x9A\xC3\xBD", TextEncoding::Utf8, u"線ý"},
      {"half-width katakana in 932, valid UTF-8 by chance", "\xC3\xBD", TextEncoding::Ansi, u"ﾃｽ"},
      {"Japanese in 932", "\x8A\x4F\x95\xC7", TextEncoding::Ansi, u"外壁"},
      {"only ASCII", "abc", TextEncoding::Ansi, u"abc"},
      {"a long sequence cut short is 932 text", "\xE5\xA4", TextEncoding::Ansi, u"螟"},
      {"φ50: no valid 932",
       "\xCF\x86"
       "50",
       TextEncoding::Utf8, u"φ50"},
      {"±0.5",
       "\xC2\xB1"
       "0.5",
       TextEncoding::Utf8, u"±0.5"},
      {"30°", "30\xC2\xB0", TextEncoding::Utf8, u"30°"},
      {"café", "caf\xC3\xA9", TextEncoding::Utf8, u"café"},
      {"café and ±0.5 on two lines",
       "caf\xC3\xA9\r\n\xC2\xB1"
       "0.5\r\n",
       TextEncoding::Utf8, u"café\r\n±0.5\r\n"},
      {"a mixed line with kanji", "\xE5\xA4\x96 caf\xC3\xA9 30\xC2\xB0", TextEncoding::Utf8,
       u"外 café 30°"},
      {"ﾃｽﾄ in 932", "\xC3\xBD\xC4", TextEncoding::Ansi, u"ﾃｽﾄ"},
      {"ｱｲｳ in 932", "\xB1\xB2\xB3", TextEncoding::Ansi, u"ｱｲｳ"},
      {"ｶﾞｲﾍｷ in 932", "\xB6\xDE\xB2\xCD\xB7", TextEncoding::Ansi, u"ｶﾞｲﾍｷ"},
      {"ﾃｽ beside a digit in 932",
       "\xC3\xBD"
       "1",
       TextEncoding::Ansi, u"ﾃｽ1"},
      {"café beside ﾃｽ: 932 for the whole file", "caf\xC3\xA9\r\n\xC3\xBD\r\n", TextEncoding::Ansi,
       u"cafﾃｩ\r\nﾃｽ\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TextEncoding detected;
    EXPECT_EQ(Narrow(DecodeText(c.bytes, detected, WithoutMark::Utf8WhenValid)), Narrow(c.text));
    EXPECT_EQ(detected, c.encoding);
  }
}

TEST(TextFile, SavesWithCrLfAfterEveryLine) {
  const Lines lines = {u"50", u"", u"線属性"};
  EXPECT_EQ(EncodeLines(lines, TextEncoding::Utf8),
            "\xEF\xBB\xBF"
            "50\r\n\r\n\xE7\xB7\x9A\xE5\xB1\x9E\xE6\x80\xA7\r\n");
  EXPECT_EQ(EncodeLines(lines, TextEncoding::Ansi), "50\r\n\r\n\x90\xFC\x91\xAE\x90\xAB\r\n");
  EXPECT_EQ(EncodeLines(std::vector<std::u16string>{}, TextEncoding::Utf8), "\xEF\xBB\xBF");
  // Each length of UTF-8 at both ends of its range.
  EXPECT_EQ(EncodeLines(std::vector<std::u16string>{u"\u007F\u0080\u07FF\u0800\uFFFF",
                                                    u"\U00010000\U0010FFFF"},
                        TextEncoding::Utf8),
            "\xEF\xBB\xBF\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\r\n"
            "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\r\n");
  // A lone surrogate cannot be written in UTF-8: it becomes U+FFFD.
  EXPECT_EQ(EncodeLines(std::vector<std::u16string>{u"\xD800"}, TextEncoding::Utf8),
            "\xEF\xBB\xBF\xEF\xBF\xBD\r\n");
}

TEST(TextFile, SavedLinesLoadBack) {
  TempFolder folder;
  const Lines lines = {u"  name with spaces ", u"0.5", u"全角ａ", u""};
  // The second pass saves over the file of the first. LoadTextLines is not told the encoding, so
  // it must recognise each of the two from the bytes.
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Ansi}) {
    const std::u16string file = folder.File(u"設定.dat");
    ASSERT_TRUE(SaveTextLines(file, lines, encoding));
    Lines loaded;
    ASSERT_TRUE(LoadTextLines(file, loaded));
    EXPECT_EQ(loaded, lines);
  }
  // One name after two saves: no temporary or backup file may stay behind.
  EXPECT_EQ(folder.Listing(), "設定.dat");
}

TEST(TextFile, LoadingAMissingFileFails) {
  TempFolder folder;
  // The old content must be gone after a failed load, so that a caller cannot mistake it for what
  // the file holds.
  Lines lines = {u"stale"};
  EXPECT_FALSE(LoadTextLines(folder.File(u"missing.txt"), lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(LoadTextLines(u"", lines));
  EXPECT_FALSE(LoadTextLines(folder.Path().u16string(), lines));  // a folder
}

// A large file is decoded a block at a time; wherever the blocks end, the
// lines must be exactly those of the whole text.
TEST(TextFile, BlockwiseReadingKeepsEveryLine) {
  TempFolder folder;
  const std::u16string file = folder.File(u"big.txt");
  for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
    for (TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Ansi, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
      SCOPED_TRACE(Narrow(end) + std::to_string(static_cast<int>(encoding)));
      // Lines of every length around the block size, one far longer than a
      // block, and Japanese text so that characters straddle block ends.
      std::vector<std::u16string> lines;
      // The lengths run from 0 to 96 letters plus 線 and the number, so line ends drift across the
      // block ends. 線 takes three bytes in UTF-8 and two in the other encodings.
      for (int k = 0; k < 5000; ++k)
        lines.push_back(std::u16string(k % 97, u'a') + u"線" + IntToText(k));
      lines.push_back(std::u16string(700000, u'x'));
      lines.push_back(u"");
      lines.push_back(u"last");
      std::u16string text;
      // The end is also put after "last", so the reader must not report one more, empty line. With
      // CR LF a block may stop between the two characters, which must still count as a single end.
      for (const auto& line : lines) text += line + end;
      const std::string bytes = EncodeText(text, encoding);
      WriteBytes(fs::path(file), bytes);
      std::vector<std::u16string> read;
      TextEncoding detected;
      // The line is copied at once into a string of its own, so the test does not rely on the view
      // after the callback returns.
      ASSERT_TRUE(ForEachFileLine(file, detected,
                                  [&](std::u16string_view line) { read.emplace_back(line); }));
      EXPECT_EQ(detected, encoding);
      // A plain comparison, because EXPECT_EQ would try to print thousands of lines and the very
      // long one; the two counts say enough.
      EXPECT_TRUE(read == lines) << read.size() << " lines read of " << lines.size();
    }
  }
}

// Lines of every length over several 64-byte stretches, each with its own
// line end (CR, LF or CR LF, so that a CR LF falls across every boundary),
// some with a character from U+0080 at their start, middle or end: each
// line comes whole, and comes as bytes exactly when it is all ASCII.
TEST(TextFile, LinesOfBytesComeWholeAndAsciiWhereverTheirEndsFall) {
  class Recorder : public LineSink {
   public:
    bool TakeAscii(std::span<char> line) override {
      lines.emplace_back(line.begin(), line.end());
      ascii.push_back(true);
      return true;
    }
    void Take(std::span<char16_t> line) override {
      lines.emplace_back(line.begin(), line.end());
      ascii.push_back(false);
    }
    void Progress(long long, long long) override {}
    std::vector<std::u16string> lines;
    std::vector<bool> ascii;
  };
  std::vector<std::u16string> lines;
  std::vector<bool> ascii;
  std::u16string text;
  const char16_t* const ends[] = {u"\r\n", u"\n", u"\r"};
  for (int length = 0; length < 150; ++length) {
    std::u16string line;
    for (int k = 0; k < length; ++k) line += static_cast<char16_t>(u'a' + k % 26);
    const int where = length % 4;  // none, first, middle, last
    if (length > 0 && where > 0)
      line[where == 1   ? 0
           : where == 2 ? static_cast<std::size_t>(length / 2)
                        : static_cast<std::size_t>(length - 1)] = u'é';
    lines.push_back(line);
    ascii.push_back(length == 0 || where == 0);
    text += line + ends[length % 3];
  }
  text += u"no end";
  lines.push_back(u"no end");
  ascii.push_back(true);
  TextEncoding detected;
  Recorder read;
  ForEachLineOfBytes(EncodeText(text, TextEncoding::Utf8), detected, read);
  ASSERT_EQ(read.lines.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(Narrow(read.lines[k]), Narrow(lines[k])) << k;
    EXPECT_EQ(read.ascii[k], ascii[k]) << k;
  }
}

// A sink that takes every line as bytes where it may, or none: either way
// the lines it is handed, bytes decoded as UTF-8, are the text's lines.
class LinesAsBytesOrUnits : public LineSink {
 public:
  explicit LinesAsBytesOrUnits(bool asBytes) : asBytes_(asBytes) {}
  bool TakeAscii(std::span<char> line) override {
    if (!asBytes_) return false;
    lines.push_back(platform::Utf8ToUtf16(std::string_view(line.data(), line.size())));
    return true;
  }
  bool TakesUtf8AsBytes(std::string_view) const override { return asBytes_; }
  void Take(std::span<char16_t> line) override { lines.emplace_back(line.begin(), line.end()); }
  void Progress(long long, long long) override {}
  std::vector<std::u16string> lines;

 private:
  bool asBytes_;
};

// A UTF-16 block is read as its UTF-8 form, eight units of ASCII at a time,
// and a decoded line of the code page as UTF-8 bytes: units beyond ASCII at
// every place of an eight-unit stretch, at each end of the ranges of one to
// four UTF-8 bytes, a surrogate pair across two stretches; a lone surrogate
// (which UTF-8 cannot hold) and an odd last byte where they stand.
TEST(TextFile, LinesOfOtherEncodingsComeAsTheirUtf8Bytes) {
  std::u16string text;
  for (int at = 0; at < 10; ++at) {
    std::u16string line = u"abcdefghijk";
    line.insert(static_cast<std::size_t>(at), u"線");
    text += line + u"\r\n";
  }
  text += u"\u007F\u0080 \u07FF\u0800 \uFFFF\r\n1234567\U00010000\U0010FFFF\n\r\n線\r";
  const std::u16string lone[] = {u"", u"x\xD800y\n", u"\xDC00\n", u"ab\xDBFF"};
  for (const std::u16string& tail : lone) {
    const std::u16string whole = text + tail;
    for (const TextEncoding encoding :
         {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Ansi}) {
      std::string bytes = EncodeText(whole, encoding);
      TextEncoding detected;
      if (encoding == TextEncoding::Ansi && DecodeText(bytes, detected) != whole) continue;
      for (const bool odd : {false, true}) {
        if (odd && encoding == TextEncoding::Ansi) continue;
        if (odd) bytes += 'z';
        std::vector<std::u16string> expected;
        const std::u16string decoded = DecodeText(bytes, detected);
        for (std::u16string_view line : SplitLines(decoded)) expected.emplace_back(line);
        for (const bool asBytes : {false, true}) {
          SCOPED_TRACE(Narrow(tail) + (odd ? " odd" : "") + " encoding " +
                       std::to_string(static_cast<int>(encoding)) + (asBytes ? " as bytes" : ""));
          LinesAsBytesOrUnits read(asBytes);
          ForEachLineOfBytes(bytes, detected, read);
          EXPECT_EQ(read.lines, expected);
        }
      }
    }
  }
}

}  // namespace
