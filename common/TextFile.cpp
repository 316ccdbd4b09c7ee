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
    case TextEncoding::Utf8: return platform::Utf8ToUtf16(bytes.substr(3));
    case TextEncoding::Utf16LE: return platform::Utf16BytesToText(bytes.substr(2), false);
    case TextEncoding::Utf16BE: return platform::Utf16BytesToText(bytes.substr(2), true);
    case TextEncoding::Ansi: break;
  }
  return platform::Current().locale->DecodeAnsi(bytes);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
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
