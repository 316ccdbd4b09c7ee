// The SVG text of a picture's shapes: fitted to the picture, consecutive
// shapes of one style in one path, coordinates in tenths of a pixel, texts
// as XML allows them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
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

// UTF-16 text as XML character data or an attribute value: the five
// special characters escaped, and every code point that XML 1.0 does not
// allow (control characters, lone surrogates, U+FFFE and U+FFFF) left out,
// together with the other control characters (U+007F to U+009F).
void AppendXmlText(std::string& out, std::u16string_view text);

}  // namespace svg
