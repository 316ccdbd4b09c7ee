#include "support/exchange-views/ExchangeSvgStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace svg {
namespace {

// Relative luminance and contrast ratio as the usual accessibility rule
// defines them.
double Luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t v) {
    const double c = static_cast<double>(v & 0xFF) / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t Mix(std::uint32_t rgb, std::uint32_t towards, double t) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (rgb >> shift) & 0xFF, b = (towards >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

// Below this contrast a thin line is hard to find on the ground; a colour
// moved is moved until it has the second.
constexpr double kTooFaint = 2.5;
constexpr double kEnough = 4.5;

}  // namespace

std::uint32_t FromMakeRGB(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

std::uint32_t OnGround(std::uint32_t rgb, bool blackGround) {
  rgb &= 0xFFFFFF;
  const std::uint32_t ground = blackGround ? 0x000000 : 0xFFFFFF;
  const std::uint32_t opposite = ground ^ 0xFFFFFF;
  if (Contrast(rgb, ground) >= kTooFaint) return rgb;
  if (rgb == ground) return opposite;
  for (double t = 0.05; t < 1; t += 0.05) {
    const std::uint32_t moved = Mix(rgb, opposite, t);
    if (Contrast(moved, ground) >= kEnough) return moved;
  }
  return opposite;
}

double StrokeWidth(std::int32_t wid) {
  const double w = std::clamp(static_cast<double>(wid), 0.0, 30000.0);
  return std::min(12.0, 0.8 + 0.5 * std::sqrt(w));
}

int DashOf(std::int32_t ltp) {
  if (ltp >= 0 && ltp <= 1) return 0;
  if (ltp >= 2 && ltp <= 9) return ltp - 1;
  return 9;
}

std::string DashPattern(int dash, double width) {
  static const int kPatterns[][6] = {{0},           {8, 4},
                                     {16, 4},       {4, 4},
                                     {16, 4, 4, 4}, {16, 4, 4, 4, 4, 4},
                                     {8, 4, 2, 4},  {16, 4, 2, 4, 2, 4},
                                     {2, 4},        {6, 3}};
  if (dash <= 0 || dash > 9) return {};
  const double k = std::max(1.0, width / 2);
  std::string out;
  for (int v : kPatterns[dash]) {
    if (v == 0) break;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%g", out.empty() ? "" : " ",
                  std::round(v * k * 10) / 10);
    out += buffer;
  }
  return out;
}

}  // namespace svg
