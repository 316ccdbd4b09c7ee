// The exchange reader against its floor on generated drawings of about a
// million entities: the floor reads the file into a buffer in memory, splits it
// into lines and blank-separated fields and converts every numeric field
// with std::from_chars on one thread, which no correct reader can skip; a
// read-only floor only reads the file. Prints MB/s, entities/s, the ratio
// reader / floor for the default thread count, one, two and four threads,
// the cost of code page 932 and UTF-16 against UTF-8, the peak heap bytes
// per entity, and the growth of the reader's time (and the floor's) from
// 10^5 to 10^6 entities. Rivals run interleaved, nine runs each, best and
// median; each figure with its goal.
//   bench_read [ENTITIES]   (default 1000000)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/MemoryCounter.h"
#include "common/AtomicReplace.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Services.h"
#include "support/exchange-views/ExchangeGenerator.h"

namespace {

namespace fs = std::filesystem;

double Seconds(const std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Sample {
  std::u16string path;
  std::size_t bytes = 0;
  std::int64_t entities = 0;
};

Sample Write(const fs::path& folder, const char* name, const GeneratedExchange& file,
             const std::string& bytes) {
  Sample s{(folder / name).u16string(), bytes.size(), file.entities};
  if (!ReplaceFileAtomically(s.path, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", name);
    std::exit(1);
  }
  return s;
}

constexpr int kRuns = 9;

// One read in a fresh model on `threads` threads (0: as many as help);
// with `peakBytes`, the peak heap of the read over what was held before, and
// what the model holds afterwards.
double TimeRead(const Sample& s, int threads, std::size_t* peakBytes = nullptr,
                std::size_t* heldBytes = nullptr) {
  memory::ResetPeak();
  const std::size_t before = memory::Current();
  const auto start = std::chrono::steady_clock::now();
  auto jg = std::make_unique<TJGdata>();
  jg->SetReadThreads(threads);
  jg->OpenTempFile(s.path);
  const double t = Seconds(start);
  if (jg->EntN != s.entities) {
    std::fprintf(stderr, "read %d entities, expected %lld\n", jg->EntN,
                 static_cast<long long>(s.entities));
    std::exit(1);
  }
  if (peakBytes) *peakBytes = memory::Peak() - before;
  if (heldBytes) *heldBytes = memory::Current() - before;
  return t;
}

// Every field of every line that starts like a number, as ASCII, one after
// the other; `ends` marks where each token ends.
struct Tokens {
  std::string chars;
  std::vector<std::uint32_t> ends;
};

Tokens NumericTokens(const std::vector<std::u16string>& lines) {
  Tokens t;
  for (const auto& line : lines) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == u' ') ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != u' ') ++i;
      if (i == start) break;
      const char16_t c = line[start];
      if (line[start] == u'"') break;
      if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') {
        for (std::size_t k = start; k < i; ++k) t.chars.push_back(static_cast<char>(line[k]));
        t.ends.push_back(static_cast<std::uint32_t>(t.chars.size()));
      }
    }
  }
  return t;
}

double TimeBaseline(const Tokens& t) {
  double best = 1e30, sum = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t from = 0;
    for (std::uint32_t end : t.ends) {
      double v = 0;
      std::from_chars(t.chars.data() + from, t.chars.data() + end, v);
      sum += v;
      from = end;
    }
    const double s = Seconds(start);
    best = s < best ? s : best;
  }
  if (sum == 1.2345) std::puts("");  // keeps the conversions
  return best;
}

// The floors read into buffers kept from run to run: their pages are in
// memory already, so no floor pays for faults (the strongest floor).
std::string& FloorBuffer() {
  static std::string bytes;
  return bytes;
}

// The complete lines of [p, end) split into blank-separated fields, every
// numeric field converted by std::from_chars into the sum.
void ParseFloorLines(const char* p, const char* const end, double& sum) {
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (!lineEnd) lineEnd = end;
    const char* q = p;
    while (q < lineEnd) {
      while (q < lineEnd && (*q == ' ' || *q == '\t' || *q == '\r')) ++q;
      const char* f = q;
      while (q < lineEnd && *q != ' ' && *q != '\t' && *q != '\r') ++q;
      if (f == q) break;
      const char c = *f;
      if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
        double v = 0;
        std::from_chars(f, q, v);
        sum += v;
      }
    }
    p = lineEnd + 1;
  }
}

// The floor any reader of this format pays: the file's bytes read, split
// into lines and blank-separated fields, every numeric field converted by
// std::from_chars; the sum keeps the work from being optimised away.
double TimeFloor(const Sample& s, double& sum) {
  const auto start = std::chrono::steady_clock::now();
  std::string& bytes = FloorBuffer();
  platform::Native().files->ReadAll(s.path, bytes);
  ParseFloorLines(bytes.data(), bytes.data() + bytes.size(), sum);
  return Seconds(start);
}

