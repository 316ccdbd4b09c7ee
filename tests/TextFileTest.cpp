#include "common/TextFile.h"

#include <gtest/gtest.h>

#include "common/MyFunc.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"
#include "tests/TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

Lines Split(std::u16string_view text) {
  Lines lines;
  for (auto line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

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

TEST(TextFile, SavesWithCrLfAfterEveryLine) {
  const Lines lines = {u"50", u"", u"線属性"};
  EXPECT_EQ(EncodeLines(lines, TextEncoding::Utf8),
            "\xEF\xBB\xBF"
            "50\r\n\r\n\xE7\xB7\x9A\xE5\xB1\x9E\xE6\x80\xA7\r\n");
  EXPECT_EQ(EncodeLines(lines, TextEncoding::Ansi), "50\r\n\r\n\x90\xFC\x91\xAE\x90\xAB\r\n");
  EXPECT_EQ(EncodeLines(std::vector<std::u16string>{}, TextEncoding::Utf8), "\xEF\xBB\xBF");
  // A lone surrogate cannot be written in UTF-8: it becomes U+FFFD.
  EXPECT_EQ(EncodeLines(std::vector<std::u16string>{u"\xD800"}, TextEncoding::Utf8),
            "\xEF\xBB\xBF\xEF\xBF\xBD\r\n");
}

TEST(TextFile, SavedLinesLoadBack) {
  TempFolder folder;
  const Lines lines = {u"  name with spaces ", u"0.5", u"全角ａ", u""};
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Ansi}) {
    const std::u16string file = folder.File(u"設定.dat");
    ASSERT_TRUE(SaveTextLines(file, lines, encoding));
    Lines loaded;
    ASSERT_TRUE(LoadTextLines(file, loaded));
    EXPECT_EQ(loaded, lines);
  }
  EXPECT_EQ(folder.Listing(), "設定.dat");
}

TEST(TextFile, LoadingAMissingFileFails) {
  TempFolder folder;
  Lines lines = {u"stale"};
  EXPECT_FALSE(LoadTextLines(folder.File(u"missing.txt"), lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(LoadTextLines(u"", lines));
  EXPECT_FALSE(LoadTextLines(folder.Path().u16string(), lines));  // a folder
}

// Each step of a save fails in turn: the old file must stay byte for byte as
// it was, and no temporary file may stay behind.
TEST(TextFile, AFailedSaveKeepsTheOldFile) {
  using Step = platform::sim::FailingFiles::Step;
  for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Close, Step::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder folder;
    const std::u16string file = folder.File(u"tool.dat");
    const std::string old =
        "\xEF\xBB\xBF"
        "old\r\ncontent\r\n";
    WriteBytes(fs::path(file), old);
    platform::sim::FailingFiles failing(*platform::Native().files, step);
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
    EXPECT_FALSE(SaveTextLines(file, {u"new", u"content"}, TextEncoding::Utf8));
    EXPECT_EQ(ReadBytes(fs::path(file)), old);
    EXPECT_EQ(folder.Listing(), "tool.dat");
  }
}

TEST(TextFile, SaveCreatesAMissingFileAndReplacesAnExistingOne) {
  TempFolder folder;
  const std::u16string file = folder.File(u"x.txt");
  ASSERT_TRUE(SaveTextLines(file, {u"one"}, TextEncoding::Utf8));
  ASSERT_TRUE(SaveTextLines(file, {u"two"}, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(fs::path(file)), "\xEF\xBB\xBFtwo\r\n");
  EXPECT_EQ(folder.Listing(), "x.txt");
  // A temporary file left by an interrupted earlier save does not block.
  WriteBytes(fs::path(file + u".0.tmp"), "left over");
  ASSERT_TRUE(SaveTextLines(file, {u"three"}, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(fs::path(file)), "\xEF\xBB\xBFthree\r\n");
  EXPECT_FALSE(SaveTextLines(folder.File(u"no-such-folder/x.txt"), {u"a"}, TextEncoding::Utf8));
}

#ifndef _WIN32
// A FIFO or a folder is never read (nothing would ever arrive) nor replaced
// by a regular file; a symbolic link is saved through to its target.
TEST(TextFile, OnlyRegularFilesAreReadAndReplaced) {
  TempFolder folder;
  const std::u16string fifo = folder.File(u"pipe");
  ASSERT_EQ(mkfifo(fs::path(fifo).c_str(), 0600), 0);
  Lines lines;
  EXPECT_FALSE(LoadTextLines(fifo, lines));  // returns at once: no writer needed
  std::u16string reason;
  EXPECT_FALSE(ReplaceFileAtomically(fifo, "x", &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(fs::is_fifo(fs::path(fifo)));
  EXPECT_FALSE(SaveFileSafely(folder.Path().u16string(), "x"));
  EXPECT_TRUE(fs::is_directory(folder.Path()));

  const std::u16string target = folder.File(u"target.txt");
  WriteBytes(fs::path(target), "old");
  fs::create_symlink(fs::path(target), fs::path(folder.File(u"link.txt")));
  ASSERT_TRUE(SaveFileSafely(folder.File(u"link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(fs::path(folder.File(u"link.txt"))));
  EXPECT_EQ(ReadBytes(fs::path(target)), "new");
  EXPECT_EQ(folder.Listing(), "link.txt pipe target.txt");
}

// A temporary file that another save still holds open is left alone; one
// that nobody holds is a leftover and goes.
TEST(TextFile, ATemporaryFileInUseIsNotRemoved) {
  TempFolder folder;
  const std::u16string file = folder.File(u"x.txt");
  const fs::path held = fs::path(file + u".0123456789abcdef.tmp");
  WriteBytes(held, "being written");
  WriteBytes(fs::path(file + u".1.tmp"), "left over");
  const int fd = open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(SaveFileSafely(file, "saved"));
  EXPECT_EQ(folder.Listing(), "x.txt x.txt.0123456789abcdef.tmp");
  close(fd);
  ASSERT_TRUE(SaveFileSafely(file, "again"));
  EXPECT_EQ(folder.Listing(), "x.txt");
}
#endif

}  // namespace

namespace {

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
      for (int k = 0; k < 5000; ++k)
        lines.push_back(std::u16string(k % 97, u'a') + u"線" + IntToText(k));
      lines.push_back(std::u16string(700000, u'x'));
      lines.push_back(u"");
      lines.push_back(u"last");
      std::u16string text;
      for (const auto& line : lines) text += line + end;
      std::string bytes;
      if (encoding == TextEncoding::Utf8) {
        bytes = "\xEF\xBB\xBF" + platform::Utf16ToUtf8(text);
      } else if (encoding == TextEncoding::Ansi) {
        bytes = platform::Current().locale->EncodeAnsi(text);
      } else {
        const bool big = encoding == TextEncoding::Utf16BE;
        bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
          const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
          bytes += big ? hi : lo;
          bytes += big ? lo : hi;
        }
      }
      WriteBytes(fs::path(file), bytes);
      std::vector<std::u16string> read;
      TextEncoding detected;
      ASSERT_TRUE(ForEachFileLine(file, detected,
                                  [&](std::u16string_view line) { read.emplace_back(line); }));
      EXPECT_EQ(detected, encoding);
      EXPECT_TRUE(read == lines) << read.size() << " lines read of " << lines.size();
    }
  }
}

}  // namespace
