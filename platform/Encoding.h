// Conversions between UTF-16 text and the byte encodings of files, paths and
// consoles. Invalid input never fails: it becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view bytes);
// The same into reused room: returns how many units it wrote at the start of
// `room`, which grows to the bytes' length when shorter and never shrinks.
std::size_t Utf8ToUtf16Into(std::string_view bytes, std::u16string& room);
// Whether bytes are plain ASCII; valid UTF-8 whose other characters are all
// two-byte sequences (U+0080 to U+07FF, as code page 932 bytes may happen to
// be: half-width katakana ﾃｽ is C3 BD); valid UTF-8 with a sequence of three
// or more bytes (as Japanese text in UTF-8 always has); or no valid UTF-8.
enum class Utf8Shape { Ascii, TwoByteOnly, Utf8, Invalid };
Utf8Shape ShapeOfUtf8(std::string_view bytes);
// The code point `cp` (no surrogate) in UTF-8 at `o`; returns the end.
inline char* PutUtf8(char32_t cp, char* o) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
}
// A lone surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, std::u16string_view text);
// Two bytes per unit; an odd last byte becomes U+FFFD.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian);

}  // namespace platform
