// The SVG text of a picture's shapes: fitted to the picture, consecutive
// shapes of one style in one path, coordinates in tenths of a pixel, texts
// as XML allows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/ExchangeSvg.h"
#include "support/ExchangeSvgShapes.h"

namespace svg {

std::string WriteSvg(const std::vector<Shape>& shapes, const Extent& extent,
                     const SvgOptions& options);

// UTF-16 text as XML character data or an attribute value: the five
// special characters escaped, and every code point that XML 1.0 does not
// allow (control characters, lone surrogates, U+FFFE and U+FFFF) left out,
// together with the other control characters (U+007F to U+009F).
void AppendXmlText(std::string& out, std::u16string_view text);

}  // namespace svg