// The same floor reading the file a piece at a time into one buffer kept
// from run to run, as the reader does: the pieces stay in the cache while
// their lines are parsed. The line a piece ends inside moves to the front.
double TimeFloorInPieces(const Sample& s, double& sum) {
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  static std::vector<char> buffer(2 * kPiece);
  const auto start = std::chrono::steady_clock::now();
  platform::Files& files = *platform::Native().files;
  const platform::FileHandle file = files.OpenRead(s.path);
  std::size_t held = 0;
  for (;;) {
    if (buffer.size() < held + kPiece) buffer.resize(2 * (held + kPiece));
    const long long got = files.Read(file, buffer.data() + held, kPiece);
    if (got <= 0) break;
    held += static_cast<std::size_t>(got);
    const char* const begin = buffer.data();
    const void* last = nullptr;
    for (std::size_t k = held; k-- > 0;)
      if (begin[k] == '\n') {
        last = begin + k;
        break;
      }
    if (!last) continue;
    const char* const cut = static_cast<const char*>(last) + 1;
    ParseFloorLines(begin, cut, sum);
    held -= static_cast<std::size_t>(cut - begin);
    std::memmove(buffer.data(), cut, held);
  }
  ParseFloorLines(buffer.data(), buffer.data() + held, sum);
  files.Close(file);
  return Seconds(start);
}

// Only the file's bytes, read.
double TimeReadOnly(const Sample& s, double& sum) {
  const auto start = std::chrono::steady_clock::now();
  std::string& bytes = FloorBuffer();
  platform::Native().files->ReadAll(s.path, bytes);
  sum += static_cast<unsigned char>(bytes[bytes.size() / 2]);
  return Seconds(start);
}

}  // namespace

// The reader's peak heap on two hostile shapes: one line of 100 MB, and a
// font line of 64 Ki characters before 100,000 short texts.
void HostileFilePeaks(const fs::path& folder) {
  auto peakOf = [&](const char* name, const std::string& bytes) {
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << bytes;
    memory::ResetPeak();
    const std::size_t before = memory::Current();
    {
      TJGdata jg;
      jg.OpenTempFile(file.u16string());
    }
    fs::remove(file);
    return static_cast<double>(memory::Peak() - before);
  };
  const std::size_t lineBytes = 100'000'000;
  const double line = peakOf("line.txt", std::string(lineBytes, 'a'));
  std::printf("one line, 100 MB  peak %.0f MB, %.2f times its length  (goal <= 3)\n", line / 1e6,
              line / static_cast<double>(lineBytes));
  std::string fonts = "cn$" + std::string(65536, 'F') + "\r\n";
  for (int k = 0; k < 100000; ++k) fonts += "ch 0 0 1 0 \"t\r\n";
  const double font = peakOf("font.txt", fonts);
  std::printf("font case, %.1f MB  peak %.1f MB, %.1f times the file\n",
              static_cast<double>(fonts.size()) / 1e6, font / 1e6,
              font / static_cast<double>(fonts.size()));
}

