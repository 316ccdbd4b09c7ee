// The parallel reader: a part of TJGdata that sees its insides, through the
// class's door for its own parts (not installed).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/TextFile.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwGaibu.h"

namespace jww {
struct ParallelRead {};
struct ParsedPiece;  // what a thread made of a piece of the file
}  // namespace jww

template <>
struct TJGdata::Inside<jww::ParallelRead> {
  // The file `fn` on `threads` threads; false when it cannot be read.
  static bool ReadFile(TJGdata& g, const std::u16string& fn, TextEncoding& detected, int threads);
  // `read` fills up to `room` bytes and says how many (0 at the end, -1 on
  // an error); `size` is what it should give in all (-1 when not known).
  static bool Read(TJGdata& g, const std::function<long long(char*, std::size_t)>& read,
                   long long size, TextEncoding& detected, int threads);
  // What a thread made of a piece, applied in file order.
  static void ApplyParsed(TJGdata& g, const jww::ParsedPiece& piece, const char* window,
                          jww::FieldsOf<char>& ascii, jww::Fields& wide);
};
