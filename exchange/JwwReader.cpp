// Reading the exchange file: the file, the splitting into fields, and the
// classification of every line in its fixed order.
#include "common/TextFile.h"
#include "exchange/JwwFields.h"

void TJGdata::Fields::Split(std::u16string_view line) {
  // Fields never hold more units than the line: write through a pointer into
  // a buffer of that size and cut it to what was written.
  if (buffer_.size() < line.size()) buffer_.resize(line.size());
  char16_t* const base = buffer_.data();
  char16_t* out = base;
  int current = 0;
  start_[0] = 0;
  bool splitting = true;
  bool overflow = false;  // past the last field: the rest is dropped
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  while (p < end) {
    const char16_t u = *p++;
    // The common case first: a character that is simply kept.
    if (u > u' ' && u != u'"' && u != u'=' && u < 0xD800) {
      if (!overflow) *out++ = u;
      continue;
    }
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
        const auto written = static_cast<std::uint32_t>(out - base);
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
  start_[current + 1] = static_cast<std::uint32_t>(out - base);
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!SafeFileExists(fn)) return false;
  Fields fields;
  TextEncoding encoding;
  const bool read =
      ForEachFileLine(fn, encoding, [&](std::u16string_view line) { ParseLine(fields, line); });
  if (read && encoding == TextEncoding::Utf8) MojiCode = true;
  return read;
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
