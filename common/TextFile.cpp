/*
 * Turns the bytes of a text file into UTF-16 text or lines, and text or lines back into bytes. A
 * read takes the bytes through ReadAsLastSaved, picks the encoding, decodes, and splits into lines
 * when the caller wants them. A mark settles the encoding; bytes without one are weighed between
 * UTF-8 and the ANSI code page only under Utf8WhenValid. ANSI text is converted by the current
 * platform's locale in both directions.
 */
#include "common/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/MyFunc.h"
#include "common/SaveJournal.h"
#include "platform/Encoding.h"
#include "platform/Services.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
}

}  // namespace

TextEncoding EncodingOfBytes(std::string_view bytes) {
  // No mark is the beginning of another, so the order of these tests is free; empty input falls
  // through to Ansi.
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::Utf16LE;
  if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::Utf16BE;
  return TextEncoding::Ansi;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected) {
  detected = EncodingOfBytes(bytes);
  switch (detected) {
    case TextEncoding::Utf8:
      return platform::Utf8ToUtf16(bytes.substr(3));
    case TextEncoding::Utf16LE:
      return platform::Utf16BytesToText(bytes.substr(2), false);
    case TextEncoding::Utf16BE:
      return platform::Utf16BytesToText(bytes.substr(2), true);
    case TextEncoding::Ansi:
      break;
  }
  return platform::Current().locale->DecodeAnsi(bytes);
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Ansi) return platform::Current().locale->EncodeAnsi(text);
  if (encoding == TextEncoding::Utf8) {
    std::string out("\xEF\xBB\xBF", 3);
    platform::AppendUtf8(out, text);
    return out;
  }
  const bool big = encoding == TextEncoding::Utf16BE;
  std::string out(big ? "\xFE\xFF" : "\xFF\xFE", 2);
  out.reserve(2 + 2 * text.size());
  // U+3042 becomes 42 30 in little-endian order and 30 42 in big-endian; a surrogate pair is
  // written as its two units in turn.
  for (const char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  }
  return out;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

namespace {

// Whether the bytes are valid code page 932: single bytes of ASCII and
// half-width katakana, and lead bytes each followed by a trail byte.
bool ValidCp932(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Bytes 80, A0 and FD to FF are neither single nor lead bytes, so they fail the test below, as
    // does a lead byte with nothing after it.
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
    if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) || i + 1 == bytes.size())
      return false;
    // The trail byte is consumed here so that it is not judged as a character itself. In φ50, CF
    // 86 35 30, CF passes as katakana, 86 leads, and 35 is below 40: not valid.
    const auto t = static_cast<unsigned char>(bytes[++i]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
  }
  return true;
}

bool AsciiLetter(char16_t u) {
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
bool AsciiDigit(char16_t u) {
  return u >= u'0' && u <= u'9';
}

// A character beyond ASCII as Latin text has it: a letter (accented Latin,
// Greek, Cyrillic) beside an ASCII letter, a symbol (± ° µ ² × ÷ and the
// like) beside an ASCII letter or digit.
bool StandsAsLatin(std::u16string_view text, std::size_t k) {
  const char16_t u = text[k];
  // At either end of the text the missing neighbour is U+0000, which counts as neither letter nor
  // digit.
  const char16_t before = k > 0 ? text[k - 1] : u'\0';
  const char16_t after = k + 1 < text.size() ? text[k + 1] : u'\0';
  const bool symbol = (u >= 0xA0 && u <= 0xBF) || u == 0xD7 || u == 0xF7;
  if (symbol)
    return AsciiLetter(before) || AsciiDigit(before) || AsciiLetter(after) || AsciiDigit(after);
  // A digit does not support a letter: "ý50" may be half-width katakana before a number.
  return AsciiLetter(before) || AsciiLetter(after);
}

// Valid UTF-8 of two-byte sequences only: the more plausible reading of the
// two (see WithoutMark).
bool MorePlausibleAsUtf8(std::string_view bytes) {
  if (!ValidCp932(bytes)) return true;
  // Two-byte sequences decode to one UTF-16 unit each, so the units at k - 1 and k + 1 are whole
  // characters.
  const std::u16string text = platform::Utf8ToUtf16(bytes);
  // A single character that does not stand as Latin decides against UTF-8 for the whole text.
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] >= 0x80 && !StandsAsLatin(text, k)) return false;
  return true;
}

}  // namespace

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected, WithoutMark rule) {
  if (rule == WithoutMark::Utf8WhenValid && EncodingOfBytes(bytes) == TextEncoding::Ansi) {
    const platform::Utf8Shape shape = platform::ShapeOfUtf8(bytes);
    if (shape == platform::Utf8Shape::Utf8 ||
        (shape == platform::Utf8Shape::TwoByteOnly && MorePlausibleAsUtf8(bytes))) {
      // Reported just as a marked file is, so encoding with this value adds a mark; with none
      // present, no bytes are skipped.
      detected = TextEncoding::Utf8;
      return platform::Utf8ToUtf16(bytes);
    }
  }
  return DecodeText(bytes, detected);
}

std::u16string WhyUnreadable(const std::u16string& path) {
  if (path.empty()) return u"no file name";
  platform::Files& files = *platform::Current().files;
  switch (files.KindOf(path)) {
    case platform::PathKind::Missing:
      return u"no such file";
    case platform::PathKind::Folder:
    case platform::PathKind::Other:
      return u"not a regular file";
    case platform::PathKind::File:
      break;
  }
  // Opened only to learn the system's reason, which is asked for right after the failure.
  const platform::FileHandle file = files.OpenRead(path);
  if (file == platform::kNoFile) return files.LastError();
  files.Close(file);
  // It opens: what failed was room for it.
  return u"not enough memory to hold it";
}

bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected,
                  WithoutMark rule) {
  // Set before anything can fail, so a failed read leaves empty text and Ansi.
  text.clear();
  detected = TextEncoding::Ansi;
  std::string bytes;
  if (path.empty() || !ReadAsLastSaved(path, bytes)) return false;
  text = DecodeText(bytes, detected, rule);
  return true;
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines) {
  lines.clear();
  std::u16string text;
  TextEncoding detected;
  // An empty file succeeds with no lines; only the return value tells it from a failure.
  if (!ReadTextFile(path, text, detected)) return false;
  // The views point into the local text, so each line is copied out.
  for (std::u16string_view line : SplitLines(text)) lines.emplace_back(line);
  return true;
}

// The last line gets its CR LF too, so trailing empty lines survive a reread. No lines give no
// bytes in Ansi, and the mark alone otherwise.
std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding encoding) {
  if (encoding == TextEncoding::Ansi) {
    // CR LF is the same in every ANSI code page: encode the joined text once.
    std::u16string joined;
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    joined.reserve(size);
    for (const auto& line : lines) {
      joined += line;
      joined += u"\r\n";
    }
    return platform::Current().locale->EncodeAnsi(joined);
  }
  std::string out = "\xEF\xBB\xBF";
  std::size_t size = 3;
  // Counts UTF-16 units, a lower bound: one unit may take three bytes in UTF-8, and the string
  // then grows.
  for (const auto& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const auto& line : lines) {
    platform::AppendUtf8(out, line);
    out += "\r\n";
  }
  return out;
}
