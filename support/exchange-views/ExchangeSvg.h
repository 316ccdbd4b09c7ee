// A picture of what a model holds, as SVG: the drawing as the host shows it
// in outline, fitted to the picture's width with y up.
#pragma once

#include <string>

#include "exchange/JwwGaibu.h"
#include "support/exchange-views/ExchangeSvgOptions.h"

// Where a picture's time went, in seconds of the calling thread: the
// measuring pass; the writer (laying the shapes out, formatting them and
// closing the picture); the waits for shapes from the threads that make
// them.
struct SvgSteps {
  double measure = 0, write = 0, waitForShapes = 0;
};

// Lines, circles and arcs (with their flatness and tilt), points, marks,
// texts laid out at their place, angle, height, character width and spacing
// (too small to read: a line along them), dimensions (line and measure
// text), solids filled, block insertion points marked with the block's
// name. Colour numbers take the host's standard colours, colour 10 the
// colour value in force (as the solids show it), others the file's colour
// table, each moved off a ground it would vanish on; line types are dash
// patterns, widths stroke widths that grow with the width. Entities on a
// layer group or layer shown as state 0 are left out (where the file gives
// states of that kind at all). Shapes with non-finite coordinates are
// skipped. The drawing's extent (of what is drawn) maps onto the picture
// less its margin, keeping proportions, however wide it is; only finite
// numbers are written, in tenths of a pixel, and text only as XML allows.
std::string ExchangeToSvg(const TJGdata& jg, const SvgOptions& options = {},
                          SvgSteps* steps = nullptr);
