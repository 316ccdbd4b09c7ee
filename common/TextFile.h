// Whole text files as lines, the way the tool's settings and exchange files
// are read and written: a byte-order mark selects UTF-8 or UTF-16 (either byte
// order), no mark means the ANSI code page; CR LF, LF and CR all end a line.
// Saving writes CR LF after every line and replaces the file atomically.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding a file's bytes announce by their mark.
TextEncoding EncodingOfBytes(std::string_view bytes);

// Decodes a file's bytes by its mark; invalid bytes become U+FFFD.
std::u16string DecodeText(std::string_view bytes, TextEncoding& detected);

// Calls `visit` with each line of a decoded text, without its line end. A
// last line without an end counts; an empty text has no lines.
template <class Visit>
void ForEachLine(std::u16string_view text, Visit&& visit) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u != u'\r' && u != u'\n') continue;
    visit(text.substr(start, i - start));
    if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) visit(text.substr(start));
}

// The lines of a decoded text, as views into it.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Reads a whole file and hands its lines to `visit`, decoding a block of
// lines at a time so that the decoded text of a large file never sits in
// memory whole. False when the file is missing or unreadable.
bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit);

// Reads and decodes a whole file. False when it is missing or unreadable.
bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected);
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines);

// The bytes a save writes: every line followed by CR LF, in UTF-8 with a mark
// (Utf8) or in the ANSI code page (Ansi; anything else is taken as Utf8).
std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding encoding);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`. On any failure the previous file stays as it was, the temporary
// file is removed, and the result is false.
bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes);

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding);
