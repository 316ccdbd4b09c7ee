// Reading the exchange file: the file, the splitting into fields, and the
// classification of every line in its fixed order.
#include "common/TextFile.h"
#include "exchange/JwwFields.h"

void TJGdata::Fields::Split(std::u16string_view line) {
  buffer_.clear();
  int current = 0;
  start_[0] = 0;
  bool splitting = true;
  bool overflow = false;  // past the last field: the rest is dropped
  const std::size_t size = line.size();
  auto append = [&](char16_t u) {
    if (!overflow) buffer_.push_back(u);
  };
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t u = line[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < size && line[i + 1] >= 0xDC00 &&
        line[i + 1] <= 0xDFFF) {
      append(u);
      append(line[++i]);
      continue;
    }
    if (splitting) {
      if (u == u'"') {
        splitting = false;
        continue;
      }
      if (u == u'=') {
        append(u);
        splitting = false;
        continue;
      }
      if (u == u' ' || u == u'\t') {
        if (!overflow && buffer_.size() > start_[current]) {
          if (current + 1 == kMaxFields) {
            overflow = true;
          } else {
            start_[++current] = static_cast<std::uint32_t>(buffer_.size());
          }
        }
        continue;
      }
    }
    if (u < 0x20) continue;
    if (u >= 0xFF61 && u <= 0xFF9F) continue;
    append(u);
  }
  n = current + 1;
  start_[current + 1] = static_cast<std::uint32_t>(buffer_.size());
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!SafeFileExists(fn)) return false;
  std::u16string text;
  TextEncoding encoding;
  if (!ReadTextFile(fn, text, encoding)) return false;
  if (encoding == TextEncoding::Utf8) MojiCode = true;
  Fields fields;
  ForEachLine(text, [&](std::u16string_view line) {
    fields.Split(line);
    if (fields.n == 1 && fields[0].empty()) return;
    ApplyLine(fields);
  });
  return true;
}

void TJGdata::ParseLine(std::u16string_view line) {
  Fields fields;
  fields.Split(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// The rows are tried in order and the first that holds is applied; a row
// whose word matches but whose field count does not lets the later rows try.
void TJGdata::ApplyLine(const Fields& f) {
  if (ApplyHeaderLine(f) || ApplyAttributeLine(f) || ApplyMarkerLine(f)) return;
  ApplyEntityLine(f);
}
