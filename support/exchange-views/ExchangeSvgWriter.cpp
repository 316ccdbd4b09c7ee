#include "support/exchange-views/ExchangeSvgWriter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "support/exchange-views/ExchangeSvgMarkup.h"

namespace svg {
namespace {

// Texts smaller than this (tenths of a pixel) cannot be read and are drawn
// as a line along them.
constexpr long long kSmallestText = 40;

// A path holds at most this many pieces: a rasteriser strokes a path as one
// outline, and the crossings of many long pieces in one outline cost it far
// more than the bytes a path of its own costs.
constexpr int kPiecesPerPath = 16;

// How far past its outline a shape may colour pixels (tenths of a pixel):
// smoothing reaches about a pixel beyond.
constexpr long long kReach = 15;

// A shape joins a path of its style among the last this many elements.
constexpr std::size_t kWindow = 32;

// A drawing of more shapes than this asks the rasteriser to favour speed
// (no smoothing of edges): it halves the time a picture of 10^5 entities
// takes, where smoothing would not show anyway.
constexpr std::size_t kManyShapes = 20000;

// Where the drawing lands on the picture. Each step halves before it
// subtracts, so that no extent, however wide, overflows: a span of finite
// coordinates may exceed the largest double, its half never does.
class Frame {
 public:
  Frame(const Extent& e, const SvgOptions& o) : margin_(o.margin) {
    width_ = std::max(o.width, 2 * o.margin + 1);
    const double inner = width_ - 2.0 * o.margin;
    if (e.empty) {
      height_ = 2.0 * o.margin;
      return;
    }
    left_ = e.minX, top_ = e.maxY;
    const double halfX = e.maxX / 2 - e.minX / 2, halfY = e.maxY / 2 - e.minY / 2;
    // The width fills the picture, unless the drawing is more than four
    // times as tall as wide; a drawing of one point takes scale 1.
    double s = 1;
    if (halfX > 0) s = inner / 2 / halfX;
    if (halfY > 0) s = halfX > 0 ? std::min(s, 2 * inner / halfY) : inner / 2 / halfY;
    if (!std::isfinite(s) || s <= 0) s = 1;
    scale_ = s;
    height_ = std::ceil(2.0 * o.margin + std::max(1.0, halfY * s * 2));
  }
  double X(double x) const { return margin_ + (x / 2 - left_ / 2) * (2 * scale_); }
  double Y(double y) const { return margin_ + (top_ / 2 - y / 2) * (2 * scale_); }
  double Scale() const { return scale_; }
  int Width() const { return width_; }
  double Height() const { return height_; }

 private:
  double margin_;
  int width_ = 0;
  double height_ = 0, left_ = 0, top_ = 0, scale_ = 1;
};

// A box in tenths of a pixel, y down.
struct Box {
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Meets(const Box& b) const { return x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2; }
  void Add(const Box& b) {
    x1 = std::min(x1, b.x1), y1 = std::min(y1, b.y1);
    x2 = std::max(x2, b.x2), y2 = std::max(y2, b.y2);
  }
};

class SvgText {
 public:
  SvgText(const Frame& f, std::string& out) : f_(f), out_(out) {}

  void Shape(const svg::Shape& s) {
    switch (s.kind) {
      case svg::Shape::Kind::Stroke:
      case svg::Shape::Kind::Fill:
        return PathShape(s);
      case svg::Shape::Kind::Dot:
        return Dot(s);
      case svg::Shape::Kind::Cross:
      case svg::Shape::Kind::Block:
        return Marker(s);
      case svg::Shape::Kind::Text:
        return Text(s);
    }
  }
  // Writes what is still pending.
  void End() {
    while (!pending_.empty()) Flush();
  }

 private:
  using Style = ElementStyle;

  // An element being made: a path, or a group of texts, of one style.
  struct Element {
    Style style;
    PathData path;      // a path's data
    std::string texts;  // a group's texts
    Box box;            // where its shapes may paint
    bool started = false;
    int pieces = 0;
    long long penX = 0, penY = 0, startX = 0, startY = 0;
  };

  // The element a shape of `style` painting within `box` goes into: one of
  // its style among the last few, unless a shape that came after that one
  // may paint where this one does (then the order would show); else a new
  // one after all others.
  void Use(const Style& style, const Box& box) {
    std::size_t looked = 0;
    for (auto it = pending_.rbegin(); it != pending_.rend() && looked < kWindow; ++it, ++looked) {
      if (it->style == style && it->pieces < kPiecesPerPath) {
        it->box.Add(box);
        e_ = &*it;
        return;
      }
      if (it->box.Meets(box)) break;
    }
    if (pending_.size() >= kWindow) Flush();
    pending_.emplace_back();
    e_ = &pending_.back();
    if (!spare_.empty()) e_->path.Reuse(std::move(spare_.back())), spare_.pop_back();
    e_->style = style;
    e_->box = box;
  }

