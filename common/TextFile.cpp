#include "common/TextFile.h"

#include <algorithm>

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

// The end of the last complete line of bytes[begin, size): just after a line
// end, never between the CR and the LF of one (a CR at the very end waits
// for the next piece), never inside a character. A line-end byte cannot be
// part of a multi-byte character in UTF-8 or in the double-byte ANSI code
// pages; in UTF-16 the cut falls on whole units. npos when there is none.
std::size_t LastLineEnd(std::string_view bytes, std::size_t begin, TextEncoding encoding) {
  const bool wide = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  const std::size_t step = wide ? 2 : 1;
  const std::size_t units = (bytes.size() - begin) / step;
  auto unit = [&](std::size_t k) -> unsigned {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + begin + k * step;
    if (!wide) return p[0];
    return encoding == TextEncoding::Utf16LE ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
  };
  for (std::size_t k = units; k-- > 0;) {
    const unsigned u = unit(k);
    if (u == '\n') return begin + (k + 1) * step;
    if (u == '\r' && k + 1 < units && unit(k + 1) != '\n') return begin + (k + 1) * step;
  }
  return std::string_view::npos;
}

std::size_t MarkLength(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? 3 : encoding == TextEncoding::Ansi ? 0 : 2;
}

}  // namespace

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit) {
  detected = TextEncoding::Ansi;
  if (path.empty()) return false;
  platform::Files& files = *platform::Current().files;
  const platform::FileHandle file = files.OpenRead(path);
  if (file == platform::kNoFile) return false;
  // The file is read a piece at a time; each piece's complete lines are
  // decoded and visited, the rest waits for the next piece.
  std::string pending;
  // Up to here `pending` is known to hold no line end, so that a line far
  // longer than a piece is scanned once, not again with every piece.
  std::size_t scanned = 0;
  bool markSeen = false, ok = true;
  for (bool end = false; !end;) {
    const std::size_t had = pending.size();
    pending.resize(had + kDecodeBlock);
    const long long got = files.Read(file, pending.data() + had, kDecodeBlock);
    if (got < 0) {
      ok = false;
      break;
    }
    pending.resize(had + static_cast<std::size_t>(got));
    end = got == 0;
    std::size_t begin = 0;
    if (!markSeen) {
      if (pending.size() < 3 && !end) continue;
      detected = EncodingOfBytes(pending);
      begin = MarkLength(detected);
      markSeen = true;
    }
    const std::size_t step =
        detected == TextEncoding::Utf16LE || detected == TextEncoding::Utf16BE ? 2 : 1;
    // From one unit before the unscanned part: a CR there may now be
    // followed by what decides it.
    const std::size_t from = std::max(begin, scanned >= begin + step ? scanned - step : begin);
    const std::size_t searchFrom = begin + (from - begin) / step * step;
    const std::size_t cut = end ? pending.size() : LastLineEnd(pending, searchFrom, detected);
    if (cut == std::string_view::npos || cut <= begin) {
      if (begin) pending.erase(0, begin);
      scanned = pending.size();
      continue;
    }
    const std::u16string block =
        DecodeAs(std::string_view(pending).substr(begin, cut - begin), detected);
    ForEachLine(block, visit);
    pending.erase(0, cut);
    scanned = 0;
  }
  files.Close(file);
  return ok;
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
