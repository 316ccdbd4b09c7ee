#include "support/exchange-views/ExchangeSvg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

#include "support/exchange-views/ExchangeSvgShapes.h"
#include "support/exchange-views/ExchangeSvgStyle.h"
#include "support/exchange-views/ExchangeSvgWriter.h"
#include "support/exchange-views/InOrderWorkers.h"

namespace svg {

void Extent::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (empty) {
    minX = maxX = x, minY = maxY = y, empty = false;
    return;
  }
  minX = std::min(minX, x), maxX = std::max(maxX, x);
  minY = std::min(minY, y), maxY = std::max(maxY, y);
}

}  // namespace svg

namespace {

using svg::PathStep;
using svg::Point;
using svg::Shape;

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// An ellipse of radius r, flatness he (minor over major, 0 taken as 1) and
// tilt ka, centred on (cx, cy): the point at parameter angle t (degrees).
struct Ellipse {
  double cx, cy, r, he, ka;
  Point At(double t) const { return At(t, std::cos(Radians(ka)), std::sin(Radians(ka))); }
  // The same with the tilt's cosine and sine given, for many points of one
  // ellipse.
  Point At(double t, double cosK, double sinK) const {
    const double a = Radians(t);
    const double ex = r * std::cos(a), ey = r * (he == 0 ? 1 : he) * std::sin(a);
    return {cx + cosK * ex - sinK * ey, cy + sinK * ex + cosK * ey};
  }
};

// Twice the signed area of a polygon: positive when its corners run
// anticlockwise.
double SignedArea(const std::vector<Point>& p) {
  double a = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Point& q = p[k];
    const Point& r = p[(k + 1) % p.size()];
    a += (q.x / 2) * (r.y / 2) - (r.x / 2) * (q.y / 2);  // halved: no overflow
  }
  return a;
}

// The same closed path run the other way round.
std::vector<PathStep> Reversed(const std::vector<PathStep>& path) {
  std::vector<PathStep> steps;
  for (const PathStep& s : path)
    if (s.kind != PathStep::Kind::Close) steps.push_back(s);
  if (steps.empty()) return path;
  std::vector<PathStep> out = {{PathStep::Kind::Move, steps.front().to},
                               {PathStep::Kind::Line, steps.back().to}};
  for (std::size_t k = steps.size() - 1; k >= 1; --k) {
    PathStep back = steps[k];
    back.to = steps[k - 1].to;
    back.anticlockwise = !back.anticlockwise;
    out.push_back(back);
  }
  out.push_back({PathStep::Kind::Close});
  return out;
}

// Whether a text's character takes half the width of a full one: those that
// the host's code page writes in one byte.
bool HalfWidth(char16_t u) {
  return (u >= 0x20 && u < 0x7F) || (u >= 0xFF61 && u <= 0xFF9F);
}

