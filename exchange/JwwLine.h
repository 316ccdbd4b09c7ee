// Builds one exchange-file line straight into the writer's buffer: a command
// word, then values each after one blank; reals in the general 15-digit
// form, integers in decimal. The line is ended, and counted in t_MemN, when
// the builder goes out of scope.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/AsciiNumbers.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwLinesWriter.h"

class JwwLine {
 public:
  JwwLine(TJGdata& jg, std::string_view word) : jg_(jg), out_{jg.t_Mem}, empty_(word.empty()) {
    out_.Begin(static_cast<std::size_t>(jg.t_MemN > 0 ? jg.t_MemN : 0));
    out_.AppendAscii(word);
  }
  ~JwwLine() {
    out_.End();
    jg_.t_MemN = static_cast<std::int32_t>(out_.Lines());
  }
  JwwLine(const JwwLine&) = delete;
  JwwLine& operator=(const JwwLine&) = delete;

  JwwLine& Num(double v) {
    char* p = Separated(kNumberTextMax);
    out_.Wrote(p + FormatFloatText(v, p));
    return *this;
  }
  JwwLine& Int(std::int64_t v) {
    char* p = Separated(kNumberTextMax);
    out_.Wrote(p + FormatIntText(v, p));
    return *this;
  }
  // The value joined to the word, without a blank (lc5).
  JwwLine& JoinedToWord(std::int64_t v) {
    char* p = out_.Room(kNumberTextMax);
    out_.Wrote(p + FormatIntText(v, p));
    empty_ = false;
    return *this;
  }
  // Upper-case hexadecimal without leading zeros, as a 32-bit value.
  JwwLine& Hex(std::int32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[8];
    int n = 0;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    do {
      buffer[n++] = kDigits[u & 15];
      u >>= 4;
    } while (u);
    char* p = out_.Room(8);
    while (n) *p++ = buffer[--n];
    out_.Wrote(p);
    empty_ = false;
    return *this;
  }
  // Text joined to what is there (h# and a comment).
  JwwLine& Text(std::u16string_view s) {
    out_.AppendText(s);
    empty_ = false;
    return *this;
  }
  // A blank, a double quote and the text, joined: the rest of the line.
  JwwLine& Quoted(std::u16string_view s) {
    out_.AppendAscii(" \"");
    return Text(s);
  }

 private:
  // Room for a value and the blank before it (none at the start of a line).
  char* Separated(std::size_t bytes) {
    char* p = out_.Room(bytes + 1);
    if (!empty_) *p++ = ' ';
    empty_ = false;
    return p;
  }
  TJGdata& jg_;
  JwwLinesWriter out_;
  bool empty_;
};
