// The exchange writer against its floors, and the memory of a whole
// re-emission. S_EntAll and SaveTempFile on a generated drawing of about a
// million entities, against writers that format the same lines straight
// into one byte buffer (words copied, the tokens taken apart beforehand) and
// save them the same way: the part no writer can skip. Three floors, by how
// they write a number: std::to_chars in the general form with 15 digits;
// the shortest std::to_chars (fewer bytes, its own fast algorithm); and the
// writer's own short-decimal path (FormatFloatText), the strongest. Each
// ratio per run and per byte written, since the floors write other bytes.
// The same for S_EntAllp on a million lines in 100,000 curves; the growth
// of both walks from 10^5 to 10^6 entities; and the peak memory of
// `tolvar-exchange emit` on the large drawing. Rivals run interleaved, best
// of seven.
//   bench_write [ENTITIES]   (default 1000000)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/AsciiNumbers.h"
#include "common/FileSave.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "support/exchange-views/ExchangeGenerator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 7;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<TJGdata> Read(const fs::path& file, const GeneratedExchange& g) {
  if (!SaveTextLines(file.u16string(), g.lines, TextEncoding::Utf8)) std::exit(1);
  auto jg = std::make_unique<TJGdata>();
  jg->OpenTempFile(file.u16string());
  return jg;
}

// The walk and the save.
double TimeWrite(TJGdata& jg, const std::u16string& out, bool polylines) {
  jg.StopJwwGaibu();
  jg.S_Init();
  const auto start = std::chrono::steady_clock::now();
  if (polylines)
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  else
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  jg.SaveTempFile(out);
  return Seconds(start);
}

// The lines the writer buffered, taken apart as compactly as a floor can
// walk them: a byte a token saying what it is, the numbers' values in order,
// the words' and texts' lengths in order with their bytes in one pool, a
// line end after each line.
struct Tokens {
  enum Kind : std::uint8_t { kNumber, kWord, kLineEnd };
  std::vector<Kind> kinds;
  std::vector<double> numbers;
  std::vector<std::uint32_t> lengths;
  std::string pool;
};

Tokens TakeApart(const TJGdata& jg) {
  Tokens t;
  for (std::int32_t k = 0; k < jg.t_MemN; ++k) {
    const std::u16string line = jg.t_Mem[static_cast<std::size_t>(k)];
    const std::size_t quote = line.find(u'"');
    const std::size_t end = quote == std::u16string::npos ? line.size() : quote;
    for (std::size_t i = 0; i < end;) {
      std::size_t j = line.find(u' ', i);
      if (j == std::u16string::npos || j > end) j = end;
      std::string word(line.begin() + static_cast<std::ptrdiff_t>(i),
                       line.begin() + static_cast<std::ptrdiff_t>(j));
      double v = 0;
      const auto res = std::from_chars(word.data(), word.data() + word.size(), v);
      if (res.ec == std::errc() && res.ptr == word.data() + word.size()) {
        t.kinds.push_back(Tokens::kNumber);
        t.numbers.push_back(v);
      } else {
        t.kinds.push_back(Tokens::kWord);
        t.lengths.push_back(static_cast<std::uint32_t>(word.size()));
        t.pool += word;
      }
      i = j + 1;
    }
    if (quote != std::u16string::npos) {
      // The text, as many bytes as UTF-8 gives it about.
      const std::string text = "\"" + std::string(2 * (line.size() - quote - 1), 'x');
      t.kinds.push_back(Tokens::kWord);
      t.lengths.push_back(static_cast<std::uint32_t>(text.size()));
      t.pool += text;
    }
    t.kinds.push_back(Tokens::kLineEnd);
  }
  return t;
}

// How a floor writes a number.
enum class Numbers { kGeneral15, kShortest, kShortDecimal };
constexpr Numbers kFloors[] = {Numbers::kGeneral15, Numbers::kShortest, Numbers::kShortDecimal};
const char* const kFloorNames[] = {"to_chars general 15", "to_chars shortest",
                                   "short-decimal path"};

