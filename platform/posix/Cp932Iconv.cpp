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

}  // namespace

std::u16string Cp932Iconv::Decode(std::string_view bytes) {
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
    // A run of other characters (a trail byte may lie in the ASCII range)
    // goes through the converter.
    const std::size_t start = i;
    while (i < n && p[i] >= 0x80) i += IsLeadByte(p[i]) ? 2 : 1;
    if (i > n) i = n;
    o = DecodeRun(bytes.substr(start, i - start), o);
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