  // Writes the oldest pending element.
  void Flush() {
    const Element& e = pending_.front();
    AppendElement(out_, e.style, e.style.kind == Style::Kind::Texts ? e.texts : e.path.Text());
    spare_.push_back(pending_.front().path.Release());
    pending_.pop_front();
  }

  // Where a shape whose extent is `e` may paint, `reach` tenths of a pixel
  // around it: false when it lies beyond what a picture shows.
  bool BoxOf(const svg::Extent& e, long long reach, Box& box) const {
    long long x1, y1, x2, y2;
    if (e.empty || !Tenths(f_.X(e.minX), x1) || !Tenths(f_.X(e.maxX), x2) ||
        !Tenths(f_.Y(e.maxY), y1) || !Tenths(f_.Y(e.minY), y2))
      return false;
    box = {x1 - reach, y1 - reach, x2 + reach, y2 + reach};
    return true;
  }

  void Number(long long tenths) { e_->path.Number(tenths); }
  void Flag(bool on) { e_->path.Flag(on); }
  void Command(char c) { e_->path.Command(c); }

  // The path data of a stroke or a fill, relative to where the pen is; a
  // move to where the pen already is joins the shape to the one before.
  void PathShape(const svg::Shape& s) {
    auto& at = at_;
    auto& radii = radii_;
    at.clear(), radii.clear();
    for (const PathStep& step : s.path) {
      long long x = 0, y = 0, rx = 0, ry = 0;
      if (step.kind != PathStep::Kind::Close &&
          (!Tenths(f_.X(step.to.x), x) || !Tenths(f_.Y(step.to.y), y)))
        return;
      if (step.kind == PathStep::Kind::Arc &&
          (!Tenths(step.rx * f_.Scale(), rx) || !Tenths(step.ry * f_.Scale(), ry)))
        rx = ry = -1;  // an arc too flat for the picture: drawn as a line
      at.emplace_back(x, y);
      radii.emplace_back(rx, ry);
    }
    Style style;
    style.kind = s.kind == svg::Shape::Kind::Fill ? Style::Kind::Fill : Style::Kind::Stroke;
    style.rgb = s.rgb;
    if (style.kind == Style::Kind::Stroke) {
      long long w = 10;
      Tenths(s.width, w);
      style.width = std::max(1LL, w), style.dash = s.dash;
    }
    Box box;
    if (!BoxOf(s.box, style.width / 2 + kReach, box)) return;
    Use(style, box);
    for (std::size_t k = 0; k < s.path.size(); ++k) {
      const PathStep& step = s.path[k];
      const auto [x, y] = at[k];
      switch (step.kind) {
        case PathStep::Kind::Move:
          if (e_->started && x == e_->penX && y == e_->penY) break;
          MoveTo(x, y);
          break;
        case PathStep::Kind::Line:
          if (x == e_->penX && y == e_->penY) break;
          Command('l');
          Number(x - e_->penX), Number(y - e_->penY);
          e_->penX = x, e_->penY = y;
          break;
        case PathStep::Kind::Arc: {
          if (x == e_->penX && y == e_->penY) break;
          const auto [rx, ry] = radii[k];
          if (rx <= 0 || ry <= 0) {
            Command('l');
          } else {
            Command('a');
            Number(rx), Number(ry);
            long long tilt = 0;
            if (rx != ry) Tenths(-step.tilt, tilt);
            Number(tilt);
            // The picture's y runs down: anticlockwise in the drawing is
            // the positive direction of SVG's arcs.
            Flag(false), Flag(step.anticlockwise);
          }
          Number(x - e_->penX), Number(y - e_->penY);
          e_->penX = x, e_->penY = y;
          break;
        }
        case PathStep::Kind::Close:
          Command('z');
          e_->penX = e_->startX, e_->penY = e_->startY;
          break;
      }
    }
  }

  void MoveTo(long long x, long long y) {
    ++e_->pieces;
    if (!e_->started) {
      Command('M');
      Number(x), Number(y);
      e_->started = true;
    } else {
      Command('m');
      Number(x - e_->penX), Number(y - e_->penY);
    }
    e_->penX = e_->startX = x, e_->penY = e_->startY = y;
  }

  // A point: a dot of 3 pixels, a segment of no length with round ends.
  void Dot(const svg::Shape& s) {
    long long x, y;
    if (!Tenths(f_.X(s.at.x), x) || !Tenths(f_.Y(s.at.y), y)) return;
    Style style;
    style.kind = Style::Kind::Dots, style.rgb = s.rgb, style.width = 30;
    Use(style, {x - 15 - kReach, y - 15 - kReach, x + 15 + kReach, y + 15 + kReach});
    MoveTo(x, y);
    Command('h'), Number(0);
  }

