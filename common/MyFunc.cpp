/*
 * Text is handled here one UTF-16 unit at a time, with out-of-range positions clamped or answered
 * by an empty result, so callers need no bounds checks of their own. The width cut rests on the
 * half-width test, and both space functions share one definition of a space. Upper-casing and the
 * file calls go to the current platform's services, and empty input is answered before those are
 * reached.
 */
#include "common/MyFunc.h"

#include <cmath>
#include <limits>

#include "platform/Services.h"

double PointDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

std::int32_t MakeRGB(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // Full integers wrap as 32-bit values do, instead of overflowing.
  const std::int64_t sum =
      std::int64_t{red} + std::int64_t{green} * 256 + std::int64_t{blue} * 65536;
  // Going through unsigned keeps the low 32 bits: blue 32768 alone gives 2147483648, which comes
  // back as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

int TextLength(std::u16string_view text) {
  return static_cast<int>(text.size());
}

std::u16string CharAt(std::u16string_view text, int index) {
  if (index < 0 || index >= TextLength(text)) return {};
  return std::u16string(1, text[index]);
}

std::u16string UpperText(std::u16string_view text) {
  if (text.empty()) return {};
  return platform::Current().locale->Upper(text);
}

int FindText(std::u16string_view needle, std::u16string_view haystack) {
  // A search for an empty needle would succeed at 0, so it is turned away first.
  if (needle.empty() || haystack.empty()) return -1;
  const auto at = haystack.find(needle);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

std::u16string TextFrom(std::u16string_view text, int start) {
  if (start < 0) start = 0;
  if (start >= TextLength(text)) return {};
  return std::u16string(text.substr(start));
}

std::u16string TextMid(std::u16string_view text, int start, int count) {
  if (start < 0) start = 0;
  // A negative count must stop here: as an unsigned length it would be huge and take the whole
  // rest.
  if (start >= TextLength(text) || count < 1) return {};
  return std::u16string(text.substr(start, count));
}

bool IsHalfWidth(char16_t unit) {
  return (unit >= 0x0020 && unit <= 0x007E) || (unit >= 0xFF61 && unit <= 0xFF9F);
}

bool IsHalfWidth(std::u16string_view oneUnit) {
  return !oneUnit.empty() && IsHalfWidth(oneUnit[0]);
}

// With "aあb" and width 2, "a" fills one column and "あ" would make three, so the piece is "a" and
// next is 1. When even the first unit is too wide, the piece is empty and next equals start; a
// loop over pieces must handle that.
WidthCut CutByWidth(std::u16string_view text, int start, int maxWidth) {
  if (start < 0) start = 0;
  const int n = TextLength(text);
  int next = start < n ? start : n;
  int width = 0;
  while (next < n) {
    const int w = IsHalfWidth(text[next]) ? 1 : 2;
    if (width + w > maxWidth) break;
    width += w;
    ++next;
  }
  const int from = start < n ? start : n;
  // A start past the end comes back unchanged as next, not pulled back to the length.
  return {std::u16string(text.substr(from, next - from)), start < n ? next : start};
}

namespace {

bool IsSpace(char16_t u) {
  return u == 0x3000 || u <= 0x0020;
}

}  // namespace

std::u16string RemoveSpaces(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t u : text)
    if (!IsSpace(u)) out.push_back(u);
  return out;
}

bool OnlySpaces(std::u16string_view text) {
  for (char16_t u : text)
    if (!IsSpace(u)) return false;
  return true;
}

int SurrogateKind(std::u16string_view text) {
  if (text.empty()) return 0;
  const char16_t u = text[0];
  if (u >= 0xD800 && u <= 0xDBFF) return 1;
  if (u >= 0xDC00 && u <= 0xDFFF) return 2;
  return 0;
}

bool SafeFileExists(const std::u16string& fileName) {
  return !fileName.empty() && platform::Current().files->Exists(fileName);
}

bool SafeDeleteFile(const std::u16string& fileName) {
  return !fileName.empty() && platform::Current().files->Remove(fileName);
}
