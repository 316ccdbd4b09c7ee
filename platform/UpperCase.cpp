#include "platform/UpperCase.h"

namespace platform {
namespace {

// Latin Extended-A pairs an upper-case letter with the lower-case one after
// it; which of the two sits on the even code differs by block.
char16_t UpperLatinExtendedA(char16_t u) {
  const bool evenUpper = (u >= 0x0100 && u <= 0x0137) || (u >= 0x014A && u <= 0x0177);
  const bool oddUpper = (u >= 0x0139 && u <= 0x0148) || (u >= 0x0179 && u <= 0x017E);
  if (evenUpper && (u & 1)) return u - 1;
  if (oddUpper && !(u & 1)) return u - 1;
  return u;
}

}  // namespace

char16_t UpperUnit(char16_t u) {
  if (u < 0x80) return (u >= u'a' && u <= u'z') ? u - 0x20 : u;
  if (u >= 0x00E0 && u <= 0x00FE && u != 0x00F7) return u - 0x20;
  if (u == 0x00FF) return 0x0178;
  if (u >= 0x0100 && u <= 0x017F) return UpperLatinExtendedA(u);
  if (u == 0x03C2) return 0x03A3;  // final sigma
  if (u >= 0x03B1 && u <= 0x03C9) return u - 0x20;
  if (u >= 0x0430 && u <= 0x044F) return u - 0x20;
  if (u >= 0x0450 && u <= 0x045F) return u - 0x50;
  if (u >= 0xFF41 && u <= 0xFF5A) return u - 0x20;  // full-width a to z
  return u;
}

std::u16string UpperUnits(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& u : out) u = UpperUnit(u);
  return out;
}

}  // namespace platform