char* WriteNumber(Numbers how, double value, char* buffer) {
  switch (how) {
    case Numbers::kGeneral15:
      return std::to_chars(buffer, buffer + kNumberTextMax, value, std::chars_format::general, 15)
          .ptr;
    case Numbers::kShortest:
      return std::to_chars(buffer, buffer + kNumberTextMax, value).ptr;
    case Numbers::kShortDecimal:
      return buffer + FormatFloatText(value, buffer);
  }
  return buffer;
}

double TimeFloor(const Tokens& t, const std::u16string& out, std::size_t* bytesWritten,
                 Numbers how = Numbers::kGeneral15) {
  const auto start = std::chrono::steady_clock::now();
  std::string bytes = "\xEF\xBB\xBF";
  bytes.reserve(t.pool.size() + t.kinds.size() * 12);
  bool first = true;
  char buffer[kNumberTextMax];
  const double* number = t.numbers.data();
  const std::uint32_t* length = t.lengths.data();
  const char* word = t.pool.data();
  for (const Tokens::Kind kind : t.kinds) {
    if (kind == Tokens::kLineEnd) {
      bytes += "\r\n";
      first = true;
      continue;
    }
    if (!first) bytes += ' ';
    first = false;
    if (kind == Tokens::kNumber) {
      bytes.append(buffer, WriteNumber(how, *number++, buffer));
    } else {
      bytes.append(word, *length);
      word += *length++;
    }
  }
  ReplaceFileAtomically(out, bytes);
  *bytesWritten = bytes.size();
  return Seconds(start);
}

