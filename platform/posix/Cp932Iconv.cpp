#include "platform/posix/Cp932Iconv.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/AsciiRun.h"

namespace platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// A converter of the calling thread, opened at its first use and closed
// when the thread ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != kNoConverter) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t handle() const { return handle_; }

 private:
  iconv_t handle_;
};

iconv_t ToUtf16() {
  thread_local const Converter converter("UTF-16LE", "CP932");
  return converter.handle();
}

iconv_t FromUtf16() {
  thread_local const Converter converter("CP932", "UTF-16LE");
  return converter.handle();
}

// A byte that starts a double-byte character of code page 932.
bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The unit the converter gives one byte on its own, or 0 when it gives
// anything else (an error, no unit, more than one).
char16_t UnitOf(unsigned char byte) {
  const iconv_t toUtf16 = ToUtf16();
  if (toUtf16 == kNoConverter) return 0;
  iconv(toUtf16, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(byte);
  char* inPtr = &in;
  std::size_t inLeft = 1;
  char16_t out[2] = {};
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  if (iconv(toUtf16, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0 || outLeft != sizeof out - sizeof out[0])
    return 0;
  return out[0];
}

// Each character of the code page as the converter decodes it, asked once:
// the code page has no state, so a character decodes alike wherever it
// stands, and a run made only of characters found here is decoded from the
// table. 0 marks what the converter does not decode to one unit (such a run
// goes through the converter).
class Cp932Table {
 public:
  static const Cp932Table& Get() {
    static const Cp932Table table;
    return table;
  }
  // The unit of the pair lead, trail.
  char16_t Pair(unsigned char lead, unsigned char trail) const {
    return pairs_[lead - 0x80][trail];
  }
  // The unit of a byte from 0x80 that leads nothing.
  char16_t Single(unsigned char byte) const { return singles_[byte - 0x80]; }

 private:
  Cp932Table() {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const auto lead = static_cast<unsigned char>(b);
      // A row the converter does not fill stays 0: its runs go through it.
      if (IsLeadByte(lead))
        FillRow(lead);
      else
        singles_[b - 0x80] = UnitOf(lead);
    }
  }
  // The pairs of a lead byte with each byte that may trail it, through the
  // converter at once: each pair must give one unit or one error (marked 0
  // and stepped over). The row is left as it was when the converter does
  // otherwise.
  void FillRow(unsigned char lead) {
    const iconv_t toUtf16 = ToUtf16();
    if (toUtf16 == kNoConverter) return;
    unsigned char trails[0x100];
    char in[0x200];
    std::size_t count = 0;
    for (unsigned t = 0x40; t <= 0xFC; ++t) {
      if (t == 0x7F) continue;
      trails[count] = static_cast<unsigned char>(t);
      in[2 * count] = static_cast<char>(lead);
      in[2 * count + 1] = static_cast<char>(t);
      ++count;
    }
    char16_t out[0x100] = {};
    iconv(toUtf16, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = in;
    std::size_t inLeft = 2 * count;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    for (;;) {
      const std::size_t done = iconv(toUtf16, &inPtr, &inLeft, &outPtr, &outLeft);
      const std::size_t taken = static_cast<std::size_t>(inPtr - in);
      if (taken % 2 != 0 || static_cast<std::size_t>(outPtr - reinterpret_cast<char*>(out)) !=
                                taken / 2 * sizeof out[0])
        return;
      if (done != static_cast<std::size_t>(-1)) break;
      if (errno != EILSEQ || inLeft < 2) return;
      inPtr += 2, inLeft -= 2;
      outPtr += sizeof out[0], outLeft -= sizeof out[0];  // the error's 0
    }
    if (inLeft != 0) return;
    for (std::size_t k = 0; k < count; ++k) pairs_[lead - 0x80][trails[k]] = out[k];
  }
  char16_t pairs_[0x80][0x100] = {};
  char16_t singles_[0x80] = {};
};

// Decodes a run of bytes from the table into `o`, false (and `o` as it
// was) when the run holds what the table does not know.
bool DecodeRunFromTable(std::string_view bytes, char16_t*& o) {
  const Cp932Table& table = Cp932Table::Get();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  char16_t* out = o;
  for (std::size_t i = 0; i < n;) {
    char16_t unit;
    if (IsLeadByte(p[i])) {
      if (i + 1 >= n) return false;
      unit = table.Pair(p[i], p[i + 1]);
      i += 2;
    } else {
      unit = table.Single(p[i]);
      ++i;
    }
    if (unit == 0) return false;
    *out++ = unit;
  }
  o = out;
  return true;
}

}  // namespace

std::u16string Cp932Iconv::Decode(std::string_view bytes) {
  return DecodeRuns(bytes, [](std::string_view run, char16_t* o) {
    if (!DecodeRunFromTable(run, o)) o = DecodeRun(run, o);
    return o;
  });
}

std::u16string Cp932Iconv::DecodeThroughConverter(std::string_view bytes) {
  return DecodeRuns(bytes, &DecodeRun);
}

template <class DecodeOther>
std::u16string Cp932Iconv::DecodeRuns(std::string_view bytes, DecodeOther decodeOther) {
  // One unit per byte at most: a double-byte character gives one unit.
  std::u16string out(bytes.size(), u'\0');
  if (bytes.empty()) return out;
  char16_t* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    WidenAsciiRun(p, n, i, o);
    if (i >= n) break;
    // A run of other characters (a trail byte may lie in the ASCII range).
    const std::size_t start = i;
    while (i < n && p[i] >= 0x80) i += IsLeadByte(p[i]) ? 2 : 1;
    if (i > n) i = n;
    o = decodeOther(bytes.substr(start, i - start), o);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

char16_t* Cp932Iconv::DecodeRun(std::string_view bytes, char16_t* o) {
  const iconv_t toUtf16 = ToUtf16();
  if (toUtf16 == kNoConverter) {
    for (std::size_t k = 0; k < bytes.size(); ++k) *o++ = 0xFFFD;
    return o;
  }
  iconv(toUtf16, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPtr = reinterpret_cast<char*>(o);
  std::size_t outLeft = bytes.size() * 2;
  while (inLeft > 0) {
    if (iconv(toUtf16, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // Skip the byte that cannot start a character and mark it.
    const char16_t replacement = 0xFFFD;
    std::memcpy(outPtr, &replacement, 2);
    outPtr += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  return reinterpret_cast<char16_t*>(outPtr);
}

std::string Cp932Iconv::Encode(std::u16string_view text) {
  std::string out;
  out.resize(text.size() * 2);
  if (text.empty()) return out;
  char* outPtr = out.data();
  const iconv_t fromUtf16 = FromUtf16();
  if (fromUtf16 == kNoConverter) {
    for (std::size_t i = 0; i < text.size(); ++i)
      *outPtr++ = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    out.resize(text.size());
    return out;
  }
  iconv(fromUtf16, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * 2;
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(fromUtf16, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // One "?" for each unit the code page lacks, as the Windows conversion
    // writes it: a character outside the BMP gives two.
    *outPtr++ = '?';
    --outLeft;
    in += 2;
    inLeft -= 2;
  }
  out.resize(static_cast<std::size_t>(outPtr - out.data()));
  return out;
}

}  // namespace platform
