/*
 * Turns drawing decisions already made into SVG text, each function appending to a string the
 * caller owns. Tenths and Hundredths check and round floating-point values; the resulting integers
 * then go through AppendTenths, so coordinates never meet a floating-point formatter. A picture is
 * built in order: AppendSvgStart, then elements, then AppendSvgEnd. The output of AppendText
 * serves as the body of a Texts element, which AppendElement wraps without escaping it again.
 */
#include "support/exchange-views/ExchangeSvgMarkup.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Encoding.h"
#include "support/exchange-views/ExchangeSvgStyle.h"

namespace svg {

bool Tenths(double px, long long& out) {
  // The check comes before the rounding because llround has no defined result for NaN or for
  // values outside long long. On false, out keeps its old value.
  if (!std::isfinite(px) || std::fabs(px) > kFarthest) return false;
  out = std::llround(px * 10);
  return true;
}

bool Hundredths(double ratio, long long& out) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(ratio > 0) || ratio > kMostStretch) return false;
  out = std::llround(ratio * 100);
  return true;
}

void AppendTenths(std::string& out, long long t) {
  char buffer[24];
  char* p = buffer;
  // The magnitude as unsigned: the most negative value has none as signed.
  auto u = static_cast<unsigned long long>(t);
  if (t < 0) *p++ = '-', u = 0 - u;
  const unsigned long long whole = u / 10, tenth = u % 10;
  // The zero before the point is dropped only when a tenth follows, so 0 still gives "0", while
  // -205 gives "-20.5".
  if (whole != 0 || tenth == 0) p = std::to_chars(p, buffer + sizeof buffer, whole).ptr;
  if (tenth != 0) *p++ = '.', *p++ = static_cast<char>('0' + tenth);
  out.append(buffer, p);
}

void AppendColour(std::string& out, std::uint32_t rgb) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char buffer[7] = {'#'};
  // Fills from the right, lowest four bits first; bits above the low 24 are ignored.
  for (int k = 0; k < 6; ++k) buffer[6 - k] = kHex[(rgb >> (4 * k)) & 0xF];
  out.append(buffer, sizeof buffer);
}

void AppendXmlText(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      // Both halves go to the encoder together, since neither is a character alone; the extra step
      // of i keeps the second half from being read again.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        platform::AppendUtf8(out, text.substr(i, 2));
        ++i;
      }
      continue;  // a pair's first half alone
    }
    // Tabs and line breaks fall under this test as well, so text always stays on one line.
    if ((u >= 0xDC00 && u <= 0xDFFF) || u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE ||
        u == 0xFFFF)
      continue;
    switch (u) {
      case u'&':
        out += "&amp;";
        break;
      case u'<':
        out += "&lt;";
        break;
      case u'>':
        out += "&gt;";
        break;
      case u'"':
        out += "&quot;";
        break;
      case u'\'':
        out += "&apos;";
        break;
      default:
        platform::AppendUtf8(out, text.substr(i, 1));
    }
  }
}

std::string FontFamily(std::u16string_view font) {
  if (font.size() >= 2 && font.front() == u'<' && font.back() == u'>')
    font = font.substr(1, font.size() - 2);
  std::u16string kept;
  for (char16_t u : font)
    if (u != u'\'' && u != u'"' && u != u'\\' && u != u',' && u != u';' && u != u'<' && u != u'>' &&
        u != u'&')
      kept += u;
  std::string out;
  AppendXmlText(out, kept);
  // An empty name ends here too, as does one made only of removed characters.
  if (out.find_first_not_of(' ') == std::string::npos) return std::string(kFallbackFonts);
  return "'" + out + "'," + std::string(kFallbackFonts);
}

void AppendElement(std::string& out, const ElementStyle& style, std::string_view body) {
  using Kind = ElementStyle::Kind;
  if (style.kind == Kind::Texts) {
    out += "<g fill=\"";
    AppendColour(out, style.rgb);
    // Each optional attribute begins by closing the quote of the one before, so the last value
    // stays open until the closing piece. The font goes in as it is and must already be escaped,
    // as FontFamily leaves it.
    if (style.font != kFallbackFonts) out += "\" font-family=\"", out += style.font;
    out += "\">\n";
    out += body;
    out += "</g>\n";
    return;
  }
  out += "<path ";
  if (style.kind == Kind::Fill) {
    out += "fill=\"";
    AppendColour(out, style.rgb);
  } else {
    out += "stroke=\"";
    AppendColour(out, style.rgb);
    // The width is in tenths, so 10 is one pixel, SVG's own default.
    if (style.width != 10) {
      out += "\" stroke-width=\"";
      AppendTenths(out, style.width);
    }
    if (style.kind == Kind::Dots) out += "\" stroke-linecap=\"round";
    if (style.dash != 0) {
      // Few patterns at few widths, asked for by every path: the last kept.
      thread_local int lastDash = 0;
      thread_local long long lastWidth = -1;
      thread_local std::string dash;
      // The pattern depends on both dash and width, so a change in either rebuilds it. The
      // starting values match no request, because dash is not 0 here. Being per thread, the cache
      // needs no lock.
      if (style.dash != lastDash || style.width != lastWidth)
        dash = DashPattern(style.dash, static_cast<double>(style.width) / 10);
      lastDash = style.dash, lastWidth = style.width;
      if (!dash.empty()) out += "\" stroke-dasharray=\"", out += dash;
    }
  }
  out += "\" d=\"";
  out += body;
  out += "\"/>\n";
}

void AppendText(std::string& out, const TextPlacement& at, std::u16string_view text) {
  out += "<text ";
  if (at.angle == 0 && at.widthPercent == 100) {
    out += "x=\"";
    AppendTenths(out, at.x);
    out += "\" y=\"";
    AppendTenths(out, at.y);
  } else {
    out += "transform=\"translate(";
    AppendTenths(out, at.x);
    out += ' ';
    AppendTenths(out, at.y);
    out += ')';
    if (at.angle != 0) {
      out += "rotate(";
      // SVG's y axis points down and its positive angles turn clockwise, hence the sign: 900
      // becomes rotate(-90). The stretch is written after the rotation, so it acts along the
      // text's own baseline.
      AppendTenths(out, -at.angle);
      out += ')';
    }
    if (at.widthPercent != 100) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "scale(%g 1)",
                    static_cast<double>(at.widthPercent) / 100);
      out += buffer;
    }
  }
  out += "\" font-size=\"";
  AppendTenths(out, at.size);
  if (at.spacing != 0) {
    out += "\" letter-spacing=\"";
    AppendTenths(out, at.spacing);
  }
  out += "\">";
  AppendXmlText(out, text);
  out += "</text>\n";
}

void AppendSvgStart(std::string& out, int width, long long heightTenths, bool favourSpeed,
                    bool blackGround) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  out += std::to_string(width);
  out += "\" height=\"";
  AppendTenths(out, heightTenths);
  // Stroked paths inherit this and write no fill of their own; without it SVG would fill them
  // black.
  out += "\" fill=\"none\"";
  if (favourSpeed) out += " shape-rendering=\"optimizeSpeed\"";
  out += " font-family=\"";
  out += kFallbackFonts;
  // Later elements paint over earlier ones, so the ground has to come first.
  out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"";
  out += blackGround ? "#000000" : "#FFFFFF";
  out += "\"/>\n";
}

void AppendSvgEnd(std::string& out) {
  out += "</svg>\n";
}

}  // namespace svg
