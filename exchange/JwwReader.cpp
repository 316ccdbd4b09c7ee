// Reading the exchange file: the file, the splitting into fields, and the
// classification of every line in its fixed order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/TextFile.h"
#include "exchange/JwwFields.h"

void TJGdata::Fields::Split(std::u16string_view line) {
  // Fields never hold more units than the line: write through a pointer into
  // a buffer of that size.
  if (buffer_.size() < line.size()) buffer_.resize(line.size());
  SplitInto(line, buffer_.data());
}

void TJGdata::Fields::SplitInPlace(std::span<char16_t> line) {
  SplitInto(std::u16string_view(line.data(), line.size()), line.data());
}

void TJGdata::Fields::SplitInto(std::u16string_view line, char16_t* const base) {
  base_ = base;
  char16_t* out = base;
  int current = 0;
  start_[0] = 0;
  bool splitting = true;
  bool overflow = false;  // past the last field: the rest is dropped
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  auto plain = [](char16_t u) { return u > u' ' && u != u'"' && u != u'=' && u < 0xD800; };
  while (p < end) {
    // The common case first: a run of characters that are simply kept,
    // moved only when something before them was dropped.
    if (plain(*p)) {
      const char16_t* run = p;
      while (++p < end && plain(*p)) {
      }
      if (!overflow) {
        if (out != run) std::memmove(out, run, static_cast<std::size_t>(p - run) * sizeof *p);
        out += p - run;
      }
      continue;
    }
    const char16_t u = *p++;
    if (u >= 0xD800 && u <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      if (!overflow) {
        *out++ = u;
        *out++ = *p;
      }
      ++p;
      continue;
    }
    if (splitting) {
      if (u == u'"') {
        splitting = false;
        continue;
      }
      if (u == u'=') {
        if (!overflow) *out++ = u;
        splitting = false;
        continue;
      }
      if (u == u' ' || u == u'\t') {
        const auto written = static_cast<std::size_t>(out - base);
        if (!overflow && written > start_[current]) {
          if (current + 1 == kMaxFields)
            overflow = true;
          else
            start_[++current] = written;
        }
        continue;
      }
    }
    if (u < 0x20) continue;
    if (u >= 0xFF61 && u <= 0xFF9F) continue;
    if (!overflow) *out++ = u;
  }
  n = current + 1;
  start_[current + 1] = static_cast<std::size_t>(out - base);
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  TextEncoding encoding;
  return OpenTempFile(fn, encoding);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, TextEncoding& detected) {
  detected = TextEncoding::Ansi;
  MojiCode = false;
  if (!SafeFileExists(fn)) return false;
  return ReadLines([&](LineSink& sink) { return ForEachFileLine(fn, detected, sink); }, detected);
}

bool TJGdata::OpenTempBytes(std::string_view bytes) {
  TextEncoding detected = TextEncoding::Ansi;
  MojiCode = false;
  return ReadLines(
      [&](LineSink& sink) {
        ForEachLineOfBytes(bytes, detected, sink);
        return true;
      },
      detected);
}

// The reader's end of the line pipeline: lines of four numbers straight from
// their bytes, every other line split where it lies.
class TJGdata::Sink : public LineSink {
 public:
  explicit Sink(TJGdata& jg) : jg_(jg) {}
  bool TakeAscii(std::string_view line) override {
    Count(line.size());
    counted_ = !jg_.ParseAsciiLine(line);  // then it comes to Take, counted
    return !counted_;
  }
  void Take(std::span<char16_t> line) override {
    if (!counted_) Count(line.size());
    counted_ = false;
    jg_.ParseLine(fields_, line);
  }
  // The entities to come are estimated from the lines after the header:
  // the part of the file they stand in, scaled to what is left of it. Only a
  // file much larger than its first piece is worth sizing ahead.
  void FirstPiece(long long taken, long long size) override {
    if (taken <= 0 || size <= 4 * taken || entityUnits_ <= 0) return;
    const double rest = static_cast<double>(size - taken);
    jg_.ReserveFor(1 + rest / static_cast<double>(entityUnits_));
  }

