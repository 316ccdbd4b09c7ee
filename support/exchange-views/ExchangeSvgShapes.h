// What the picture draws, in drawing units, before it is fitted to the
// picture: the model's entities turned into strokes, fills, dots, crosses,
// texts and block marks, each with its screen colour and its extent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace svg {

struct Point {
  double x, y;
};

// An extent: the smallest box around what is drawn.
struct Extent {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool empty = true;
  void Add(double x, double y);
};

// One step of a path. An arc goes from the current point to `to` along an
// ellipse of radii rx and ry (drawing units) whose first axis is tilted by
// `tilt` degrees anticlockwise; never more than half of the ellipse.
struct PathStep {
  enum class Kind { Move, Line, Arc, Close };
  Kind kind;
  Point to{0, 0};
  double rx = 0, ry = 0, tilt = 0;
  bool anticlockwise = true;
};

struct Shape {
  enum class Kind { Stroke, Fill, Dot, Cross, Text, Block };
  Kind kind = Kind::Stroke;
  std::uint32_t rgb = 0;  // 0xRRGGBB as the ground shows it
  // Stroke: the width in pixels and the line type's dash pattern (an index
  // into the patterns, 0 for a solid line).
  double width = 1;
  int dash = 0;
  std::vector<PathStep> path;  // Stroke and Fill
  Point at{0, 0};              // the others: the place
  // Cross: the arm in pixels. Text: the character height, width and
  // spacing in drawing units and the direction in degrees anticlockwise.
  double size = 0, charWidth = 0, spacing = 0, angle = 0;
  double length = 0;    // Text: its length along its direction, as laid out
  std::u16string text;  // Text: the text; Block: the block's name
  std::u16string font;  // Text: the font's name as the file gives it
  // Stroke, Fill and Text: the extent of what it draws, in drawing units.
  Extent box;
};

}  // namespace svg