// The peak resident memory of one run of a program, in bytes.
double PeakMemoryOf(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

void Goal(const char* name, double value, double limit, const char* unit = "") {
  std::printf("%-22s %.2f%s  (goal <= %.2f%s: %s)\n", name, value, unit, limit, unit,
              value <= limit ? "met" : "not met");
}

// The peak memory of `tolvar-exchange emit` on the large drawing, best of
// three. Measured first, while this process is still small: a new program's
// peak counts the memory of the process that started it.
double EmitPeak(const fs::path& folder, std::int64_t n) {
  const fs::path model = folder / "big.txt";
  // The drawing is made by a process of its own, so that this one stays small.
  const pid_t maker = fork();
  if (maker == 0) {
    const GeneratedExchange g = GenerateExchange(n);
    _exit(SaveTextLines(model.u16string(), g.lines, TextEncoding::Utf8) ? 0 : 1);
  }
  int status = 0;
  if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  double peak = 1e30;
  for (int run = 0; run < 3; ++run) {
    const double p = PeakMemoryOf(
        {TOLVAR_EXCHANGE_TOOL, "emit", model.string(), "-o", (folder / "emitted.txt").string()});
    if (p < 0) return -1;
    peak = std::min(peak, p);
  }
  std::printf("emit of a %.1f MB drawing, output %.1f MB\n",
              static_cast<double>(fs::file_size(model)) / 1e6,
              static_cast<double>(fs::file_size(folder / "emitted.txt")) / 1e6);
  return peak;
}

// The least peak memory of three runs of the tool's command `args` on the
// large drawing made by EmitPeak.
double BestPeak(std::vector<std::string> args) {
  double peak = 1e30;
  for (int run = 0; run < 3; ++run) {
    const double p = PeakMemoryOf(args);
    if (p < 0) return -1;
    peak = std::min(peak, p);
  }
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const fs::path folder = fs::temp_directory_path() / "tolvar-bench-write";
  fs::create_directories(folder);
  const std::u16string out = (folder / "out.txt").u16string();
  const double emitPeak = EmitPeak(folder, n);
  if (emitPeak < 0) {
    std::fprintf(stderr, "tolvar-exchange emit failed\n");
    return 1;
  }
  Goal("emit peak memory", emitPeak / 1e6, 160, " MB");
  // render holds the model and the picture's text, never the drawn shapes
  // beside them: its peak against reading the model alone (stat's peak).
  const std::string model = (folder / "big.txt").string();
  const double statPeak = BestPeak({TOLVAR_EXCHANGE_TOOL, "stat", model});
  const double renderPeak =
      BestPeak({TOLVAR_EXCHANGE_TOOL, "render", model, "-o", (folder / "big.svg").string()});
  if (statPeak < 0 || renderPeak < 0) {
    std::fprintf(stderr, "tolvar-exchange stat or render failed\n");
    return 1;
  }
  std::printf("the model read alone (stat) peaks at %.1f MB; the picture is %.1f MB\n",
              statPeak / 1e6, static_cast<double>(fs::file_size(folder / "big.svg")) / 1e6);
  Goal("render peak memory", renderPeak / 1e6, 2 * statPeak / 1e6, " MB");

  auto big = Read(folder / "big.txt", GenerateExchange(n));
  auto small = Read(folder / "small.txt", GenerateExchange(n / 10));
  auto curves = Read(folder / "curves.txt", GenerateCurves(n / 10, 10));
  auto fewCurves = Read(folder / "few-curves.txt", GenerateCurves(n / 100, 10));
  TimeWrite(*big, out, false);
  const Tokens bigTokens = TakeApart(*big);
  TimeWrite(*curves, out, true);
  const Tokens curveTokens = TakeApart(*curves);

  double all = 1e30, allSmall = 1e30, allp = 1e30, floorP = 1e30, allpSmall = 1e30;
  double floors[3] = {1e30, 1e30, 1e30};
  std::size_t bytes = 0, floorBytes[3] = {0, 0, 0};
  for (int run = 0; run < kRuns; ++run) {
    all = std::min(all, TimeWrite(*big, out, false));
    bytes = fs::file_size(fs::path(out));
    for (int f = 0; f < 3; ++f)
      floors[f] = std::min(floors[f], TimeFloor(bigTokens, out, &floorBytes[f], kFloors[f]));
    allSmall = std::min(allSmall, TimeWrite(*small, out, false));
    allp = std::min(allp, TimeWrite(*curves, out, true));
    std::size_t ignored;
    floorP = std::min(floorP, TimeFloor(curveTokens, out, &ignored, Numbers::kShortDecimal));
    allpSmall = std::min(allpSmall, TimeWrite(*fewCurves, out, true));
  }

  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("S_EntAll+save          %d entities, %.1f MB: %.3f s  %.1f MB/s  %.0f entities/s\n",
              big->EntN, mb, all, mb / all, big->EntN / all);
  // Per byte: the writer's seconds a byte over the floor's.
  const double perByte = all / static_cast<double>(bytes);
  int strongest = 0;
  for (int f = 0; f < 3; ++f) {
    const double floorPerByte = floors[f] / static_cast<double>(floorBytes[f]);
    std::printf(
        "floor, %-20s %.3f s, %.1f MB (the same lines into one byte buffer, saved alike): "
        "writer/floor %.2f a run, %.2f a byte\n",
        kFloorNames[f], floors[f], static_cast<double>(floorBytes[f]) / 1e6, all / floors[f],
        perByte / floorPerByte);
    if (floorPerByte < floors[strongest] / static_cast<double>(floorBytes[strongest]))
      strongest = f;
  }
  std::printf("the strongest floor a byte: %s\n", kFloorNames[strongest]);
  Goal("S_EntAll+save/strongest floor, a byte",
       perByte / (floors[strongest] / static_cast<double>(floorBytes[strongest])), 1.0);
  std::printf("S_EntAllp+save         %d lines in %lld curves: %.3f s  %.0f entities/s\n",
              curves->EntN, static_cast<long long>(n / 10), allp, curves->EntN / allp);
  std::printf("floor                  %.3f s  (the same polyline lines, the short-decimal path)\n",
              floorP);
  Goal("S_EntAllp+save/floor", allp / floorP, 1.0);
  Goal("growth S_EntAll", all / allSmall, 10.5);
  Goal("growth S_EntAllp", allp / allpSmall, 10.5);
  fs::remove_all(folder);
  return 0;
}