class Drawing {
 public:
  // `sink` takes each shape as it is made; without one they are only
  // counted and measured.
  Drawing(const TJGdata& jg, bool blackGround, std::function<void(Shape&&)> sink = {})
      : jg_(jg), ground_(Ground(blackGround)), sink_(std::move(sink)) {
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

  // The colour value of colour 10 at this place of the drawing order. The
  // model keeps it only with solids, so what holds for a solid holds for the
  // entities after it, and before the first solid the first solid's value.
  void SolidColourInForce(std::int32_t value) { solidColour_ = value; }

  // The standard colours of the host, colour 10 by its colour value, then
  // the file's colour table; as the ground shows them.
  std::uint32_t Colour(std::int32_t col) {
    std::uint32_t rgb = 0;
    const bool standard = (col >= 1 && col <= 9) || (col >= 101 && col <= 116);
    if (standard)
      rgb = svg::FromMakeRGB(TJGdata::ColRGB(col));
    else if (col == 10)
      rgb = svg::FromMakeRGB(solidColour_);
    else if (col >= 1 && col <= jg_.RGB.Size())
      rgb = svg::FromMakeRGB(jg_.RGB[col]);
    return ground_.Of(rgb);
  }

  // A solid of colour 10 carries its own colour value.
  std::uint32_t SolidColour(const TJwwEntAttr& a, std::int32_t colour) {
    return a.Col == 10 ? ground_.Of(svg::FromMakeRGB(colour)) : Colour(a.Col);
  }

  Shape Stroke(const TJwwEntAttr& a) {
    Shape s;
    s.kind = Shape::Kind::Stroke;
    s.rgb = Colour(a.Col);
    s.dash = svg::DashOf(a.Ltp);
    s.width = svg::StrokeWidth(a.Wid);
    return s;
  }

  void Line(const TJwwEntAttr& a, double x1, double y1, double x2, double y2) {
    if (!Finite({x1, y1, x2, y2})) return;
    Shape s = Stroke(a);
    s.path = {{PathStep::Kind::Move, {x1, y1}}, {PathStep::Kind::Line, {x2, y2}}};
    Add(std::move(s));
  }

  // The steps of an ellipse arc from parameter angle `start` through
  // `sweep` degrees (a full turn at most), in pieces of at most half the
  // ellipse; `points` gets points along it for the extent.
  static bool ArcSteps(const Ellipse& e, double start, double sweep, bool move,
                       std::vector<PathStep>& steps, std::vector<Point>& points) {
    if (!Finite({e.cx, e.cy, e.r, e.he, e.ka, start, sweep}) || e.r <= 0) return false;
    sweep = std::clamp(sweep, -360.0, 360.0);
    const double he = e.he == 0 ? 1 : e.he;
    const int pieces = std::fabs(sweep) > 180 ? 2 : 1;
    const bool anticlockwise = (sweep > 0) == (he > 0);
    const double cosK = std::cos(Radians(e.ka)), sinK = std::sin(Radians(e.ka));
    if (move) steps.push_back({PathStep::Kind::Move, e.At(start, cosK, sinK)});
    for (int k = 1; k <= pieces; ++k) {
      PathStep step{PathStep::Kind::Arc, e.At(start + sweep * k / pieces, cosK, sinK)};
      step.rx = e.r, step.ry = e.r * std::fabs(he), step.tilt = e.ka;
      step.anticlockwise = anticlockwise;
      steps.push_back(step);
    }
    const int samples = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 10)));
    for (int k = 0; k <= samples; ++k)
      points.push_back(e.At(start + sweep * k / samples, cosK, sinK));
    return std::all_of(points.begin(), points.end(), [](Point p) { return Finite({p.x, p.y}); });
  }

  void Curve(const TJwwEntAttr& a, const Ellipse& e, double start, double sweep) {
    Shape s = Stroke(a);
    std::vector<Point>& points = Scratch(points_);
    if (!ArcSteps(e, start, sweep, true, s.path, points)) return;
    Add(std::move(s), points);
  }

  // A solid; one of two points is a band, drawn as a broad line.
  void Fill(const TJwwEntAttr& a, std::int32_t colour, const std::vector<Point>& corners) {
    for (const Point& p : corners)
      if (!Finite({p.x, p.y})) return;
    Shape s;
    s.rgb = SolidColour(a, colour);
    if (corners.size() == 2) {
      s.kind = Shape::Kind::Stroke;
      s.width = std::max(3.0, svg::StrokeWidth(a.Wid));
      s.path = {{PathStep::Kind::Move, corners[0]}, {PathStep::Kind::Line, corners[1]}};
      Add(std::move(s));
      return;
    }
    s.kind = Shape::Kind::Fill;
    s.path.push_back({PathStep::Kind::Move, corners[0]});
    for (std::size_t k = 1; k < corners.size(); ++k)
      s.path.push_back({PathStep::Kind::Line, corners[k]});
    s.path.push_back({PathStep::Kind::Close});
    Add(std::move(s), corners);
  }

  // A circular solid: a sector of an ellipse (the whole ellipse for a full
  // turn or none), or a ring between two radii.
  void Sector(const TJwwEntAttr& a, std::int32_t colour, const Ellipse& e, double sa, double da) {
    Shape s;
    s.kind = Shape::Kind::Fill;
    s.rgb = SolidColour(a, colour);
    std::vector<Point>& points = Scratch(points_);
    const bool whole = da == 0 || std::fabs(da) >= 360;
    if (!ArcSteps(e, sa, whole ? 360 : da, true, s.path, points)) return;
    if (!whole) {
      s.path.push_back({PathStep::Kind::Line, {e.cx, e.cy}});
      points.push_back({e.cx, e.cy});
    }
    s.path.push_back({PathStep::Kind::Close});
    Add(std::move(s), points);
  }

  void Ring(const TJwwEntAttr& a, std::int32_t colour, const Ellipse& e, double sa, double da,
            double ri) {
    Shape s;
    s.kind = Shape::Kind::Fill;
    s.rgb = SolidColour(a, colour);
    const double sweep = da == 0 ? 360 : da;
    std::vector<Point>&points = Scratch(points_), &inner = Scratch(inner_);
    if (!ArcSteps(e, sa, sweep, true, s.path, points)) return;
    Ellipse in = e;
    in.r = ri;
    s.path.push_back({PathStep::Kind::Line, in.At(sa + sweep)});
    if (!ArcSteps(in, sa + sweep, -sweep, false, s.path, inner)) return;
    s.path.push_back({PathStep::Kind::Close});
    points.insert(points.end(), inner.begin(), inner.end());
    Add(std::move(s), points);
  }

  // A text at its place, laid out as the host lays it out: characters of
  // the text's width (half of it for those of one byte) and height, the
  // spacing after each but the last, along the text's direction.
  void Text(const TJwwEntAttr& a, const TJwwEntText& t) {
    if (!Finite({t.x1, t.y1, t.x2, t.y2, t.mh, t.mw, t.md})) return;
    Shape s;
    s.kind = Shape::Kind::Text;
    s.rgb = Colour(a.Col);
    s.at = {t.x1, t.y1};
    if (sink_) s.text = t.st, s.font = t.fo;  // a pass that only measures needs neither
    s.size = t.mh > 0 ? t.mh : 2.5;
    s.charWidth = t.mw > 0 ? t.mw : s.size;
    s.spacing = t.md;
    s.angle = t.x2 == 0 && t.y2 == 0 ? 0 : std::atan2(t.y2, t.x2) * 180 / std::numbers::pi;
    double units = 0;
    std::size_t characters = 0;
    const std::u16string_view text = t.st;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
        continue;  // the second half of a pair
      units += HalfWidth(u) ? 0.5 : 1;
      ++characters;
    }
    const double along =
        units * s.charWidth + static_cast<double>(characters > 0 ? characters - 1 : 0) * s.spacing;
    s.length = along;
    const double c = std::cos(Radians(s.angle)), n = std::sin(Radians(s.angle));
    const Point p = s.at;
    const std::vector<Point> box = {p,
                                    {p.x + c * along, p.y + n * along},
                                    {p.x - n * s.size, p.y + c * s.size},
                                    {p.x + c * along - n * s.size, p.y + n * along + c * s.size}};
    for (const Point& q : box)
      if (!Finite({q.x, q.y})) return;
    Add(std::move(s), box);
  }

  void Marker(Shape::Kind kind, const TJwwEntAttr& a, double x, double y, double size,
              std::u16string name = {}) {
    if (!Finite({x, y, size})) return;
    Shape s;
    s.kind = kind;
    s.rgb = Colour(a.Col);
    s.at = {x, y};
    s.size = size;
    s.text = std::move(name);
    Add(std::move(s), {{x, y}});
  }

  const svg::Extent& Extent() const { return extent_; }
  std::size_t ShapeCount() const { return count_; }

 private:
  // A buffer of points kept from shape to shape, emptied.
  static std::vector<Point>& Scratch(std::vector<Point>& points) {
    points.clear();
    return points;
  }
  void Add(Shape s) {
    std::vector<Point>& points = Scratch(ends_);
    for (const PathStep& step : s.path)
      if (step.kind != PathStep::Kind::Close) points.push_back(step.to);
    Add(std::move(s), points);
  }
  // Every fill runs anticlockwise, so that fills of one colour gathered in
  // one path cover their union (a fill running the other way would cut a
  // hole where it overlaps another).
  void Add(Shape s, const std::vector<Point>& points) {
    if (s.kind == Shape::Kind::Fill && SignedArea(points) < 0) s.path = Reversed(s.path);
    for (const Point& p : points) extent_.Add(p.x, p.y), s.box.Add(p.x, p.y);
    ++count_;
    if (sink_) sink_(std::move(s));
  }

  const TJGdata& jg_;
  // The colours moved off the ground: one memory per thread for all the
  // blocks it draws.
  static svg::GroundColours& Ground(bool black) {
    thread_local svg::GroundColours onWhite(false), onBlack(true);
    return black ? onBlack : onWhite;
  }
  svg::GroundColours& ground_;
  bool groupStates_ = false, layerStates_ = false;
  std::int32_t solidColour_ = 0;
  // Where each shape goes as it is made; none: only counted and measured.
  std::function<void(Shape&&)> sink_;
  std::size_t count_ = 0;
  svg::Extent extent_;
  std::vector<Point> points_, inner_, ends_;
};

