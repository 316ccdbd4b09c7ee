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
  // Runs of characters the code page knows are decoded from a table that
  // the converter filled once; any other run goes through the converter.
  std::u16string Decode(std::string_view bytes);
  // The same with every run through the converter: what Decode gives.
  std::u16string DecodeThroughConverter(std::string_view bytes);
  // Each unit the code page lacks, lone surrogates included, becomes "?".
  std::string Encode(std::u16string_view text);

 private:
  // Decodes a run of bytes through iconv into `out`; returns the end.
  static char16_t* DecodeRun(std::string_view bytes, char16_t* out);
  // The bytes with their runs of bytes from 0x80 decoded by `decodeOther`.
  template <class DecodeOther>
  static std::u16string DecodeRuns(std::string_view bytes, DecodeOther decodeOther);
};

}  // namespace platform
