// Conversions between UTF-16 text and the byte encodings of files, paths and
// consoles. Invalid input never fails: it becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view bytes);
// Whether bytes are plain ASCII, valid UTF-8 with other characters, or no
// valid UTF-8 at all.
enum class Utf8Shape { Ascii, Utf8, Invalid };
Utf8Shape ShapeOfUtf8(std::string_view bytes);
// A lone surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, std::u16string_view text);
// Two bytes per unit; an odd last byte becomes U+FFFD.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian);

}  // namespace platform
