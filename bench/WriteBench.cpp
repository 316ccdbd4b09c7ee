// The exchange writer's throughput: S_EntAll and SaveTempFile on a generated
// file of about a million entities, against a baseline writer that formats
// the same numbers with std::to_chars (general, 15 digits) and saves the
// same lines the same way; S_EntAllp on a million lines in 100,000 curves;
// and the growth of both walks from 10^5 to 10^6 entities.
//   bench_write [ENTITIES]   (default 1000000)
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/FileSave.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "support/ExchangeGenerator.h"

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<TJGdata> Read(const fs::path& folder, const char* name,
                              const GeneratedExchange& g) {
  const std::u16string file = (folder / name).u16string();
  if (!SaveTextLines(file, g.lines, TextEncoding::Utf8)) std::exit(1);
  auto jg = std::make_unique<TJGdata>();
  jg->OpenTempFile(file);
  return jg;
}

struct Written {
  double seconds;
  std::size_t bytes;
};

// Best of three: the walk and the save.
Written TimeWrite(TJGdata& jg, const std::u16string& out, bool polylines) {
  Written best{1e30, 0};
  for (int run = 0; run < 3; ++run) {
    jg.StopJwwGaibu();
    jg.S_Init();
    const auto start = std::chrono::steady_clock::now();
    if (polylines)
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    jg.SaveTempFile(out);
    const double t = Seconds(start);
    if (t < best.seconds) best = {t, static_cast<std::size_t>(fs::file_size(fs::path(out)))};
  }
  return best;
}

// The same lines, their numbers parsed beforehand and formatted again by
// std::to_chars, the other words copied; saved through the same atomic save.
struct Piece {
  bool number;
  double value;
  std::string text;
};

double TimeBaseline(const TJGdata& jg, const std::u16string& out) {
  std::vector<std::vector<Piece>> lines;
  lines.reserve(static_cast<std::size_t>(jg.t_MemN));
  for (std::int32_t k = 0; k < jg.t_MemN; ++k) {
    const std::u16string& line = jg.t_Mem[static_cast<std::size_t>(k)];
    std::vector<Piece> pieces;
    std::size_t i = 0;
    const std::size_t quote = line.find(u'"');
    const std::size_t end = quote == std::u16string::npos ? line.size() : quote;
    while (i < end) {
      std::size_t j = line.find(u' ', i);
      if (j == std::u16string::npos || j > end) j = end;
      std::string word(line.begin() + static_cast<std::ptrdiff_t>(i),
                       line.begin() + static_cast<std::ptrdiff_t>(j));
      double v = 0;
      const auto res = std::from_chars(word.data(), word.data() + word.size(), v);
      const bool number = res.ec == std::errc() && res.ptr == word.data() + word.size();
      pieces.push_back({number, v, number ? std::string() : word});
      i = j + 1;
    }
    if (quote != std::u16string::npos)
      pieces.push_back({false, 0, "\"" + std::string(line.size() - quote - 1, 'x')});
    lines.push_back(std::move(pieces));
  }
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::string bytes = "\xEF\xBB\xBF";
    bytes.reserve(static_cast<std::size_t>(jg.t_MemN) * 40);
    char buffer[32];
    for (const auto& pieces : lines) {
      bool first = true;
      for (const Piece& p : pieces) {
        if (!first) bytes += ' ';
        first = false;
        if (p.number)
          bytes.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, p.value,
                                             std::chars_format::general, 15)
                                   .ptr);
        else
          bytes += p.text;
      }
      bytes += "\r\n";
    }
    ReplaceFileAtomically(out, bytes);
    const double t = Seconds(start);
    best = t < best ? t : best;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const fs::path folder = fs::temp_directory_path() / "tolvar-bench-write";
  fs::create_directories(folder);
  const std::u16string out = (folder / "out.txt").u16string();

  auto big = Read(folder, "big.txt", GenerateExchange(n));
  auto small = Read(folder, "small.txt", GenerateExchange(n / 10));
  auto curves = Read(folder, "curves.txt", GenerateCurves(n / 10, 10));
  auto fewCurves = Read(folder, "few-curves.txt", GenerateCurves(n / 100, 10));

  const Written all = TimeWrite(*big, out, false);
  const double baseline = TimeBaseline(*big, out);
  const Written allSmall = TimeWrite(*small, out, false);
  const Written allp = TimeWrite(*curves, out, true);
  const double baselineP = TimeBaseline(*curves, out);
  const Written allpSmall = TimeWrite(*fewCurves, out, true);

  const double mb = static_cast<double>(all.bytes) / 1e6;
  std::printf("S_EntAll+save     %d entities, %.1f MB: %.3f s  %.1f MB/s  %.0f entities/s\n",
              big->EntN, mb, all.seconds, mb / all.seconds, big->EntN / all.seconds);
  std::printf("baseline writer   %.3f s  (the same lines, numbers by std::to_chars)\n", baseline);
  auto goal = [](const char* name, double value, double limit) {
    std::printf("%-17s %.2f  (goal <= %.2f: %s)\n", name, value, limit,
                value <= limit ? "met" : "not met");
  };
  goal("ours/baseline", all.seconds / baseline, 0.8);
  std::printf("S_EntAllp+save    %d lines in %lld curves: %.3f s  %.0f entities/s\n", curves->EntN,
              static_cast<long long>(n / 10), allp.seconds, curves->EntN / allp.seconds);
  std::printf("baseline writer   %.3f s  (the same polyline lines by std::to_chars)\n", baselineP);
  goal("p: ours/baseline", allp.seconds / baselineP, 0.8);
  goal("growth S_EntAll", all.seconds / allSmall.seconds, 10.5);
  goal("growth S_EntAllp", allp.seconds / allpSmall.seconds, 10.5);
  fs::remove_all(folder);
  return 0;
}
