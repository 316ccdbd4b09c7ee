// Code page 932 (Shift_JIS with the Windows extensions) through glibc's iconv.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Safe to call from several threads at once: a converter keeps state
// between calls, so each thread has converters of its own.
class Cp932Iconv {
 public:
  // Invalid or truncated sequences become U+FFFD, one per byte skipped.
  std::u16string Decode(std::string_view bytes);
  // Each unit the code page lacks, lone surrogates included, becomes "?".
  std::string Encode(std::u16string_view text);

 private:
  // Decodes a run of bytes through iconv into `out`; returns the end.
  static char16_t* DecodeRun(std::string_view bytes, char16_t* out);
};

}  // namespace platform
