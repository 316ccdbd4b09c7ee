#include "support/ExchangeSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/Encoding.h"

namespace {

struct Point {
  double x, y;
};

// What is drawn, in drawing units, before it is fitted to the picture.
struct Shape {
  enum class Kind { Path, Filled, Dot, Text, Cross };
  explicit Shape(Kind k) : kind(k) {}
  Kind kind;
  std::vector<Point> points;  // a path's or a fill's points; one for the others
  bool closed = false;
  std::uint32_t rgb = 0;  // 0xRRGGBB
  const char* dash = nullptr;
  double width = 1;  // pixels
  std::u16string text;
  double size = 0;   // a text's height in drawing units; a cross's in pixels
  double angle = 0;  // a text's direction, degrees anticlockwise
};

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// 0xRRGGBB of a value made as MakeRGB makes it (red in the low byte).
std::uint32_t FromMakeRGB(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

class Drawing {
 public:
  explicit Drawing(const TJGdata& jg) : jg_(jg) {
    auto given = [](const std::vector<std::int32_t>& states) {
      return std::any_of(states.begin(), states.end(), [](std::int32_t s) { return s != 0; });
    };
    groupStates_ = given(jg.LGrpStat);
    layerStates_ = given(jg.LayStat);
  }

  // Left out: a layer group or layer shown as state 0, where the file gives
  // states of that kind at all (a file with none shows everything).
  bool Hidden(const TJwwEntAttr& a) const {
    if (a.LGrp < 0 || a.LGrp > 15 || a.Lay < 0 || a.Lay > 15) return groupStates_ || layerStates_;
    const auto g = static_cast<std::size_t>(a.LGrp), l = static_cast<std::size_t>(a.Lay);
    if (groupStates_ && g < jg_.LGrpStat.size() && jg_.LGrpStat[g] == 0) return true;
    return layerStates_ && g * 16 + l < jg_.LayStat.size() && jg_.LayStat[g * 16 + l] == 0;
  }

  // The standard colours of the host, then the file's colour table.
  std::uint32_t Colour(std::int32_t col) const {
    const bool standard = (col >= 1 && col <= 9) || (col >= 101 && col <= 116);
    if (standard) return FromMakeRGB(TJGdata::ColRGB(col));
    if (col >= 1 && col <= jg_.RGB.Size()) return FromMakeRGB(jg_.RGB[col]);
    return 0;
  }

  static const char* Dash(std::int32_t ltp) {
    static const char* const kDashes[] = {nullptr,        nullptr,    "8 4",          "16 4",
                                          "4 4",          "16 4 4 4", "16 4 4 4 4 4", "8 4 2 4",
                                          "16 4 2 4 2 4", "2 4"};
    if (ltp >= 0 && ltp <= 9) return kDashes[ltp];
    return "6 3";
  }

  static double Width(std::int32_t wid) { return wid <= 0 ? 1 : std::clamp(wid / 50.0, 1.0, 20.0); }

  Shape Stroke(const TJwwEntAttr& a) const {
    Shape s(Shape::Kind::Path);
    s.rgb = Colour(a.Col);
    s.dash = Dash(a.Ltp);
    s.width = Width(a.Wid);
    return s;
  }

  void Line(const TJwwEntAttr& a, double x1, double y1, double x2, double y2) {
    if (!Finite({x1, y1, x2, y2})) return;
    Shape s = Stroke(a);
    s.points = {{x1, y1}, {x2, y2}};
    Add(std::move(s));
  }

  // Points of an ellipse arc: radius r, flatness he (minor over major),
  // tilt ka, from angle `start` through `sweep` degrees.
  static std::vector<Point> Arc(double cx, double cy, double r, double he, double ka, double start,
                                double sweep) {
    std::vector<Point> points;
    if (!Finite({cx, cy, r, he, ka, start, sweep}) || r <= 0) return points;
    sweep = std::clamp(sweep, -360.0, 360.0);
    const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(sweep) / 360 * 64)));
    const double k = ka * std::numbers::pi / 180, c = std::cos(k), s = std::sin(k);
    for (int i = 0; i <= n; ++i) {
      const double t = (start + sweep * i / n) * std::numbers::pi / 180;
      const double ex = r * std::cos(t), ey = r * (he == 0 ? 1 : he) * std::sin(t);
      points.push_back({cx + c * ex - s * ey, cy + s * ex + c * ey});
    }
    return points;
  }

  void Curve(const TJwwEntAttr& a, std::vector<Point> points, bool closed) {
    if (points.empty()) return;
    Shape s = Stroke(a);
    s.points = std::move(points);
    s.closed = closed;
    Add(std::move(s));
  }

  // A solid; one of two points is a band, drawn as a broad line.
  void Fill(const TJwwEntAttr& a, std::int32_t colour, std::vector<Point> points) {
    if (points.size() < 2) return;
    for (const Point& p : points)
      if (!Finite({p.x, p.y})) return;
    const bool band = points.size() == 2;
    Shape s(band ? Shape::Kind::Path : Shape::Kind::Filled);
    s.width = band ? std::max(3.0, Width(a.Wid)) : 1;
    s.rgb = a.Col == 10 ? FromMakeRGB(colour) : Colour(a.Col);
    s.points = std::move(points);
    s.closed = !band;
    Add(std::move(s));
  }

  void Text(const TJwwEntAttr& a, const TJwwEntText& t) {
    if (!Finite({t.x1, t.y1, t.x2, t.y2, t.mh})) return;
    Shape s(Shape::Kind::Text);
    s.rgb = Colour(a.Col);
    s.points = {{t.x1, t.y1}};
    s.text = t.st;
    s.size = t.mh > 0 ? t.mh : 2.5;
    s.angle = t.x2 == 0 && t.y2 == 0 ? 0 : std::atan2(t.y2, t.x2) * 180 / std::numbers::pi;
    Add(std::move(s));
  }

  void Marker(Shape::Kind kind, const TJwwEntAttr& a, double x, double y, double size,
              std::u16string name = {}) {
    if (!Finite({x, y, size})) return;
    Shape s(kind);
    s.rgb = Colour(a.Col);
    s.points = {{x, y}};
    s.size = size;
    s.text = std::move(name);
    Add(std::move(s));
  }

  void Add(Shape s) {
    for (const Point& p : s.points) Extend(p.x, p.y);
    if (s.kind == Shape::Kind::Text) {
      // The text's box, about: full-width characters a square, others half.
      double length = 0;
      for (char16_t u : s.text) length += u < 0x2000 || (u >= 0xFF61 && u <= 0xFF9F) ? 0.6 : 1;
      const double a = s.angle * std::numbers::pi / 180, c = std::cos(a), n = std::sin(a);
      const Point p = s.points.front();
      const double along = length * s.size, up = s.size;
      Extend(p.x + c * along, p.y + n * along);
      Extend(p.x - n * up, p.y + c * up);
      Extend(p.x + c * along - n * up, p.y + n * along + c * up);
    }
    shapes_.push_back(std::move(s));
  }

  void Extend(double x, double y) {
    if (!Finite({x, y})) return;
    minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
  }

  std::string Svg(const SvgOptions& o) const;

 private:
  const TJGdata& jg_;
  bool groupStates_ = false, layerStates_ = false;
  std::vector<Shape> shapes_;
  double minX_ = INFINITY, maxX_ = -INFINITY, minY_ = INFINITY, maxY_ = -INFINITY;
};