// The colour value and colour number of a solid at a place of the drawing
// order; false for other kinds.
bool SolidAt(const TJGdata& jg, const TJwwEntNo& at, std::int32_t& colour, std::int32_t& number) {
  const auto i = static_cast<std::size_t>(at.no);
  auto take = [&](const auto& e) {
    colour = e.Color, number = e.att.Col;
    return true;
  };
  switch (at.yn) {
    case kKindSolid2:
      return take(jg.EntSld2[i]);
    case kKindSolid3:
      return take(jg.EntSld3[i]);
    case kKindSolid4:
      return take(jg.EntSld4[i]);
    case kKindSolidC:
      return take(jg.EntSldC[i]);
    case kKindSolidE:
      return take(jg.EntSldE[i]);
    case kKindSolidO:
      return take(jg.EntSldO[i]);
    case kKindSolidG:
      return take(jg.EntSldG[i]);
    default:
      return false;
  }
}

void DrawEntity(Drawing& d, const TJGdata& jg, const TJwwEntNo& at) {
  const auto i = static_cast<std::size_t>(at.no);
  switch (at.yn) {
    case kKindLine: {
      const auto& e = jg.EntLine[i];
      if (!d.Hidden(e.att)) d.Line(e.att, e.x1, e.y1, e.x2, e.y2);
      break;
    }
    case kKindCircle: {
      const auto& e = jg.EntCirc[i];
      if (!d.Hidden(e.att)) d.Curve(e.att, {e.cx, e.cy, e.cr, 1, 0}, 0, 360);
      break;
    }
    case kKindArc: {
      const auto& e = jg.EntArc[i];
      if (d.Hidden(e.att)) break;
      double sweep = e.ea - e.sa;
      if (sweep <= 0) sweep += 360;
      d.Curve(e.att, {e.cx, e.cy, e.cr, e.he, e.ka}, e.sa, sweep);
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
      if (!d.Hidden(e.att)) d.Marker(Shape::Kind::Block, e.att, e.px, e.py, 5, e.nam);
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
      if (!d.Hidden(e.att)) d.Sector(e.att, e.Color, {e.cx, e.cy, e.cr, e.he, e.ka}, e.sa, e.da);
      break;
    }
    case kKindSolidO:
    case kKindSolidG: {
      const auto& e = at.yn == kKindSolidO ? jg.EntSldO[i] : jg.EntSldG[i];
      if (!d.Hidden(e.att))
        d.Ring(e.att, e.Color, {e.cx, e.cy, e.cr, e.he, e.ka}, e.sa, e.da, e.ri);
      break;
    }
    default:
      break;
  }
}

}  // namespace

