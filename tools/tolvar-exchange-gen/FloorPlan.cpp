#include "tools/tolvar-exchange-gen/FloorPlan.h"

#include <cmath>
#include <numbers>

namespace {

// Attributes of the plan's kinds of line: colour number, line type, width.
struct Pen {
  int colour, type, width;
};
constexpr Pen kWall{2, 1, 36};        // black (white on a black ground), thick
constexpr Pen kFitting{3, 1, 4};      // green: doors, windows, fittings
constexpr Pen kGrid{5, 5, 0};         // magenta dash-dot column grid
constexpr Pen kFurniture{105, 2, 0};  // yellow dashed: loose furniture
constexpr Pen kDimension{6, 1, 0};    // blue dimensions

void Use(TJGdata& jg, const Pen& pen) {
  jg.S_Col(pen.colour, 0);
  jg.S_Ltp(pen.type, 0);
  jg.S_Wid(pen.width);
}

// A text kind of its own size: height h, character width w, spacing d.
void TextSize(TJGdata& jg, double w, double h, double d, int colour) {
  jg.S_Mjs(0, w, h, d, colour, 0);
}

// A wall between two points as its two faces, `t` apart, and its ends.
void Wall(TJGdata& jg, double x1, double y1, double x2, double y2, double t = 150) {
  const bool horizontal = y1 == y2;
  const double dx = horizontal ? 0 : t / 2, dy = horizontal ? t / 2 : 0;
  jg.S_Line(x1 - dx, y1 - dy, x2 - dx, y2 - dy);
  jg.S_Line(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
  jg.S_Line(x1 - dx, y1 - dy, x1 + dx, y1 + dy);
  jg.S_Line(x2 - dx, y2 - dy, x2 + dx, y2 + dy);
}

// A door of width w hinged at (x, y): its leaf and the quarter circle it
// sweeps, from angle `from` anticlockwise.
void Door(TJGdata& jg, double x, double y, double w, double from) {
  const double a = from * std::numbers::pi / 180;
  jg.S_Line(x, y, x + w * std::cos(a + std::numbers::pi / 2),
            y + w * std::sin(a + std::numbers::pi / 2));
  jg.S_Arc(x, y, w, from, from + 90, 1, 0);
}

// A window in a horizontal wall at height y, from x1 to x2: the frame and
// the glass between the wall's faces.
void Window(TJGdata& jg, double x1, double x2, double y) {
  jg.S_Line(x1, y - 75, x1, y + 75);
  jg.S_Line(x2, y - 75, x2, y + 75);
  jg.S_Line(x1, y - 20, x2, y - 20);
  jg.S_Line(x1, y + 20, x2, y + 20);
}

}  // namespace

void DrawFloorPlan(TJGdata& jg) {
  jg.MojiCode = true;
  jg.WidF = true;
  jg.S_LGrp(0);
  jg.S_Lay(1);
  jg.S_Font(u"ＭＳ ゴシック");

  // The column grid, 7 m by 5 m.
  Use(jg, kGrid);
  for (double x : {0.0, 4200.0, 7200.0}) jg.S_Line(x, -900, x, 5900);
  for (double y : {0.0, 5000.0}) jg.S_Line(-900, y, 8100, y);

  // Outer walls with the openings left for the doors and windows, and the
  // wall between the living room and the bedroom.
  Use(jg, kWall);
  Wall(jg, 0, 0, 800, 0);
  Wall(jg, 1700, 0, 2400, 0);
  Wall(jg, 3800, 0, 7200, 0);
  Wall(jg, 0, 5000, 900, 5000);
  Wall(jg, 3100, 5000, 4800, 5000);
  Wall(jg, 6400, 5000, 7200, 5000);
  Wall(jg, 0, 0, 0, 5000);
  Wall(jg, 7200, 0, 7200, 5000);
  Wall(jg, 4200, 0, 4200, 2600, 100);
  Wall(jg, 4200, 3500, 4200, 5000, 100);
  Wall(jg, 4200, 2000, 5400, 2000, 100);
  Wall(jg, 6200, 2000, 7200, 2000, 100);

  // Doors, windows and the bath.
  Use(jg, kFitting);
  Door(jg, 800, 0, 900, 0);
  Door(jg, 4200, 2600, 900, 0);
  Door(jg, 6200, 2000, 800, 90);
  Window(jg, 900, 3100, 5000);
  Window(jg, 4800, 6400, 5000);
  Window(jg, 2400, 3800, 0);
  jg.S_Line(5000, 300, 6800, 300);
  jg.S_Line(6800, 300, 6800, 1400);
  jg.S_Line(6800, 1400, 5000, 1400);
  jg.S_Line(5000, 1400, 5000, 300);
  jg.S_Arc(5900, 850, 400, 0, 360, 0.6, 0);

  // Loose furniture: a table with four chairs, a bed.
  Use(jg, kFurniture);
  jg.S_Circle(2000, 2800, 500);
  for (double x : {1300.0, 2700.0}) jg.S_Circle(x, 2800, 180);
  for (double y : {2100.0, 3500.0}) jg.S_Circle(2000, y, 180);
  jg.S_Line(5000, 2600, 7000, 2600);
  jg.S_Line(7000, 2600, 7000, 4000);
  jg.S_Line(7000, 4000, 5000, 4000);
  jg.S_Line(5000, 4000, 5000, 2600);

  // The columns: solids in colour 10, the colour value of concrete grey.
  jg.S_SColRGB(150, 140, 130);
  for (double x : {0.0, 4200.0, 7200.0})
    for (double y : {0.0, 5000.0})
      jg.S_Solid4(x - 150, y - 150, x + 150, y - 150, x + 150, y + 150, x - 150, y + 150);

  // Dimensions along the top and the left.
  Use(jg, kDimension);
  TextSize(jg, 180, 180, 0, 6);
  jg.S_Dim(0, 6300, 4200, 6300, 1900, 6380, 1, 0, u"4200");
  jg.S_Dim(4200, 6300, 7200, 6300, 5500, 6380, 1, 0, u"3000");
  jg.S_Dim(0, 6900, 7200, 6900, 3400, 6980, 1, 0, u"7200");
  jg.S_Dim(-1500, 0, -1500, 5000, -1580, 2200, 0, 1, u"5000");
  for (double x : {0.0, 4200.0, 7200.0}) jg.S_Line(x, 6100, x, 7000);
  jg.S_Line(-1700, 0, -1300, 0);
  jg.S_Line(-1700, 5000, -1300, 5000);

  // Room names, and the title in wide, spaced characters.
  TextSize(jg, 300, 300, 0, 2);
  jg.S_Text(0, 1200, 3900, 1, 0, u"居間・食堂 LDK");
  jg.S_Text(0, 5300, 4300, 1, 0, u"寝室");
  jg.S_Text(0, 5300, 1550, 1, 0, u"浴室");
  TextSize(jg, 450, 350, 120, 2);
  jg.S_Text(0, 0, -1900, 1, 0, u"平面図 1:100");
}