void AppendEscaped(std::string& out, std::u16string_view text) {
  for (const char c : platform::Utf16ToUtf8(text)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else if (static_cast<unsigned char>(c) >= 0x20)
      out += c;
  }
}

void AppendNumber(std::string& out, double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  out += buffer;
}

void AppendColour(std::string& out, std::uint32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", rgb & 0xFFFFFF);
  out += buffer;
}

std::string Drawing::Svg(const SvgOptions& o) const {
  const double width = std::max(o.width, 2 * o.margin + 1);
  const double inner = width - 2 * o.margin;
  const bool empty = shapes_.empty();
  const double spanX = empty ? 1 : std::max(maxX_ - minX_, 0.0);
  const double spanY = empty ? 1 : std::max(maxY_ - minY_, 0.0);
  // The width fills the picture, unless the drawing is more than four times
  // as tall as wide; a drawing of one point takes scale 1.
  double s = 1;
  if (spanX > 0) s = inner / spanX;
  if (spanY > 0) s = spanX > 0 ? std::min(s, 4 * inner / spanY) : inner / spanY;
  if (!std::isfinite(s) || s <= 0) s = 1;
  // An empty drawing is a blank strip of the margins' height.
  const double height = empty ? 2.0 * o.margin : std::ceil(2 * o.margin + std::max(1.0, spanY * s));
  const double left = empty ? 0 : minX_, top = empty ? 0 : maxY_;
  auto X = [&](double x) { return o.margin + (x - left) * s; };
  auto Y = [&](double y) { return o.margin + (top - y) * s; };

  std::string out;
  out.reserve(shapes_.size() * 96 + 256);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(out, width);
  out += "\" height=\"";
  AppendNumber(out, height);
  out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  for (const Shape& sh : shapes_) {
    const Point p = sh.points.front();
    switch (sh.kind) {
      case Shape::Kind::Path:
      case Shape::Kind::Filled: {
        out += "<path d=\"";
        for (std::size_t k = 0; k < sh.points.size(); ++k) {
          out += k == 0 ? 'M' : 'L';
          AppendNumber(out, X(sh.points[k].x));
          out += ' ';
          AppendNumber(out, Y(sh.points[k].y));
        }
        if (sh.closed) out += 'Z';
        if (sh.kind == Shape::Kind::Filled) {
          out += "\" fill=\"";
          AppendColour(out, sh.rgb);
          out += "\"/>\n";
          break;
        }
        out += "\" fill=\"none\" stroke=\"";
        AppendColour(out, sh.rgb);
        out += "\" stroke-width=\"";
        AppendNumber(out, sh.width);
        if (sh.dash) out += "\" stroke-dasharray=\"" + std::string(sh.dash);
        out += "\"/>\n";
        break;
      }
      case Shape::Kind::Dot:
      case Shape::Kind::Cross: {
        const double r = sh.kind == Shape::Kind::Dot ? 1.5 : sh.size;
        if (sh.kind == Shape::Kind::Dot || !sh.text.empty()) {
          out += "<circle cx=\"";
          AppendNumber(out, X(p.x));
          out += "\" cy=\"";
          AppendNumber(out, Y(p.y));
          out += "\" r=\"";
          AppendNumber(out, sh.kind == Shape::Kind::Dot ? r : 3);
          out += sh.kind == Shape::Kind::Dot ? "\" fill=\"" : "\" fill=\"none\" stroke=\"";
          AppendColour(out, sh.rgb);
          out += "\"/>\n";
        }
        if (sh.kind == Shape::Kind::Cross) {
          out += "<path d=\"M";
          AppendNumber(out, X(p.x) - r);
          out += ' ';
          AppendNumber(out, Y(p.y));
          out += "h";
          AppendNumber(out, 2 * r);
          out += "M";
          AppendNumber(out, X(p.x));
          out += ' ';
          AppendNumber(out, Y(p.y) - r);
          out += "v";
          AppendNumber(out, 2 * r);
          out += "\" stroke=\"";
          AppendColour(out, sh.rgb);
          out += "\"/>\n";
        }
        if (!sh.text.empty()) {
          out += "<text x=\"";
          AppendNumber(out, X(p.x) + 5);
          out += "\" y=\"";
          AppendNumber(out, Y(p.y) + 14);
          out += "\" font-size=\"10\" font-family=\"Noto Sans CJK JP, sans-serif\" fill=\"";
          AppendColour(out, sh.rgb);
          out += "\">";
          AppendEscaped(out, sh.text);
          out += "</text>\n";
        }
        break;
      }
      case Shape::Kind::Text: {
        out += "<text x=\"";
        AppendNumber(out, X(p.x));
        out += "\" y=\"";
        AppendNumber(out, Y(p.y));
        out += "\" font-size=\"";
        AppendNumber(out, std::max(1.0, sh.size * s));
        out += "\" font-family=\"Noto Sans CJK JP, sans-serif\" fill=\"";
        AppendColour(out, sh.rgb);
        if (sh.angle != 0) {
          out += "\" transform=\"rotate(";
          AppendNumber(out, -sh.angle);
          out += ' ';
          AppendNumber(out, X(p.x));
          out += ' ';
          AppendNumber(out, Y(p.y));
          out += ')';
        }
        out += "\">";
        AppendEscaped(out, sh.text);
        out += "</text>\n";
        break;
      }
    }
  }
  out += "</svg>\n";
  return out;
}

