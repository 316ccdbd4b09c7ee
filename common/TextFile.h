/// @file
/// Whole text files as lines, the way the tool's settings and exchange files
/// are read and encoded: a byte-order mark selects UTF-8 or UTF-16 (either
/// byte order), no mark means the ANSI code page; CR LF, LF and CR all end a
/// line. A transformation saves its result with TJGdata::SaveTempFile.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// How a text file is encoded.
enum class TextEncoding {
  Ansi,     ///< The ANSI code page (932 on the host's machines), no mark.
  Utf8,     ///< UTF-8 with its mark.
  Utf16LE,  ///< UTF-16, little-endian, with its mark.
  Utf16BE,  ///< UTF-16, big-endian, with its mark.
};

/// The encoding a file's bytes announce by their mark.
TextEncoding EncodingOfBytes(std::string_view bytes);

/// Decodes a file's bytes by its mark; invalid bytes become U+FFFD.
std::u16string DecodeText(std::string_view bytes, TextEncoding& detected);

/// The bytes of a text as a file in `encoding`, with the encoding's mark
/// (none for the ANSI code page): the inverse of DecodeText.
std::string EncodeText(std::u16string_view text, TextEncoding encoding);

/// Calls `visit` with each line of a decoded text, without its line end. A
/// last line without an end counts; an empty text has no lines.
/// The same rule holds for the bytes of a single-byte-compatible text.
template <class Char, class Visit>
void ForEachLine(std::basic_string_view<Char> text, Visit&& visit) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Char u = text[i];
    if (u != Char('\r') && u != Char('\n')) continue;
    visit(text.substr(start, i - start));
    if (u == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) visit(text.substr(start));
}
/// The same for UTF-16 text.
template <class Visit>
void ForEachLine(std::u16string_view text, Visit&& visit) {
  ForEachLine<char16_t>(text, std::forward<Visit>(visit));
}

/// The lines of a decoded text, as views into it.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

/// How a file without a byte-order mark is decoded: in the ANSI code page
/// (the exchange file, as the host writes it), or as UTF-8 when that is the
/// more plausible reading of the whole file (the settings file, which users
/// edit in Notepad). UTF-8 it is when the bytes are valid UTF-8 with a
/// sequence of three or more bytes (Japanese text in UTF-8 always has one);
/// or valid UTF-8 of two-byte sequences only that is no valid code page 932
/// (φ50); or, valid both ways, when every character beyond ASCII stands as
/// Latin text has it: an accented letter beside an ASCII letter (café), a
/// symbol beside a letter or digit (±0.5, 30°). Code page 932 text is valid
/// UTF-8 only by chance and only in pairs of half-width katakana (ﾃｽ is C3 BD,
/// "ý"), which read so only alone or beside digits: they stay code page 932.
enum class WithoutMark {
  Ansi,           ///< Always the ANSI code page.
  Utf8WhenValid,  ///< UTF-8 where the rule above finds it the more plausible.
};

/// Decodes a file's bytes by its mark, and a file without one by `rule`.
std::u16string DecodeText(std::string_view bytes, TextEncoding& detected, WithoutMark rule);

/// Why the file at `path` cannot be read, in English words, once a read of it
/// failed: "no file name", "no such file", "not a regular file", the
/// system's words (permission denied), or "not enough memory to hold it".
std::u16string WhyUnreadable(const std::u16string& path);

/// Reads and decodes a whole file, as its last save left it whole (a write in
/// place cut short is read from its journal). False when it is missing or
/// unreadable.
bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected,
                  WithoutMark rule = WithoutMark::Ansi);
/// The lines of a whole file read as ReadTextFile reads it (a file without a
/// mark in the ANSI code page), without their line ends. False, and no lines,
/// when it is missing or unreadable.
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines);

/// The bytes of lines as a file: every line followed by CR LF, in UTF-8 with a mark
/// (Utf8) or in the ANSI code page (Ansi; anything else is taken as Utf8).
std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding encoding);
