// How a picture of a model is laid out: its size and its ground.
#pragma once

struct SvgOptions {
  int width = 1000;          // pixels; the height follows the drawing's proportions
  int margin = 10;           // pixels of ground around the drawing
  bool blackGround = false;  // the CAD screen's usual ground instead of white
};
