// How the picture's SVG text spells what the writer has decided: numbers in
// tenths of a pixel, colours, font families, XML text, path data and the
// elements that hold them. Nothing here chooses where a shape goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace svg {

// The families after a text's own font: a monospaced face whose characters
// of one byte are half as wide as the others, as the host lays texts out.
inline constexpr std::string_view kFallbackFonts = "Noto Sans Mono CJK JP,monospace";

// No coordinate of the picture lies farther out than this many pixels; a
// shape that would needs more than a picture can show and is left out.
inline constexpr double kFarthest = 1e7;

// A pixel value in tenths; false when it is not finite or lies beyond
// kFarthest, so that every number written is finite and short.
bool Tenths(double px, long long& out);

// No text's characters are stretched more than this many times their
// height: %g writes the stretch, and beyond this it would need an exponent.
inline constexpr double kMostStretch = 1e5;

// A text's stretch (its character width over its height) in hundredths;
// false unless it is above 0 and at most kMostStretch.
bool Hundredths(double ratio, long long& out);

// Tenths as the shortest decimal: 15 as "1.5", 20 as "2", 5 as ".5".
void AppendTenths(std::string& out, long long tenths);

// "#RRGGBB" of 0xRRGGBB.
void AppendColour(std::string& out, std::uint32_t rgb);

// UTF-16 text as XML character data or an attribute value: the five
// special characters escaped, and every code point that XML 1.0 does not
// allow (control characters, lone surrogates, U+FFFE and U+FFFF) left out,
// together with the other control characters (U+007F to U+009F).
void AppendXmlText(std::string& out, std::u16string_view text);

// The font-family list of a text in `font` (a name in angle brackets taken
// without them): the name quoted, without what would end the quotes or the
// list, before kFallbackFonts; kFallbackFonts alone for a name of nothing
// but blanks.
std::string FontFamily(std::u16string_view font);

// A path's data as it grows: relative numbers in tenths with the fewest
// blanks, and no command letter that repeats the one before.
class PathData {
 public:
  // One number: a blank before it unless a command letter or its own minus
  // sign sets it apart.
  void Number(long long tenths) {
    if (afterNumber_ && tenths >= 0) text_ += ' ';
    AppendTenths(text_, tenths);
    afterNumber_ = true;
  }
  // An arc's flag, 0 or 1.
  void Flag(bool on) {
    if (afterNumber_) text_ += ' ';
    text_ += on ? '1' : '0';
    afterNumber_ = true;
  }
  // A command letter, left out when it repeats the last one (a move's
  // repeat would mean a line, so a move always has its letter).
  void Command(char c) {
    if (c != command_ || c == 'm' || c == 'M' || c == 'z') {
      text_ += c;
      afterNumber_ = false;
    }
    command_ = c;
  }
  const std::string& Text() const { return text_; }
  // The data's bytes, given up (the data is empty after), and a buffer to
  // write into next: a writer of many paths passes one buffer on and
  // allocates none.
  std::string Release() {
    command_ = 0, afterNumber_ = false;
    return std::move(text_);
  }
  void Reuse(std::string buffer) {
    text_ = std::move(buffer);
    text_.clear();
  }

 private:
  std::string text_;
  char command_ = 0;
  bool afterNumber_ = false;
};

// What the shapes of one element share, written once on the element.
struct ElementStyle {
  enum class Kind { None, Stroke, Fill, Dots, Texts } kind = Kind::None;
  std::uint32_t rgb = 0;
  long long width = 0;  // Stroke and Dots: tenths of a pixel
  int dash = 0;         // Stroke: the dash pattern, 0 for none
  std::string font;     // Texts: the font-family list
  bool operator==(const ElementStyle&) const = default;
};

// One element: a path whose data is `body`, or for Texts a group of the
// texts in `body`; attributes equal to the picture's defaults (a stroke of
// one pixel, the fallback fonts) left out.
void AppendElement(std::string& out, const ElementStyle& style, std::string_view body);

// Where and how a text is drawn, in tenths of a pixel but for its angle
// (tenths of a degree, anticlockwise) and the stretch of its characters
// (hundredths).
struct TextPlacement {
  long long x = 0, y = 0, angle = 0, widthPercent = 100, size = 0, spacing = 0;
};

// A <text> element and its line end.
void AppendText(std::string& out, const TextPlacement& at, std::u16string_view text);

// The picture's opening: its size, what it asks of the rasteriser (speed
// before smoothing, for many shapes) and its ground; and its end.
void AppendSvgStart(std::string& out, int width, long long heightTenths, bool favourSpeed,
                    bool blackGround);
void AppendSvgEnd(std::string& out);

}  // namespace svg
