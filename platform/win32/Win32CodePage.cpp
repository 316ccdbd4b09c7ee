#include "platform/win32/Win32CodePage.h"

#include <algorithm>

#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace platform::win32 {
namespace {

// The calls count in int: longer input goes in pieces of this size at most.
constexpr std::size_t kPiece = std::size_t{1} << 28;

// Where a piece of bytes may end: after a byte below 0x40, which is never
// the second byte of a double-byte character (code page 932's second bytes
// start at 0x40) nor part of a UTF-8 sequence.
std::size_t BytePieceEnd(std::string_view bytes) {
  if (bytes.size() <= kPiece) return bytes.size();
  for (std::size_t end = kPiece; end > kPiece - 4096; --end)
    if (static_cast<unsigned char>(bytes[end - 1]) < 0x40) return end;
  return kPiece;
}

// Where a piece of text may end: never between the two units of a pair.
std::size_t TextPieceEnd(std::u16string_view text) {
  if (text.size() <= kPiece) return text.size();
  const char16_t last = text[kPiece - 1];
  return last >= 0xD800 && last <= 0xDBFF ? kPiece - 1 : kPiece;
}

}  // namespace

std::u16string DecodeCodePage(unsigned codePage, std::string_view bytes) {
  std::u16string out;
  while (!bytes.empty()) {
    const std::size_t take = BytePieceEnd(bytes);
    const int in = static_cast<int>(take);
    const int need = MultiByteToWideChar(codePage, 0, bytes.data(), in, nullptr, 0);
    if (need > 0) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(need));
      const int got =
          MultiByteToWideChar(codePage, 0, bytes.data(), in, Wide(out.data() + at), need);
      out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    }
    bytes.remove_prefix(take);
  }
  return out;
}

std::string EncodeCodePage(unsigned codePage, std::u16string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t take = TextPieceEnd(text);
    const int in = static_cast<int>(take);
    const int need =
        WideCharToMultiByte(codePage, 0, Wide(text.data()), in, nullptr, 0, nullptr, nullptr);
    if (need > 0) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(need));
      const int got = WideCharToMultiByte(codePage, 0, Wide(text.data()), in, out.data() + at, need,
                                          nullptr, nullptr);
      out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    }
    text.remove_prefix(take);
  }
  return out;
}

}  // namespace platform::win32
