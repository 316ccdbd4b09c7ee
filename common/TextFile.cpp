/*
 * Turns the bytes of text files into UTF-16 text or lines, and text or lines back into bytes. A
 * byte order mark at the front decides the encoding; bytes without one count as Ansi, which the
 * locale service converts, unless the caller's rule lets valid UTF-8 through. Reading goes through
 * ReadAsLastSaved, so a write in place that was cut short is answered from its journal before any
 * decoding starts. The UTF encoders put the same marks in front that detection looks for.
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

// Input shorter than a mark, empty input included, ends up as Ansi.
TextEncoding EncodingOfBytes(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::Utf16LE;
  if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::Utf16BE;
  return TextEncoding::Ansi;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected) {
  detected = EncodingOfBytes(bytes);
  switch (detected) {
    case TextEncoding::Utf8:
      // The three mark bytes are cut off, or the text would begin with U+FEFF.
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
  // Shifting out the two halves makes the result independent of the machine's byte order: "A"
  // (U+0041) becomes 41 00 in little-endian and 00 41 in big-endian.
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

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected, WithoutMark rule) {
  // A mark outranks the rule, so only unmarked bytes are tested here; whatever fails the test goes
  // to the two-argument overload, which also sets `detected`.
  if (rule == WithoutMark::Utf8WhenValid && EncodingOfBytes(bytes) == TextEncoding::Ansi &&
      platform::ShapeOfUtf8(bytes) == platform::Utf8Shape::Utf8) {
    detected = TextEncoding::Utf8;
    // Nothing is cut off here, as these bytes carry no mark.
    return platform::Utf8ToUtf16(bytes);
  }
  return DecodeText(bytes, detected);
}

bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected,
                  WithoutMark rule) {
  // Both results are reset first, so a failed read leaves empty text and Ansi, not values from an
  // earlier call.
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
  if (!ReadTextFile(path, text, detected)) return false;
  // Each line is copied because the views own no characters and `text` ends with this function.
  for (std::u16string_view line : SplitLines(text)) lines.emplace_back(line);
  return true;
}

// The last line gets its CR LF too, so one line "ab" ends in a line break; in UTF-8, no lines at
// all give the mark alone.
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
  // Counts one byte for each UTF-16 unit, exact for ASCII and too low for other text, where the
  // string simply grows: "ab" and "c" reserve 3 + 4 + 3 = 10.
  std::size_t size = 3;
  for (const auto& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const auto& line : lines) {
    platform::AppendUtf8(out, line);
    out += "\r\n";
  }
  return out;
}
