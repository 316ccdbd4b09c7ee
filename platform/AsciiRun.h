// Runs of ASCII bytes, which most exchange and settings files are made of:
// in UTF-8 and in code page 932 each such byte is the character itself.
#pragma once

#include <cstddef>

namespace platform {

// Widens the ASCII bytes from p[i] on into `out` and moves both past them;
// stops at the first byte that is not ASCII or at n.
inline void WidenAsciiRun(const unsigned char* p, std::size_t n, std::size_t& i, char16_t*& out) {
  while (i < n && p[i] < 0x80) *out++ = p[i++];
}

}  // namespace platform
