// Value clamps, code sets, tables and the four-corner reduction that the
// writer, the appender and the reader share (their geometric tolerances are
// in JwwTolerance.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "exchange/JwwTolerance.h"

namespace jww {

// A line width: 0 outside 0..30000.
inline std::int32_t ClampWidth(std::int32_t width) {
  return width < 0 || width > 30000 ? 0 : width;
}

// A text's size number ("cc"): 0 outside 0..8.
inline std::int32_t ClampTextSize(std::int32_t mbs) {
  return mbs < 0 || mbs > 8 ? 0 : mbs;
}

// A solid's colour as 0xBBGGRR: 0 outside 0..0xFFFFFF.
inline std::int32_t ClampSolidColour(std::int32_t colour) {
  return colour < 0 || colour > 0xFFFFFF ? 0 : colour;
}

// A solid's colour from its channels, each 0 outside 0..255.
inline std::int32_t SolidColourOfChannels(std::int32_t r, std::int32_t g, std::int32_t b) {
  auto channel = [](std::int32_t v) { return v < 0 || v > 255 ? 0 : v; };
  return channel(r) + channel(g) * 256 + channel(b) * 65536;
}

// The font a text gets: the current font when none is given or "<>".
inline std::u16string_view FontOrCurrent(std::u16string_view font, std::u16string_view current) {
  return font.empty() || font == u"<>" ? current : font;
}

// A mark's scale (0 means 1) and code (-3 outside -7..11).
inline double MarkScale(double scale) {
  return Zero(scale) ? 1 : scale;
}
inline std::int32_t MarkCode(std::int32_t code) {
  return code < -7 || code > 11 ? -3 : code;
}

// The codes a circular solid may carry: "sc" takes 0, 5, 100 and -1; "se"
// takes 0 and 100.
inline bool IsSolidCCode(std::int32_t code) {
  return code == 0 || code == 5 || code == 100 || code == -1;
}
inline bool IsSolidDCode(std::int32_t code) {
  return code == 0 || code == 100;
}

// The ten text command words, by word number.
inline constexpr std::array<std::string_view, 10> kTextWords = {"ch", "cv", "cs", "cr", "co",
                                                                "cp", "ct", "ck", "cz", "c2"};
// A text's word number as written and appended: 1 to 9 stay, anything else
// is 0 (the word "ch").
inline std::int32_t TextWordNumber(std::int32_t no) {
  return no >= 1 && no <= 9 ? no : 0;
}

// A four-point solid whose corners (x[k], y[k]) coincide: nothing when it
// has no area left, three(a, b, c) with the corners that stay when it is a
// three-point one, four() when it stands as given.
template <class Three, class Four>
void ReduceSolid4(const double (&x)[4], const double (&y)[4], Three three, Four four) {
  auto same = [&](int p, int q) { return Coincide(x[p], y[p], x[q], y[q]); };
  if (same(0, 1)) return three(0, 2, 3);
  if (same(0, 2)) return;
  if (same(0, 3)) return three(0, 1, 2);
  if (same(1, 2)) return three(0, 1, 3);
  if (same(1, 3)) return;
  if (same(2, 3)) return three(0, 1, 2);
  four();
}

}  // namespace jww
