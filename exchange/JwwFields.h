// The fields of one exchange-file line, split by the reader's state machine:
// of UTF-16 text, or of a line of bytes read without decoding (a line of
// ASCII: the same characters, so the same fields; or of UTF-8 whose first
// field is ASCII).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/DecimalScan.h"
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"

namespace jww {

template <class Char>
class FieldsOf {
 public:
  using View = std::basic_string_view<Char>;
  static constexpr int kMaxFields = 400;

  // Splits a line: blanks and TABs separate fields until the first double
  // quote (dropped) or equals sign (kept) ends splitting; control characters
  // and half-width katakana are dropped. Fields past the 400th are dropped.
  void Split(View line);
  // The same, written over the line itself (the fields never take more
  // room than the line): no copy of a long line is made. A line of bytes
  // comes with kLineReadAhead readable bytes after it (a short line is read
  // whole, and R reads ahead).
  void SplitInPlace(std::span<Char> line);

  int n = 0;  // the number of the last field reached, plus one
  View operator[](int k) const {
    if (k < 0 || k >= n) return {};
    return View(start_[k], static_cast<std::size_t>(end_[k] - start_[k]));
  }
  double R(int k) const {
    if (numbers_ && k >= 0 && k < n) return numbers_[k];
    const View f = (*this)[k];
    if (f.empty()) return 0;
    if constexpr (sizeof(Char) == 1) {
      return ToFloatReadAhead(f.data(), f.data() + f.size());
    } else {
      // A short field of ASCII is read from its bytes, as a line of bytes is.
      constexpr std::size_t kShort = 24;
      if (f.size() <= kShort) {
        char bytes[kShort + kDecimalReadAhead] = {};
        char16_t any = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
          bytes[i] = static_cast<char>(f[i]);
          any |= f[i];
        }
        if (any < 0x80) return ToFloatReadAhead(bytes, bytes + f.size());
      }
      return ToFloat(f);
    }
  }
  std::int32_t I(int k) const { return ToInt((*this)[k]); }
  // Whether field 0 may hold an equals sign (and so "file="): only when
  // splitting ended while field 0 was being read.
  bool FirstMayHoldEquals() const { return firstUnsplit_; }
  // The fields of a line split elsewhere (the parallel reader's threads):
  // field k holds the `length[k]` units at `base + at[k]`, with the
  // read-ahead R needs after each, and R(k) is `numbers[k]`, read there too.
  void Adopt(const Char* base, const std::uint32_t* at, const std::uint32_t* length,
             const double* numbers, int count, bool firstUnsplit) {
    for (int k = 0; k < count; ++k) start_[k] = base + at[k], end_[k] = start_[k] + length[k];
    n = count;
    numbers_ = numbers;
    firstUnsplit_ = firstUnsplit;
  }

 private:
  // `out` may be the line's own storage: it never runs ahead of the reading.
  void SplitInto(View line, Char* out);
  bool SplitShortInPlace(std::span<Char> line);
  std::basic_string<Char> buffer_;
  const double* numbers_ = nullptr;  // R of every field, when adopted
  bool firstUnsplit_ = false;
  std::array<const Char*, kMaxFields> start_{};
  std::array<const Char*, kMaxFields> end_{};
};

// The fields of one line of UTF-16 text.
using Fields = FieldsOf<char16_t>;

// Whether a line of UTF-8 that is not ASCII splits on its bytes to the
// fields of its decoded text: when its first field is ASCII, ended by a
// blank, and it holds neither a control character nor a half-width
// katakana (both dropped as a line is split, and bytes on either side of a
// dropped control character could decode as one). Decoding never joins
// bytes across one of ASCII, so each field's bytes then decode, by
// ModelText, to the field of the decoded line.
bool Utf8LineSplitsAsBytes(std::string_view line);

// A field of such a line decoded.
std::u16string TextOfUtf8Field(std::string_view field);

}  // namespace jww

// A field's text as the model keeps it.
inline std::u16string ModelText(std::u16string_view field) {
  return std::u16string(field);
}
// A field of a line read as bytes: each byte of ASCII is its character; a
// field with bytes beyond ASCII is of a UTF-8 line split on its bytes
// (Utf8LineSplitsAsBytes) and is decoded.
inline std::u16string ModelText(std::string_view field) {
  for (const char c : field)
    if (static_cast<unsigned char>(c) >= 0x80) return jww::TextOfUtf8Field(field);
  return std::u16string(field.begin(), field.end());
}
