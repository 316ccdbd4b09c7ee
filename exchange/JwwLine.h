// Builds one exchange-file line: a command word, then values each after one
// blank; reals in the general 15-digit form, integers in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/MyFunc.h"

class JwwLine {
 public:
  explicit JwwLine(std::u16string_view word) : text_(word) { text_.reserve(64); }
  JwwLine& Num(double v) {
    if (!text_.empty()) text_ += u' ';
    AppendFloatText(text_, v);
    return *this;
  }
  JwwLine& Int(std::int64_t v) {
    if (!text_.empty()) text_ += u' ';
    return JoinedToWord(v);
  }
  // The value joined to the word, without a blank (lc5).
  JwwLine& JoinedToWord(std::int64_t v) {
    AppendIntText(text_, v);
    return *this;
  }
  // Upper-case hexadecimal without leading zeros, as a 32-bit value.
  JwwLine& Hex(std::int32_t v) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    char16_t buffer[8];
    int n = 0;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    do {
      buffer[n++] = kDigits[u & 15];
      u >>= 4;
    } while (u);
    while (n) text_ += buffer[--n];
    return *this;
  }
  // A blank, a double quote and the text, joined: the rest of the line.
  JwwLine& Quoted(std::u16string_view s) {
    text_ += u" \"";
    text_ += s;
    return *this;
  }
  std::u16string Take() { return std::move(text_); }

 private:
  std::u16string text_;
};