namespace {

// The drawing order in blocks of this many entities: each block's shapes
// are made on a thread of its own. Small enough that the blocks waiting for
// the writer hold little (the peak of 10^6 entities grows by a tenth), large
// enough that handing them over costs nothing that shows.
constexpr std::size_t kBlock = 1024;

// What a block tells the measure: the extent and number of its shapes, and
// the colour values of its first and last solid of colour 10, if any.
struct Measured {
  svg::Extent extent;
  std::size_t shapes = 0;
  bool solid10 = false;
  std::int32_t first10 = 0, last10 = 0;
};

// The entities of places `from` to `to` of the drawing order, colour 10
// starting as `colour10`.
void DrawRange(Drawing& d, const TJGdata& jg, std::size_t from, std::size_t to,
               std::int32_t colour10, Measured* measured = nullptr) {
  d.SolidColourInForce(colour10);
  std::int32_t colour = 0, number = 0;
  for (std::size_t k = from; k < to; ++k) {
    const TJwwEntNo at = jg.EntNo[k];
    if (SolidAt(jg, at, colour, number) && number == 10) {
      d.SolidColourInForce(colour);
      if (measured && !measured->solid10) measured->first10 = colour;
      if (measured) measured->solid10 = true, measured->last10 = colour;
    }
    DrawEntity(d, jg, at);
  }
}

}  // namespace

