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

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    detected = TextEncoding::Utf8;
    return platform::Utf8ToUtf16(bytes.substr(3));
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    detected = TextEncoding::Utf16LE;
    return platform::Utf16BytesToText(bytes.substr(2), false);
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    detected = TextEncoding::Utf16BE;
    return platform::Utf16BytesToText(bytes.substr(2), true);
  }
  detected = TextEncoding::Ansi;
  return platform::Current().locale->DecodeAnsi(bytes);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u != u'\r' && u != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back(text.substr(start));
  return lines;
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

std::string EncodeLines(const std::vector<std::u16string>& lines, TextEncoding encoding) {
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
