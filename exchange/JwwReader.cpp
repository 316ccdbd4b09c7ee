// Reading the exchange file: the file, the splitting into fields, and the
// classification of every line in its fixed order.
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
  return ReadLines(
      [&](const EditableLineVisitor& visit) {
        return ForEachEditableFileLine(fn, detected, visit);
      },
      detected);
}

bool TJGdata::OpenTempBytes(std::string_view bytes) {
  TextEncoding detected = TextEncoding::Ansi;
  MojiCode = false;
  return ReadLines(
      [&](const EditableLineVisitor& visit) {
        ForEachEditableLineOfBytes(bytes, detected, visit);
        return true;
      },
      detected);
}

bool TJGdata::ReadLines(const std::function<bool(const EditableLineVisitor&)>& source,
                        const TextEncoding& detected) {
  try {
    Fields fields;
    const bool read = source([&](std::span<char16_t> line) { ParseLine(fields, line); });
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
