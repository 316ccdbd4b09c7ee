// A picture of what a model holds, as SVG: the drawing as the host shows it
// in outline, fitted to the picture's width with y up.
#pragma once

#include <string>

#include "exchange/JwwGaibu.h"

struct SvgOptions {
  int width = 1000;          // pixels; the height follows the drawing's proportions
  int margin = 10;           // pixels of ground around the drawing
  bool blackGround = false;  // the CAD screen's usual ground instead of white
};

// Lines, circles and arcs (with their flatness and tilt), points, marks,
// texts at their place, size and angle, dimensions (line and measure text),
// solids filled, block insertion points marked with the block's name. Colour
// numbers take the host's standard colours, others the file's colour table,
// colour 10 the solid colour; line types are dash patterns, widths stroke
// widths. Entities on a layer group or layer shown as state 0 are left out
// (where the file gives states of that kind at all). Non-finite coordinates are
// skipped. The drawing's extent (of what is drawn) maps onto the picture
// less its margin, keeping proportions; the picture is `width` wide.
std::string ExchangeToSvg(const TJGdata& jg, const SvgOptions& options = {});
