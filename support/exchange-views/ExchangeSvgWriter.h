// The picture's shapes laid out on it: fitted to the picture, texts placed
// at their size and stretch, and shapes of one style gathered in one
// element where the order in which they paint cannot show
// (support/ExchangeSvgMarkup.h spells the result).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/exchange-views/ExchangeSvgOptions.h"
#include "support/exchange-views/ExchangeSvgShapes.h"

namespace svg {

// The picture written a shape at a time, in drawing order: the extent of
// everything drawn and the number of shapes must be known before (a first
// pass over the drawing tells them), so that no shape is kept once written.
class SvgStream {
 public:
  SvgStream(const Extent& extent, std::size_t shapes, const SvgOptions& options);
  ~SvgStream();
  SvgStream(const SvgStream&) = delete;
  SvgStream& operator=(const SvgStream&) = delete;
  void Add(const Shape& shape);
  // The whole SVG text; the stream is done with.
  std::string Finish();

 private:
  struct Parts;
  std::string out_;
  std::unique_ptr<Parts> parts_;
};

// The same for shapes all at hand.
std::string WriteSvg(const std::vector<Shape>& shapes, const Extent& extent,
                     const SvgOptions& options);

}  // namespace svg
