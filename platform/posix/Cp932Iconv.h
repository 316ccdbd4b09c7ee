// Code page 932 (Shift_JIS with the Windows extensions) through glibc's iconv.
#pragma once

#include <iconv.h>

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// Safe to call from several threads at once: a converter keeps state
// between calls, so each is used by one thread at a time.
class Cp932Iconv {
 public:
  Cp932Iconv();
  ~Cp932Iconv();
  Cp932Iconv(const Cp932Iconv&) = delete;
  Cp932Iconv& operator=(const Cp932Iconv&) = delete;

  // Invalid or truncated sequences become U+FFFD, one per byte skipped.
  std::u16string Decode(std::string_view bytes);
  // Each unit the code page lacks, lone surrogates included, becomes "?".
  std::string Encode(std::u16string_view text);

 private:
  // Decodes a run of bytes through iconv into `out`; returns the end.
  char16_t* DecodeRun(std::string_view bytes, char16_t* out);
  iconv_t toUtf16_;
  iconv_t fromUtf16_;
  std::mutex toUtf16Use_, fromUtf16Use_;
};

}  // namespace platform
