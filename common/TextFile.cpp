#include "common/TextFile.h"

#include "common/MyFunc.h"
#include "platform/Encoding.h"
#include "platform/Services.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
}

// Temporary names tried beside the target, so that a temporary file left by
// an interrupted earlier save does not block the next one.
constexpr int kTemporaryNames = 8;

}  // namespace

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

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

namespace {

// The size of the blocks a large file is decoded in.
constexpr std::size_t kDecodeBlock = 1 << 18;

std::u16string DecodeAs(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return platform::Utf8ToUtf16(bytes);
    case TextEncoding::Utf16LE:
      return platform::Utf16BytesToText(bytes, false);
    case TextEncoding::Utf16BE:
      return platform::Utf16BytesToText(bytes, true);
    case TextEncoding::Ansi:
      break;
  }
  return platform::Current().locale->DecodeAnsi(bytes);
}

// Where a block that should end near `end` may end: just after a line end,
// never between the CR and the LF of one, never inside a character. A line
// end byte cannot be part of a multi-byte character in UTF-8 or in the
// double-byte ANSI code pages; in UTF-16 the block ends on whole units.
std::size_t BlockEnd(std::string_view bytes, std::size_t begin, std::size_t end,
                     TextEncoding encoding) {
  const std::size_t size = bytes.size();
  const bool wide = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  const std::size_t step = wide ? 2 : 1;
  auto unit = [&](std::size_t at) -> unsigned {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    if (!wide) return p[0];
    return encoding == TextEncoding::Utf16LE ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
  };
  auto endsLine = [&](std::size_t at) {
    const unsigned u = unit(at);
    if (u == '\n') return true;
    return u == '\r' && (at + 2 * step > size || unit(at + step) != '\n');
  };
  if (end >= size) return size;
  end = begin + (end - begin) / step * step;
  for (std::size_t at = end; at >= begin + step; at -= step)
    if (endsLine(at - step)) return at;
  for (std::size_t at = end; at + step <= size; at += step)
    if (endsLine(at)) return at + step;
  return size;
}

}  // namespace

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit) {
  detected = TextEncoding::Ansi;
  std::string bytes;
  if (path.empty() || !platform::Current().files->ReadAll(path, bytes)) return false;
  detected = EncodingOfBytes(bytes);
  std::size_t begin = detected == TextEncoding::Utf8 ? 3 : detected == TextEncoding::Ansi ? 0 : 2;
  while (begin < bytes.size()) {
    const std::size_t end = BlockEnd(bytes, begin, begin + kDecodeBlock, detected);
    const std::u16string block =
        DecodeAs(std::string_view(bytes).substr(begin, end - begin), detected);
    ForEachLine(block, visit);
    begin = end;
  }
  return true;
}

bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected) {
  text.clear();
  detected = TextEncoding::Ansi;
  std::string bytes;
  if (path.empty() || !platform::Current().files->ReadAll(path, bytes)) return false;
  text = DecodeText(bytes, detected);
  return true;
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines) {
  lines.clear();
  std::u16string text;
  TextEncoding detected;
  if (!ReadTextFile(path, text, detected)) return false;
  for (std::u16string_view line : SplitLines(text)) lines.emplace_back(line);
  return true;
}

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
  for (const auto& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const auto& line : lines) {
    platform::AppendUtf8(out, line);
    out += "\r\n";
  }
  return out;
}

bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes) {
  if (path.empty()) return false;
  platform::Files& files = *platform::Current().files;
  std::u16string temporary;
  platform::FileHandle file = platform::kNoFile;
  for (int k = 0; k < kTemporaryNames && file == platform::kNoFile; ++k) {
    temporary = path + u"." + IntToText(k) + u".tmp";
    file = files.CreateNew(temporary);
  }
  if (file == platform::kNoFile) return false;
  bool ok = files.Write(file, bytes.data(), bytes.size());
  ok = ok && files.Flush(file);
  ok = files.Close(file) && ok;
  ok = ok && files.Replace(temporary, path);
  if (!ok) files.Remove(temporary);
  return ok;
}

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding) {
  return ReplaceFileAtomically(path, EncodeLines(lines, encoding));
}
