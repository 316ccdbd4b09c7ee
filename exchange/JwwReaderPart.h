// The reader, one line at a time: a part of TJGdata that sees its insides,
// through the class's door for its own parts (not installed). A line of
// ASCII bytes is read from its bytes, any other line as UTF-16 text; both
// end in the same rows, so both give the same model.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "common/TextFile.h"
#include "common/TextLines.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwReadGrowth.h"

namespace jww {
struct Reader {};
}  // namespace jww

template <>
struct TJGdata::Inside<jww::Reader> {
  template <class Char>
  using FieldsOf = jww::FieldsOf<Char>;
  using Fields = jww::Fields;

  TJGdata& jg;

  void ParseLine(std::u16string_view line);
  void ParseLine(Fields& fields, std::u16string_view line);
  void ParseLine(Fields& fields, std::span<char16_t> line);
  class Sink;  // the reader's end of the line pipeline
  bool ReadLines(const std::function<bool(LineSink&)>& source, const TextEncoding& detected);
  // A line of ASCII straight from its bytes (kLineReadAhead readable after
  // it): a line of numbers read as it is scanned, any other line split
  // where it lies.
  void ParseAsciiLine(FieldsOf<char>& fields, std::span<char> line);
  template <class Char>
  void ApplyLine(const FieldsOf<Char>& f);
  template <class Char>
  bool ApplyHeaderLine(const FieldsOf<Char>& f);
  template <class Char>
  bool ApplyAttributeLine(const FieldsOf<Char>& f);
  template <class Char>
  bool ApplyMarkerLine(const FieldsOf<Char>& f);
  template <class Char>
  bool ApplyEntityLine(const FieldsOf<Char>& f);
  template <class Char>
  void ReadText(const FieldsOf<Char>& f, TJwwEntText& text, std::int32_t wordNo);
  template <class Char>
  void ReadSolid(const FieldsOf<Char>& f, int corners);
  void ReadSegment(double x1, double y1, double x2, double y2);
  // A record appended to its array and to the drawing order, written once,
  // stamped with the working attributes (see ReadGrowth).
  template <class T>
  T& Add(std::int32_t kind, std::vector<T>& array, std::int32_t& count) {
    jww::AppendOnce(jg.EntNo, jg.EntN) = {kind, count};
    T& record = jww::AppendOnce(array, count);
    jg.GetWorkAttr(record.att);
    return record;
  }
};
