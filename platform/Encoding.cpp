#include "platform/Encoding.h"

#include <algorithm>
#include <cstdint>

#include "platform/AsciiRun.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte announces, 0 when it cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence at p[i] (not ASCII). Returns its length with the code
// point in `cp`, or the negated number of bytes that a broken sequence takes
// (one U+FFFD for them; reading resumes at the byte that broke it). The
// second byte's range rules out overlong forms, surrogates and values past
// U+10FFFF.
int DecodeSequence(const unsigned char* p, std::size_t n, std::size_t i, char32_t& cp) {
  const unsigned char lead = p[i];
  const int len = SequenceLength(lead);
  if (len == 0) return -1;
  cp = lead & (0x7F >> len);
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead == 0xE0) lo = 0xA0;
  if (lead == 0xED) hi = 0x9F;
  if (lead == 0xF0) lo = 0x90;
  if (lead == 0xF4) hi = 0x8F;
  for (int taken = 1; taken < len; ++taken) {
    if (i + taken >= n) return -taken;
    const unsigned char c = p[i + taken];
    if (c < lo || c > hi) return -taken;
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (c & 0x3F);
  }
  return len;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.resize(Utf8ToUtf16Into(bytes, out));
  return out;
}

std::size_t Utf8ToUtf16Into(std::string_view bytes, std::u16string& room) {
  // Never more units than bytes: decode through a pointer.
  if (room.size() < bytes.size()) room.resize(bytes.size());
  char16_t* const start = room.data();
  char16_t* o = start;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    WidenAsciiRun(p, n, i, o);
    if (i >= n) break;
    // Most text beyond ASCII here is Japanese: three bytes whose lead needs
    // no narrower range for its second byte.
    if (i + 2 < n && p[i] >= 0xE1 && p[i] <= 0xEF && p[i] != 0xED && (p[i + 1] & 0xC0) == 0x80 &&
        (p[i + 2] & 0xC0) == 0x80) {
      *o++ = static_cast<char16_t>(((p[i] & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                   (p[i + 2] & 0x3F));
      i += 3;
      continue;
    }
    char32_t cp = 0;
    const int len = DecodeSequence(p, n, i, cp);
    if (len < 0) {
      *o++ = kReplacement;
      i += static_cast<std::size_t>(-len);
      continue;
    }
    if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    i += static_cast<std::size_t>(len);
  }
  return static_cast<std::size_t>(o - start);
}

Utf8Shape ShapeOfUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  Utf8Shape shape = Utf8Shape::Ascii;
  for (std::size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const int len = DecodeSequence(p, n, i, cp);
    if (len < 0) return Utf8Shape::Invalid;
    shape = len >= 3 ? Utf8Shape::Utf8 : std::max(shape, Utf8Shape::TwoByteOnly);
    i += static_cast<std::size_t>(len);
  }
  return shape;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  const std::size_t n = text.size();
  // Runs of ASCII, the common case, are copied through a pointer.
  std::size_t ascii = 0;
  while (ascii < n && text[ascii] < 0x80) ++ascii;
  const std::size_t at = out.size();
  out.resize(at + ascii);
  char* o = out.data() + at;
  for (std::size_t k = 0; k < ascii; ++k) o[k] = static_cast<char>(text[k]);
  for (std::size_t i = ascii; i < n; ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    char bytes[4];
    out.append(bytes, PutUtf8(cp, bytes));
  }
}

std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.resize(bytes.size() / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t k = 0; k < out.size(); ++k) {
    const unsigned a = p[2 * k], b = p[2 * k + 1];
    out[k] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  if (bytes.size() % 2) out.push_back(kReplacement);
  return out;
}

}  // namespace platform
