// Large, realistic exchange files for benchmarks and tests: a mix of every
// entity kind with attribute lines, curves, dimensions and texts with
// Japanese characters, the same for the same seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GeneratedExchange {
  std::vector<std::u16string> lines;
  std::int64_t entities = 0;  // as the reader will count them
};

GeneratedExchange GenerateExchange(std::int64_t entities, std::uint64_t seed = 1);

// A file of `curves` curves of `segmentsPerCurve` segments each, for the
// curve walk of the re-emission.
GeneratedExchange GenerateCurves(std::int64_t curves, int segmentsPerCurve, std::uint64_t seed = 1);

// The bytes of a file in UTF-16 little-endian with its mark, CR LF after
// every line.
std::string EncodeUtf16Le(const std::vector<std::u16string>& lines);
