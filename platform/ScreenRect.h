// A rectangle in screen pixels, as windows and work areas are measured.
#pragma once

namespace platform {

// Right and bottom lie just outside.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace platform
