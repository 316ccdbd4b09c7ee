#include "app/LineAttrKeys.h"

#include "common/MyFunc.h"

namespace {

std::u16string Tabs(int count) {
  return u"{TAB " + IntToText(count) + u"} ";
}
std::u16string Ups(int count) {
  return u"{UP " + IntToText(count) + u"} ";
}

// Types below 20 are picked in a list of their own: "1", then the type.
std::u16string TypeTail(int type) {
  if (type == 1) return u"1 ";
  if (type > 9) return u"1" + IntToText(type - 10);
  return u"1" + Tabs(type - 1);
}

// The colour and type part, by the kind of colour: none, a standard colour
// (9 moves up once where the others move up c + 1 times), an SXF colour
// (101 to 116).
std::u16string ColourAndType(int c, int t) {
  if (c == -1) {
    if (t == -1) return u"";
    if (t < 20) return u"{TAB} " + TypeTail(t);
    return Tabs(t - 12);
  }
  if (c < 100) {
    const std::u16string colour = u"{TAB} " + Tabs(c + 1);
    if (t == -1) return colour;
    if (t < 20) return colour + TypeTail(t);
    return colour + (c == 9 ? u"{UP} " : Ups(c + 1)) + Tabs(t - 12);
  }
  const std::u16string colour = Tabs(c - 99);
  if (t == -1) return colour;
  if (t < 20) return colour + Ups(c - 99) + TypeTail(t);
  return colour + Tabs(t - c + 86);
}

}  // namespace

std::u16string ComposeLineAttrKeys(int colour, int type, int width, bool colour1ControlFound) {
  std::u16string keys = colour1ControlFound ? u"{TAB} " : u"";
  if (width >= 0) keys += u"~{TAB}" + IntToText(width) + u"{TAB}";
  keys += ColourAndType(colour, type);
  keys += u"{ENTER}";
  return keys;
}
