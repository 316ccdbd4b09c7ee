// `tolvar-exchange render` on a generated drawing of about a million
// entities: the whole program's time, its steps in one process (the read,
// the measuring pass, the writer that lays the shapes out and formats them,
// the waits for shapes, the save), the picture on one thread beside the
// default, and the program against a floor: the same read, the picture's
// path numbers (every number of every d attribute, as tenths) written into
// one byte buffer by std::to_chars with a blank after each, and a save of
// as many bytes as the picture. The program's time before it made shapes on
// several threads and remembered its colours was 2.26 s on the machine the
// goal was set on (15 processors, loaded), 4.3 s on a busier one; the goal
// is half of that, as a ratio to the floor measured there (11.5). Rivals run
// interleaved, best of five.
//   bench_render [ENTITIES [PROGRAM]]   (default 1000000, this tree's tolvar-exchange)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "support/exchange-views/ExchangeGenerator.h"
#include "support/exchange-views/ExchangeSvg.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;
// The program against the floor before this round, on the machine the goal
// was set on; the goal is half of it.
constexpr double kRatioBefore = 11.5;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(start);
}

// The numbers of the picture's path data, in tenths, in order.
std::vector<long long> PathNumbers(const std::string& svg) {
  std::vector<long long> numbers;
  for (std::size_t at = svg.find(" d=\""); at != std::string::npos;
       at = svg.find(" d=\"", at + 1)) {
    const std::size_t end = svg.find('"', at + 4);
    for (std::size_t i = at + 4; i < end;) {
      const char c = svg[i];
      if (c != '-' && c != '.' && (c < '0' || c > '9')) {
        ++i;
        continue;
      }
      const bool minus = c == '-';
      if (minus) ++i;
      long long whole = 0, tenth = 0;
      while (i < end && svg[i] >= '0' && svg[i] <= '9') whole = whole * 10 + (svg[i++] - '0');
      if (i < end && svg[i] == '.') ++i, tenth = svg[i++] - '0';
      numbers.push_back((minus ? -1 : 1) * (whole * 10 + tenth));
    }
  }
  return numbers;
}

// The floor's writing: each number as its tenths' shortest decimal.
double TimeFloorFormat(const std::vector<long long>& numbers, std::string& buffer) {
  const auto start = std::chrono::steady_clock::now();
  char* p = buffer.data();
  for (long long t : numbers) {
    if (t < 0) *p++ = '-', t = -t;
    p = std::to_chars(p, p + 24, t / 10).ptr;
    if (t % 10 != 0) *p++ = '.', *p++ = static_cast<char>('0' + t % 10);
    *p++ = ' ';
  }
  const double s = Seconds(start);
  if (p > buffer.data() + buffer.size()) std::abort();
  return s;
}

struct Best {
  double value = 1e300;
  void Take(double v) { value = std::min(value, v); }
};

void Goal(const char* name, double value, double limit, const char* unit = "") {
  std::printf("%-30s %.2f%s  (goal <= %.2f%s: %s)\n", name, value, unit, limit, unit,
              value <= limit ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const std::string tool = argc > 2 ? argv[2] : TOLVAR_EXCHANGE_TOOL;
  const fs::path folder =
      fs::temp_directory_path() / ("tolvar-bench-render-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path drawing = folder / "drawing.txt", picture = folder / "picture.svg",
                 floorFile = folder / "floor.bin", programOut = folder / "program.svg";
  {
    const GeneratedExchange g = GenerateExchange(n);
    if (!SaveTextLines(drawing.u16string(), g.lines, TextEncoding::Utf8)) return 1;
  }

  Best program, read, measure, write, wait, save, picture1, pictureAll, floor, floorFormat;
  std::size_t bytes = 0, numbers = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The program as a user runs it.
    const double p = RunProgram({tool, "render", drawing.string(), "-o", programOut.string()});
    if (p < 0) return 1;
    program.Take(p);

    // Its steps, in this process.
    auto jg = std::make_unique<TJGdata>();
    auto start = std::chrono::steady_clock::now();
    if (!jg->OpenTempFile(drawing.u16string())) return 1;
    const double r = Seconds(start);
    read.Take(r);
    SvgSteps steps;
    start = std::chrono::steady_clock::now();
    std::string svg = ExchangeToSvg(*jg, {}, &steps);
    pictureAll.Take(Seconds(start));
    measure.Take(steps.measure), write.Take(steps.write), wait.Take(steps.waitForShapes);
    start = std::chrono::steady_clock::now();
    if (!ReplaceFileAtomically(picture.u16string(), svg)) return 1;
    const double s = Seconds(start);
    save.Take(s);
    SvgOptions one;
    one.threads = 1;
    start = std::chrono::steady_clock::now();
    if (ExchangeToSvg(*jg, one) != svg) {
      std::fprintf(stderr, "the picture on one thread differs\n");
      return 1;
    }
    picture1.Take(Seconds(start));

    // The floor: the same read, the path numbers, a save of as many bytes.
    const std::vector<long long> values = PathNumbers(svg);
    numbers = values.size(), bytes = svg.size();
    std::string buffer(svg.size() + 24 * values.size(), '\0');
    svg.clear();
    svg.shrink_to_fit();
    jg.reset();
    start = std::chrono::steady_clock::now();
    auto again = std::make_unique<TJGdata>();
    if (!again->OpenTempFile(drawing.u16string())) return 1;
    const double floorRead = Seconds(start);
    const double f = TimeFloorFormat(values, buffer);
    floorFormat.Take(f);
    buffer.resize(bytes);
    start = std::chrono::steady_clock::now();
    if (!ReplaceFileAtomically(floorFile.u16string(), buffer)) return 1;
    floor.Take(floorRead + f + Seconds(start));
  }

  std::printf("render of %lld entities: %zu bytes, %zu path numbers\n", static_cast<long long>(n),
              bytes, numbers);
  std::printf("  the program                %.3f s\n", program.value);
  std::printf("  read                       %.3f s\n", read.value);
  std::printf("  measuring pass             %.3f s\n", measure.value);
  std::printf("  writer (layout, formatting) %.3f s\n", write.value);
  std::printf("  waits for shapes           %.3f s\n", wait.value);
  std::printf("  save                       %.3f s\n", save.value);
  std::printf("  picture, default threads   %.3f s; one thread %.3f s\n", pictureAll.value,
              picture1.value);
  std::printf("  floor                      %.3f s (of it the path numbers %.3f s)\n", floor.value,
              floorFormat.value);
  Goal("render / floor", program.value / floor.value, kRatioBefore / 2);
  fs::remove_all(folder);
  return 0;
}
