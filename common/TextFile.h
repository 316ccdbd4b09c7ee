// Whole text files as lines, the way the tool's settings and exchange files
// are read and written: a byte-order mark selects UTF-8 or UTF-16 (either byte
// order), no mark means the ANSI code page; CR LF, LF and CR all end a line.
// Saving writes CR LF after every line and replaces the file atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Decodes a file's bytes by its mark; invalid bytes become U+FFFD.
std::u16string DecodeText(std::string_view bytes, TextEncoding& detected);

// The lines of a decoded text, as views into it. A last line without an end
// counts; an empty text has no lines.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Reads and decodes a whole file. False when it is missing or unreadable.
bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected);
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines);

// The bytes a save writes: every line followed by CR LF, in UTF-8 with a mark
// (Utf8) or in the ANSI code page (Ansi; anything else is taken as Utf8).
std::string EncodeLines(const std::vector<std::u16string>& lines, TextEncoding encoding);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`. On any failure the previous file stays as it was, the temporary
// file is removed, and the result is false.
bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes);

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding);
