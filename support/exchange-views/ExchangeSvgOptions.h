// How a picture of a model is laid out: its size and its ground, and on how
// many threads its shapes are made.
#pragma once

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