// A circular solid: a sector of an ellipse (the whole ellipse for a full
// turn), or a ring between two radii.
std::vector<Point> Sector(double cx, double cy, double r, double he, double ka, double sa,
                          double da) {
  std::vector<Point> points = Drawing::Arc(cx, cy, r, he, ka, sa, da == 0 ? 360 : da);
  if (!points.empty() && std::fabs(da) < 360 && da != 0) points.push_back({cx, cy});
  return points;
}

std::vector<Point> Ring(double cx, double cy, double r, double he, double ka, double sa, double da,
                        double ri) {
  const double sweep = da == 0 ? 360 : da;
  std::vector<Point> outer = Drawing::Arc(cx, cy, r, he, ka, sa, sweep);
  std::vector<Point> inner = Drawing::Arc(cx, cy, ri, he, ka, sa + sweep, -sweep);
  outer.insert(outer.end(), inner.begin(), inner.end());
  return outer;
}

}  // namespace

std::string ExchangeToSvg(const TJGdata& jg, const SvgOptions& options) {
  Drawing d(jg);
  const auto n = static_cast<std::size_t>(std::max(jg.EntN, 0));
  for (std::size_t k = 0; k < n && k < jg.EntNo.size(); ++k) {
    const TJwwEntNo at = jg.EntNo[k];
    const auto i = static_cast<std::size_t>(at.no);
    switch (at.yn) {
      case kKindLine: {
        const auto& e = jg.EntLine[i];
        if (!d.Hidden(e.att)) d.Line(e.att, e.x1, e.y1, e.x2, e.y2);
        break;
      }
      case kKindCircle: {
        const auto& e = jg.EntCirc[i];
        if (!d.Hidden(e.att)) d.Curve(e.att, Drawing::Arc(e.cx, e.cy, e.cr, 1, 0, 0, 360), true);
        break;
      }
      case kKindArc: {
        const auto& e = jg.EntArc[i];
        if (d.Hidden(e.att)) break;
        double sweep = e.ea - e.sa;
        if (sweep <= 0) sweep += 360;
        d.Curve(e.att, Drawing::Arc(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, sweep), false);
        break;
      }
      case kKindText: {
        const auto& e = jg.EntText[i];
        if (!d.Hidden(e.att)) d.Text(e.att, e);
        break;
      }
      case kKindPoint: {
        const auto& e = jg.EntPnt[i];
        if (!d.Hidden(e.att)) d.Marker(Shape::Kind::Dot, e.att, e.px, e.py, 0);
        break;
      }
      case kKindMark: {
        const auto& e = jg.EntMark[i];
        if (!d.Hidden(e.att))
          d.Marker(Shape::Kind::Cross, e.att, e.px, e.py, std::clamp(4 * e.bai, 2.0, 40.0));
        break;
      }
      case kKindDim: {
        const auto& e = jg.EntDim[i];
        if (d.Hidden(e.att)) break;
        d.Line(e.lin.att, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
        d.Text(e.txt.att, e.txt);
        break;
      }
      case kKindBlock: {
        const auto& e = jg.EntBlk[i];
        if (!d.Hidden(e.att)) d.Marker(Shape::Kind::Cross, e.att, e.px, e.py, 5, e.nam);
        break;
      }
      case kKindSolid2: {
        const auto& e = jg.EntSld2[i];
        if (!d.Hidden(e.att)) d.Fill(e.att, e.Color, {{e.x1, e.y1}, {e.x2, e.y2}});
        break;
      }
      case kKindSolid3: {
        const auto& e = jg.EntSld3[i];
        if (!d.Hidden(e.att)) d.Fill(e.att, e.Color, {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
        break;
      }
      case kKindSolid4: {
        const auto& e = jg.EntSld4[i];
        if (!d.Hidden(e.att))
          d.Fill(e.att, e.Color, {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
        break;
      }
      case kKindSolidC:
      case kKindSolidE: {
        const auto& e = at.yn == kKindSolidC ? jg.EntSldC[i] : jg.EntSldE[i];
        if (!d.Hidden(e.att))
          d.Fill(e.att, e.Color, Sector(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da));
        break;
      }
      case kKindSolidO:
      case kKindSolidG: {
        const auto& e = at.yn == kKindSolidO ? jg.EntSldO[i] : jg.EntSldG[i];
        if (!d.Hidden(e.att))
          d.Fill(e.att, e.Color, Ring(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri));
        break;
      }
      default:
        break;
    }
  }
  return d.Svg(options);
}
