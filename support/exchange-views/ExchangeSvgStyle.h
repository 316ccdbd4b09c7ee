// How the picture shows the host's attributes: colours that stay visible on
// the ground chosen, widths that can be told apart, line types as dashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace svg {

// 0xRRGGBB of a colour value made as MakeRGB makes it (red in the low byte).
std::uint32_t FromMakeRGB(std::int32_t v);

// The colour as it is drawn on a white or black ground: a colour of too
// little contrast with the ground (yellow or light grey on white, black or
// dark grey on black) is moved towards the opposite of the ground until it
// stands out; black on black, and white on white, becomes the opposite, as
// the host's black lines are white on its black screen.
std::uint32_t OnGround(std::uint32_t rgb, bool blackGround);

// OnGround for one ground, remembered: a drawing has few colours, each
// asked for by many entities, and the contrast costs powers.
class GroundColours {
 public:
  explicit GroundColours(bool blackGround) : black_(blackGround) {}
  std::uint32_t Of(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    Slot& slot = slots_[(rgb ^ (rgb >> 9) ^ (rgb >> 17)) % kSlots];
    if (!slot.known || slot.rgb != rgb) slot = {rgb, OnGround(rgb, black_), true};
    return slot.shown;
  }

 private:
  struct Slot {
    std::uint32_t rgb = 0, shown = 0;
    bool known = false;
  };
  static constexpr std::size_t kSlots = 256;
  bool black_;
  Slot slots_[kSlots];
};

// The stroke width in pixels of a line width number (0 to 30000): every
// width of its own size, thin ones apart from thick ones.
double StrokeWidth(std::int32_t wid);

// The dash pattern of a line type: 0 for a solid line, else an index for
// DashPattern.
int DashOf(std::int32_t ltp);
// The pattern in pixels for a stroke `width` pixels wide: longer for broad
// lines, so that their dashes stay apart. Empty for 0.
std::string DashPattern(int dash, double width);

}  // namespace svg
