#include "platform/posix/Cp932Iconv.h"

#include <cerrno>
#include <cstring>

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

std::u16string Cp932Iconv::Decode(std::string_view bytes) {
  std::u16string out;
  // One unit per byte at most: a double-byte character gives one unit.
  out.resize(bytes.size());
  if (bytes.empty()) return out;
  if (toUtf16_ == kNoConverter) {
    // Without a converter keep the ASCII range and replace the rest.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = bytes[i];
      out[i] = c < 0x80 ? c : 0xFFFD;
    }
    return out;
  }
  iconv(toUtf16_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outBase = reinterpret_cast<char*>(out.data());
  char* outPtr = outBase;
  std::size_t outLeft = out.size() * 2;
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
  out.resize(static_cast<std::size_t>(outPtr - outBase) / 2);
  return out;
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
