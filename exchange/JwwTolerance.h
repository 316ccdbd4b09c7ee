// The tolerance of the writer and the appender (the reader has its own, for
// solid corners only): points closer than 1e-10 in both coordinates
// coincide; a radius or flatness ratio up to 1e-10 counts as zero.
#pragma once

#include <cmath>

namespace jww {

inline constexpr double kTolerance = 1e-10;

inline bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x2 - x1) < kTolerance && std::fabs(y2 - y1) < kTolerance;
}
inline bool Zero(double v) {
  return std::fabs(v) <= kTolerance;
}

// A ring ("so", "sg"): both radii above zero, the inner one clearly inside.
inline bool DegenerateRing(double r, double h, double ri) {
  return r <= kTolerance || ri <= kTolerance || ri >= r - kTolerance || Zero(h);
}

}  // namespace jww
