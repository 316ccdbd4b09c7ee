// A picture of what a model holds, as SVG: the drawing as the host shows it
// in outline, fitted to the picture's width with y up.
#pragma once

#include <string>

#include "exchange/JwwGaibu.h"

// More threads than this gain nothing: the writer's one thread is then the
// bound.
constexpr int kMostThreads = 8;

struct SvgOptions {
  int width = 1000;          // pixels; the height follows the drawing's proportions
  int margin = 10;           // pixels of ground around the drawing
  bool blackGround = false;  // the CAD screen's usual ground instead of white
  // Threads that make the shapes: 0 for what the machine offers (at most
  // kMostThreads), 1 for none but the caller's. The picture is the same.
  int threads = 0;
};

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
