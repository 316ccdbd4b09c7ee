// Fuzz target: any bytes as an exchange file, read in memory exactly as a
// file is. The reader must neither crash, hang nor index outside an array,
// and the model must stay consistent. The file must read to the model that
// its decoded lines give one by one through the general path (the lines of
// ASCII, and of UTF-8 whose first field is ASCII, are read from their
// bytes, split on their bytes, their numbers eight digits at a time), and
// the same text saved in UTF-8 and in UTF-16 must read to the same model as
// in the ANSI code page. Read in parallel, in windows of one line and of a
// few lines, it must give the same model. A line of numbers taken whole
// gives what it gives read field after field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextFile.h"
#include "common/TextLines.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwLinesScan.h"
#include "support/exchange-views/ExchangeJson.h"
#include "tests/ExchangeProbe.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string ModelOf(std::string_view bytes) {
  TJGdata jg;
  jg.OpenTempBytes(bytes);
  jg.MojiCode = false;
  return ExchangeToJson(jg);
}

void CheckReadsAsItsLines(std::string_view bytes) {
  TextEncoding detected;
  const std::u16string text = DecodeText(bytes, detected);
  TJGdata byLines;
  TJGdataProbe probe(byLines);
  for (std::u16string_view line : SplitLines(text)) probe.Line(line);
  Check(ModelOf(bytes) == ExchangeToJson(byLines));
}

void CheckEveryEncodingReadsAlike(std::string_view bytes) {
  if (EncodingOfBytes(bytes) != TextEncoding::Ansi) return;
  TextEncoding detected;
  const std::u16string text = DecodeText(bytes, detected);
  const std::string expected = ModelOf(bytes);
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE})
    Check(ModelOf(EncodeText(text, encoding)) == expected);
}

void CheckParallelReadsAlike(std::string_view bytes) {
  const std::string expected = ModelOf(bytes);
  struct Split {
    std::size_t window;
    int threads;
  };
  for (const Split split : {Split{1, 2}, Split{64, 3}}) {
    TJGdata jg;
    TJGdataProbe(jg).ReadBytesInWindows(bytes, split.window, split.threads);
    jg.MojiCode = false;
    Check(ExchangeToJson(jg) == expected);
  }
}

// Every line (between line feeds, from each of its bytes that is no blank, as
// the reader starts) scanned as a line of numbers both ways, with digits in
// the read-ahead after it.
void CheckNumberLinesBothWays(std::string_view bytes) {
  std::vector<char> line;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == bytes.npos) end = bytes.size();
    line.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t length = line.size();
    line.resize(length + kLineReadAhead, '7');
    for (std::size_t from = 0; from < length; ++from) {
      if (line[from] == ' ' || line[from] == '\t') continue;
      double whole[4], byFields[4];
      const char* p = line.data() + from;
      const jww::NumberLine kind = jww::ScanNumberLine(p, line.data() + length, whole);
      Check(kind == jww::ScanNumberLineFieldByField(p, line.data() + length, byFields));
      Check(kind != jww::NumberLine::kSegment || std::memcmp(whole, byFields, sizeof whole) == 0);
      Check(kind == jww::ScanNumberLineBaseline(p, line.data() + length, whole));
      Check(kind != jww::NumberLine::kSegment || std::memcmp(whole, byFields, sizeof whole) == 0);
    }
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJGdata jg;
  jg.OpenTempBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::int32_t counts = jg.EntLineN + jg.EntCircN + jg.EntArcN + jg.EntTextN + jg.EntPntN +
                              jg.EntMarkN + jg.EntDimN + jg.EntBlkN + jg.EntSld2N + jg.EntSld3N +
                              jg.EntSld4N + jg.EntSldCN + jg.EntSldEN + jg.EntSldON + jg.EntSldGN;
  Check(counts == jg.EntN);
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    const TJwwEntNo& at = jg.EntNo[static_cast<std::size_t>(k)];
    Check(at.yn >= 1 && at.yn <= 15 && at.no >= 0);
  }
  Check(jg.EntNo.size() % 1000 == 0);
  CheckNumberLinesBothWays(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckReadsAsItsLines(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckEveryEncodingReadsAlike(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckParallelReadsAlike(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