 private:
  // The units of the lines from the first entity on (each with its end).
  void Count(std::size_t units) {
    if (jg_.EntN > 0 || entityUnits_ > 0) entityUnits_ += static_cast<long long>(units) + 2;
  }
  TJGdata& jg_;
  Fields fields_;
  long long entityUnits_ = 0;
  bool counted_ = false;
};

bool TJGdata::ReadLines(const std::function<bool(LineSink&)>& source,
                        const TextEncoding& detected) {
  try {
    Sink sink(*this);
    const bool read = source(sink);
    if (read && detected == TextEncoding::Utf8) MojiCode = true;
    return read;
  } catch (const std::bad_alloc&) {
    // Too large for the memory at hand: nothing half read stays.
    DataFree();
    RGB.Fill(0);
    DataInit();
    return false;
  }
}

void TJGdata::ReserveFor(double factor) {
  auto reserve = [&](auto& array, std::int32_t count) {
    // What the first piece held, scaled to the file, and a little over.
    const double wanted = std::ceil(count * factor * 1.03);
    if (count > 0 && wanted > static_cast<double>(array.capacity()))
      array.reserve(static_cast<std::size_t>(std::min(wanted, 1e9)));
  };
  reserve(EntNo, EntN);
  reserve(EntLine, EntLineN), reserve(EntCirc, EntCircN), reserve(EntArc, EntArcN);
  reserve(EntText, EntTextN), reserve(EntPnt, EntPntN), reserve(EntMark, EntMarkN);
  reserve(EntDim, EntDimN), reserve(EntBlk, EntBlkN), reserve(EntSld2, EntSld2N);
  reserve(EntSld3, EntSld3N), reserve(EntSld4, EntSld4N), reserve(EntSldC, EntSldCN);
  reserve(EntSldE, EntSldEN), reserve(EntSldO, EntSldON), reserve(EntSldG, EntSldGN);
}

bool TJGdata::ParseAsciiLine(std::string_view line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p == end) return true;  // a line of blanks holds nothing
  const char first = *p;
  if (!((first >= '0' && first <= '9') || first == '-' || first == '.' || first == '+'))
    return false;
  // Blank-separated fields; a control character, a double quote or an
  // equals sign changes how the text is split: such a line goes that way.
  std::string_view fields[4];
  int n = 0;
  while (p < end) {
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t') {
      const auto b = static_cast<unsigned char>(*p);
      if (b < 0x20 || b == '"' || b == '=') return false;
      ++p;
    }
    if (n < 4) fields[n] = std::string_view(start, static_cast<std::size_t>(p - start));
    ++n;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  }
  // Blanks after the last value open one more field, empty, and it counts.
  if (end[-1] == ' ' || end[-1] == '\t') ++n;
  // A line that starts like a number is a segment when it has four fields,
  // and nothing otherwise.
  if (n == 4)
    ReadSegment(ToFloat(fields[0]), ToFloat(fields[1]), ToFloat(fields[2]), ToFloat(fields[3]));
  return true;
}

void TJGdata::ParseLine(std::u16string_view line) {
  Fields fields;
  ParseLine(fields, line);
}

// With the fields of the caller, reused from line to line.
void TJGdata::ParseLine(Fields& fields, std::u16string_view line) {
  fields.Split(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// A line of the reader's own, split where it lies.
void TJGdata::ParseLine(Fields& fields, std::span<char16_t> line) {
  fields.SplitInPlace(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// The rows are tried in order and the first that holds is applied; a row
// whose word matches but whose field count does not lets the later rows try.
void TJGdata::ApplyLine(const Fields& f) {
  // Every command word starts with a letter or "#", and only row 1 looks
  // inside the first field (for "file="): a first field that starts like a
  // number and holds no "=" can only be a line segment.
  const std::u16string_view f0 = f[0];
  const char16_t first = f0[0];
  const bool numeric =
      (first >= u'0' && first <= u'9') || first == u'-' || first == u'.' || first == u'+';
  if (numeric && f0.find(u'=') == std::u16string_view::npos) {
    if (f.n == 4) ReadSegment(f);
    return;
  }
  if (ApplyHeaderLine(f) || ApplyAttributeLine(f) || ApplyMarkerLine(f)) return;
  ApplyEntityLine(f);
}