  // A mark: a cross of arms `size` pixels long; a block's insertion point:
  // a circle in a cross, and the block's name beside it.
  void Marker(const svg::Shape& s) {
    long long x, y;
    if (!Tenths(f_.X(s.at.x), x) || !Tenths(f_.Y(s.at.y), y)) return;
    Style style;
    style.kind = Style::Kind::Stroke, style.rgb = s.rgb, style.width = 10;
    const auto arm = static_cast<long long>(std::llround(s.size * 10));
    const long long reach = std::max(arm, 30LL) + kReach;
    Use(style, {x - reach, y - reach, x + reach, y + reach});
    MoveTo(x - arm, y);
    Command('h'), Number(2 * arm);
    Command('m'), Number(-arm), Number(-arm);
    Command('v'), Number(2 * arm);
    e_->penX = x, e_->penY = y + arm;
    if (s.kind != svg::Shape::Kind::Block) return;
    MoveTo(x - 30, y);
    Command('a'), Number(30), Number(30), Number(0), Flag(false), Flag(true), Number(60), Number(0);
    Command('a'), Number(30), Number(30), Number(0), Flag(false), Flag(true), Number(-60),
        Number(0);
    if (s.text.empty()) return;
    Style names;
    names.kind = Style::Kind::Texts, names.rgb = s.rgb, names.font = std::string(kFallbackFonts);
    // A name of 10 pixels high, each character at most as wide.
    const auto length = static_cast<long long>(s.text.size()) * 100;
    Use(names, {x + 50 - kReach, y + 20 - kReach, x + 50 + length + kReach, y + 170 + kReach});
    AppendText(e_->texts, {x + 50, y + 140, 0, 100, 100, 0}, s.text);
  }

  // A text of the given height; a width other than the height stretches
  // its characters, the spacing sets them apart.
  void Text(const svg::Shape& s) {
    long long x, y, size, spacing = 0, angle = 0;
    if (!Tenths(f_.X(s.at.x), x) || !Tenths(f_.Y(s.at.y), y) || !Tenths(s.size * f_.Scale(), size))
      return;
    if (size < kSmallestText) return TextAsLine(s);
    const double stretch = s.charWidth / s.size;
    long long widthPercent;
    if (!Hundredths(stretch, widthPercent)) return;
    if (s.spacing != 0 && !Tenths(s.spacing * f_.Scale() / stretch, spacing)) return;
    Tenths(s.angle, angle);
    Style style;
    style.kind = Style::Kind::Texts, style.rgb = s.rgb, style.font = FontFamily(s.font);
    Box box;
    // Glyphs may reach below the baseline and past the layout's box.
    if (!BoxOf(s.box, size / 2 + kReach, box)) return;
    Use(style, box);
    AppendText(e_->texts, {x, y, angle, widthPercent, size, spacing}, s.text);
  }

  // A text too small to read: a line along it at half its height, as a
  // CAD screen shows such texts, far cheaper for a rasteriser than glyphs.
  void TextAsLine(const svg::Shape& s) {
    const double a = s.angle * std::numbers::pi / 180, c = std::cos(a), n = std::sin(a);
    const double upX = -n * s.size / 2, upY = c * s.size / 2;
    svg::Shape line;
    line.kind = svg::Shape::Kind::Stroke, line.rgb = s.rgb, line.width = 1;
    line.box = s.box;
    line.path = {
        {PathStep::Kind::Move, {s.at.x + upX, s.at.y + upY}},
        {PathStep::Kind::Line, {s.at.x + upX + c * s.length, s.at.y + upY + n * s.length}}};
    PathShape(line);
  }

  const Frame& f_;
  std::string& out_;
  // The data buffers of paths written, for the next paths.
  std::vector<std::string> spare_;
  // A path's points and arc radii in tenths, kept from shape to shape.
  std::vector<std::pair<long long, long long>> at_, radii_;
  std::deque<Element> pending_;
  Element* e_ = nullptr;
};

}  // namespace

struct SvgStream::Parts {
  Parts(const Extent& extent, const SvgOptions& options, std::string& out)
      : frame(extent, options), text(frame, out) {}
  Frame frame;
  SvgText text;
};

SvgStream::SvgStream(const Extent& extent, std::size_t shapes, const SvgOptions& options)
    : parts_(std::make_unique<Parts>(extent, options, out_)) {
  const Frame& f = parts_->frame;
  out_.reserve(shapes * 40 + 512);
  AppendSvgStart(out_, f.Width(), std::llround(f.Height() * 10), shapes > kManyShapes,
                 options.blackGround);
}

SvgStream::~SvgStream() = default;

void SvgStream::Add(const Shape& shape) {
  parts_->text.Shape(shape);
}

std::string SvgStream::Finish() {
  parts_->text.End();
  AppendSvgEnd(out_);
  return std::move(out_);
}

std::string WriteSvg(const std::vector<Shape>& shapes, const Extent& extent,
                     const SvgOptions& options) {
  SvgStream stream(extent, shapes.size(), options);
  for (const Shape& s : shapes) stream.Add(s);
  return stream.Finish();
}

}  // namespace svg
