#include "platform/posix/Cp932Iconv.h"

#include <cerrno>
#include <cstring>

#include "platform/AsciiRun.h"

namespace platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

Cp932Iconv::Cp932Iconv()
    : toUtf16_(iconv_open("UTF-16LE", "CP932")), fromUtf16_(iconv_open("CP932", "UTF-16LE")) {}

Cp932Iconv::~Cp932Iconv() {
  if (toUtf16_ != kNoConverter) iconv_close(toUtf16_);
  if (fromUtf16_ != kNoConverter) iconv_close(fromUtf16_);
}

namespace {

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
  if (toUtf16_ == kNoConverter) {
    for (std::size_t k = 0; k < bytes.size(); ++k) *o++ = 0xFFFD;
    return o;
  }
  const std::lock_guard<std::mutex> using_(toUtf16Use_);
  iconv(toUtf16_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPtr = reinterpret_cast<char*>(o);
  std::size_t outLeft = bytes.size() * 2;
  while (inLeft > 0) {
    if (iconv(toUtf16_, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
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
  if (fromUtf16_ == kNoConverter) {
    for (std::size_t i = 0; i < text.size(); ++i)
      *outPtr++ = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    out.resize(text.size());
    return out;
  }
  const std::lock_guard<std::mutex> using_(fromUtf16Use_);
  iconv(fromUtf16_, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * 2;
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(fromUtf16_, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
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