int main(int argc, char** argv) {
  const std::int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const fs::path folder = fs::temp_directory_path() / "tolvar-bench-read";
  fs::create_directories(folder);

  const GeneratedExchange big = GenerateExchange(n);
  const Sample utf8 = Write(folder, "utf8.txt", big, EncodeLines(big.lines, TextEncoding::Utf8));
  const Sample cp932Sample =
      Write(folder, "cp932.txt", big, EncodeLines(big.lines, TextEncoding::Ansi));
  const Sample utf16Sample = Write(folder, "utf16.txt", big, EncodeUtf16Le(big.lines));
  const GeneratedExchange small = GenerateExchange(n / 10);
  const Sample utf8Small =
      Write(folder, "utf8-small.txt", small, EncodeLines(small.lines, TextEncoding::Utf8));
  const Tokens tokens = NumericTokens(big.lines);

  // Interleaved runs: each figure is the best and the median of its runs.
  struct Times {
    std::vector<double> runs;
    void Add(double t) { runs.push_back(t); }
    double Best() const { return *std::min_element(runs.begin(), runs.end()); }
    double Median() const {
      std::vector<double> sorted = runs;
      std::sort(sorted.begin(), sorted.end());
      return sorted[sorted.size() / 2];
    }
  };
  const int threadCounts[] = {0, 1, 2, 4};
  // Each run's floor is the faster of the whole file read at once and read
  // a piece at a time, for the file and for the small one alike.
  Times read[4], floorWhole, floorPieces, floor, floorSmall, readOnly, cp932, utf16, readSmall,
      readSmallOne;
  double sum = 0;
  std::size_t peak[4] = {}, held = 0;
  for (int k = 0; k < 4; ++k) TimeRead(utf8, threadCounts[k], &peak[k], k == 0 ? &held : nullptr);
  for (int run = 0; run < kRuns; ++run) {
    for (int k = 0; k < 4; ++k) read[k].Add(TimeRead(utf8, threadCounts[k]));
    floorWhole.Add(TimeFloor(utf8, sum));
    floorPieces.Add(TimeFloorInPieces(utf8, sum));
    floor.Add(std::min(floorWhole.runs.back(), floorPieces.runs.back()));
    readOnly.Add(TimeReadOnly(utf8, sum));
    cp932.Add(TimeRead(cp932Sample, 0));
    utf16.Add(TimeRead(utf16Sample, 0));
    readSmall.Add(TimeRead(utf8Small, 0));
    readSmallOne.Add(TimeRead(utf8Small, 1));
    floorSmall.Add(std::min(TimeFloor(utf8Small, sum), TimeFloorInPieces(utf8Small, sum)));
  }
  const double tBase = TimeBaseline(tokens);
  if (sum == 1.2345) std::puts("");  // keeps the conversions

  const double mb = static_cast<double>(utf8.bytes) / 1e6;
  const double entities = static_cast<double>(utf8.entities);
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf("file              %lld entities, %zu lines, %.1f MB (UTF-8); %u processors\n",
              static_cast<long long>(utf8.entities), big.lines.size(), mb, cores);
  std::printf("read UTF-8        %.3f s best, %.3f median  %.1f MB/s  %.0f entities/s\n",
              read[0].Best(), read[0].Median(), mb / read[0].Best(), entities / read[0].Best());
  std::printf(
      "floor             %.3f s best, %.3f median  (bytes read, split into lines and "
      "fields, numbers by from_chars, on one thread; the faster of these two:)\n",
      floor.Best(), floor.Median());
  std::printf("  file read whole %.3f s best, %.3f median\n", floorWhole.Best(),
              floorWhole.Median());
  std::printf("  read in pieces  %.3f s best, %.3f median  (256 KB at a time, kept in the cache)\n",
              floorPieces.Best(), floorPieces.Median());
  std::printf("read-only floor   %.3f s  (the file into a buffer in memory)\n", readOnly.Best());
  std::printf("from_chars only   %.3f s  (%zu numeric tokens, already split)\n", tBase,
              tokens.ends.size());
  auto goal = [](const char* name, double best, double median, const char* relation, double limit) {
    const bool met = relation[0] == '<' ? best <= limit : best >= limit;
    std::printf("%-17s %.2f best, %.2f median  (goal %s %.2f: %s)\n", name, best, median, relation,
                limit, met ? "met" : "not met");
  };
  auto ratio = [&](const char* name, const Times& t, const Times& base, const char* relation,
                   double limit) {
    goal(name, t.Best() / base.Best(), t.Median() / base.Median(), relation, limit);
  };
  ratio("one thread/floor", read[1], floor, "<=", 0.75);
  if (cores >= 8)
    ratio("default/floor", read[0], floor, "<=", 0.40);
  else
    std::printf(
        "default/floor     %.2f best, %.2f median  (the goal of 0.40 is for 8 or more "
        "processors)\n",
        read[0].Best() / floor.Best(), read[0].Median() / floor.Median());
  std::printf("2 threads/floor   %.2f best, %.2f median\n", read[2].Best() / floor.Best(),
              read[2].Median() / floor.Median());
  std::printf("4 threads/floor   %.2f best, %.2f median\n", read[3].Best() / floor.Best(),
              read[3].Median() / floor.Median());
  std::printf("reader/read-only  %.2f\n", read[0].Best() / readOnly.Best());
  ratio("cp932/UTF-8", cp932, read[0], "<=", 1.1);
  ratio("UTF-16/UTF-8", utf16, read[0], "<=", 1.25);
  std::printf("held after reading %.1f bytes per entity (the model itself)\n",
              static_cast<double>(held) / entities);
  const double floorGrowth = floor.Best() / floorSmall.Best();
  for (int k : {0, 1}) {
    const double perEntity = static_cast<double>(peak[k]) / entities;
    goal(k == 0 ? "peak B/entity" : "peak, one thread", perEntity, perEntity, "<=", 90);
  }
  std::printf("floor's growth    %.2f (1e5 -> 1e6)\n", floorGrowth);
  ratio("growth 1e5->1e6", read[0], readSmall, "<=", floorGrowth + 0.3);
  ratio("growth, one thread", read[1], readSmallOne, "<=", floorGrowth + 0.3);
  HostileFilePeaks(folder);
  fs::remove_all(folder);
  return 0;
}