// Two passes over the model, each in blocks made on several threads: the
// first measures the drawing (the picture is fitted to it) and finds the
// colour 10 in force where each block starts (that of the last colour-10
// solid before it, or the first one of all when none is before); the second
// makes each block's shapes and hands them to the stream in drawing order,
// so that only a few blocks of shapes are ever held.
std::string ExchangeToSvg(const TJGdata& jg, const SvgOptions& options, SvgSteps* steps) {
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
  };
  SvgSteps local;
  SvgSteps& took = steps ? *steps : local;
  took = {};
  const auto start = Clock::now();
  const auto n = std::min(static_cast<std::size_t>(std::max(jg.EntN, 0)), jg.EntNo.size());
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  const int threads = support::WorkerThreads(options.threads, kMostThreads);
  auto range = [&](std::size_t b) { return std::pair(b * kBlock, std::min(n, (b + 1) * kBlock)); };

  svg::Extent extent;
  std::size_t shapes = 0;
  std::vector<Measured> measured;
  support::MakeInOrder<Measured>(
      blocks, threads, blocks,
      [&](std::size_t b) {
        Measured m;
        Drawing d(jg, options.blackGround);
        const auto [from, to] = range(b);
        DrawRange(d, jg, from, to, 0, &m);
        m.extent = d.Extent(), m.shapes = d.ShapeCount();
        return m;
      },
      [&](Measured& m) {
        if (!m.extent.empty) {
          extent.Add(m.extent.minX, m.extent.minY);
          extent.Add(m.extent.maxX, m.extent.maxY);
        }
        shapes += m.shapes;
        measured.push_back(m);
      });
  const auto first =
      std::find_if(measured.begin(), measured.end(), [](const Measured& m) { return m.solid10; });
  std::vector<std::int32_t> colour10(blocks, first == measured.end() ? 0 : first->first10);
  for (std::size_t b = 1; b < blocks; ++b)
    colour10[b] = measured[b - 1].solid10 ? measured[b - 1].last10 : colour10[b - 1];

  took.measure = since(start);

  const auto drawn = Clock::now();
  svg::SvgStream stream(extent, shapes, options);
  // Blocks written are freed by the threads that made them, not the writer.
  std::mutex spentLock;
  std::vector<std::vector<Shape>> spent;
  support::MakeInOrder<std::vector<Shape>>(
      blocks, threads, 2 * static_cast<std::size_t>(threads),
      [&](std::size_t b) {
        std::vector<std::vector<Shape>> freed;
        {
          std::lock_guard lock(spentLock);
          freed.swap(spent);
        }
        freed.clear();
        std::vector<Shape> made;
        Drawing d(jg, options.blackGround, [&](Shape&& s) { made.push_back(std::move(s)); });
        const auto [from, to] = range(b);
        DrawRange(d, jg, from, to, colour10[b]);
        return made;
      },
      [&](std::vector<Shape>& made) {
        const auto t = Clock::now();
        for (const Shape& s : made) stream.Add(s);
        took.write += since(t);
        if (threads > 1) {
          std::lock_guard lock(spentLock);
          spent.push_back(std::move(made));
        }
      });
  const auto t = Clock::now();
  std::string svg = stream.Finish();
  took.write += since(t);
  took.waitForShapes = since(drawn) - took.write;
  return svg;
}
