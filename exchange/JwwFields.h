// The fields of one exchange-file line, split by the reader's state machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"

class TJGdata::Fields {
 public:
  static constexpr int kMaxFields = 400;

  // Splits a line: blanks and TABs separate fields until the first double
  // quote (dropped) or equals sign (kept) ends splitting; control characters
  // and half-width katakana are dropped. Fields past the 400th are dropped.
  void Split(std::u16string_view line);
  // The same, written over the line itself (the fields never take more
  // room than the line): no copy of a long line is made.
  void SplitInPlace(std::span<char16_t> line);

  int n = 0;  // the number of the last field reached, plus one
  std::u16string_view operator[](int k) const {
    if (k < 0 || k >= n) return {};
    return std::u16string_view(base_ + start_[k], start_[k + 1] - start_[k]);
  }
  double R(int k) const { return ToFloat((*this)[k]); }
  std::int32_t I(int k) const { return ToInt((*this)[k]); }

 private:
  // `out` may be the line's own storage: it never runs ahead of the reading.
  void SplitInto(std::u16string_view line, char16_t* out);
  std::u16string buffer_;
  const char16_t* base_ = nullptr;
  std::array<std::size_t, kMaxFields + 1> start_{};
};
