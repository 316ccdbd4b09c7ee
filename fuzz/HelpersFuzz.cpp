// Fuzz target: any text through the helpers. Nothing may crash; the text of
// a number read back gives the same text; a cut never runs past the text.
// The fast paths give what the general ones give: a number read eight digits
// at a time from bytes, and a short decimal written from its digits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/AsciiNumbers.h"
#include "common/DecimalScan.h"
#include "common/MyFunc.h"

// A failed property names itself before the abort.
#define Check(ok)                                         \
  do {                                                    \
    if (!(ok)) {                                          \
      std::fprintf(stderr, "property failed: %s\n", #ok); \
      std::abort();                                       \
    }                                                     \
  } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int start = static_cast<std::int8_t>(data[0]);
  const int budget = static_cast<std::int8_t>(data[1]);
  std::u16string text;
  for (std::size_t k = 2; k + 1 < size; k += 2)
    text += static_cast<char16_t>(data[k] | (data[k + 1] << 8));

  (void)ToInt(text);
  const double value = ToFloat(text);
  Check(std::isfinite(value));
  const std::u16string shown = FloatToText(value);
  Check(FloatToText(ToFloat(shown)) == shown);

  // The bytes as a field of an ASCII line, with room to read ahead.
  std::string field(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t length = field.size();
  field.append(kDecimalReadAhead, '\0');
  const double fast = ToFloatReadAhead(field.data(), field.data() + length);
  const double general = ToFloat(std::string_view(field.data(), length));
  Check(std::memcmp(&fast, &general, sizeof fast) == 0);
  // Any value, of these bytes or as read from the text, written the short
  // way and the general way.
  for (double v : {value, general}) {
    char shortWay[kNumberTextMax], generalWay[kNumberTextMax];
    const int n = FormatFloatText(v, shortWay);
    Check(n == FormatFloatGeneral(v, generalWay) && std::memcmp(shortWay, generalWay, n) == 0);
  }
  if (size >= 10) {
    double bits;
    std::memcpy(&bits, data + 2, sizeof bits);
    char shortWay[kNumberTextMax], generalWay[kNumberTextMax];
    const int n = FormatFloatText(bits, shortWay);
    Check(n == FormatFloatGeneral(bits, generalWay) && std::memcmp(shortWay, generalWay, n) == 0);
  }

  Check(UpperText(text).size() == text.size());
  const WidthCut cut = CutByWidth(text, start, budget);
  Check(cut.piece.size() <= text.size());
  // A start past the end takes nothing and keeps its place.
  Check(cut.next >= std::max(start, 0));
  Check(cut.next <= std::max(start, static_cast<int>(text.size())));
  Check(cut.next > std::max(start, 0) || cut.piece.empty());
  return 0;
}
