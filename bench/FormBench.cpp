// The tool's start-up, list rebuild and save with many purposes, headless:
// each should grow linearly with the number of purposes (ratio near 10 per
// tenfold).
//   bench_form
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "bench/MemoryCounter.h"
#include "platform/sim/SimPlatform.h"

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteSettings(const fs::path& file, int purposes) {
  // The mark is a literal of its own because a hex escape would otherwise take in the digits 50
  // that follow.
  std::string bytes =
      "\xEF\xBB\xBF"
      "50\r\n50\r\n250\r\n250\r\n0.2\r\n48\r\n48\r\n48\r\n48\r\n";
  bytes += std::to_string(purposes) + "\r\n";
  for (int k = 0; k < purposes; ++k) {
    bytes += "用途" + std::to_string(k) + "\r\n" + std::to_string(k % 9 + 1) + "\r\n" +
             std::to_string(k % 9 + 1) + "\r\n" + std::to_string(k % 100) + "\r\n";
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

struct Times {
  double start, rebuild, save;
};

// Best of three runs of each step.
Times Measure(const fs::path& folder, int purposes) {
  WriteSettings(folder / "tolvar.dat", purposes);
  Times best{1e30, 1e30, 1e30};
  for (int run = 0; run < 3; ++run) {
    // Declared before the form, so that it outlives it.
    platform::sim::SimPlatform sim;
    auto t = std::chrono::steady_clock::now();
    TForm1 form((folder / "tolvar.exe").u16string());
    form.FormShow();
    best.start = std::min(best.start, Seconds(t));
    // Times of an incomplete load would mean nothing, so the benchmark stops with exit code 1.
    if (form.ListBox1.items.size() != static_cast<std::size_t>(purposes)) std::exit(1);
    // Left outside the timing: only the return to page 0 rebuilds the list.
    form.PageControl1.UserSelects(1);
    t = std::chrono::steady_clock::now();
    form.PageControl1.UserSelects(0);
    best.rebuild = std::min(best.rebuild, Seconds(t));
    t = std::chrono::steady_clock::now();
    form.Close();
    best.save = std::min(best.save, Seconds(t));
  }
  return best;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "tolvar-bench-form";
  fs::create_directories(folder);
  std::printf("tool with N purposes, headless: start-up, list rebuild, save (ms)\n");
  Times previous{};
  for (int n = 1000; n <= 100000; n *= 10) {
    const Times t = Measure(folder, n);
    std::printf("  N=%-7d %9.2f %9.2f %9.2f", n, t.start * 1e3, t.rebuild * 1e3, t.save * 1e3);
    // The first size has no smaller one to be compared with.
    if (n > 1000) {
      std::printf("   growth x10: %.1f %.1f %.1f (linear: 10)", t.start / previous.start,
                  t.rebuild / previous.rebuild, t.save / previous.save);
    }
    std::printf("\n");
    previous = t;
  }
  // A settings file of 100 MB of line feeds, count line included.
  {
    std::ofstream(folder / "tolvar.dat", std::ios::binary) << std::string(100'000'000, '\n');
    platform::sim::SimPlatform sim;
    // The 100 MB string written above is already freed, but its peak remains; resetting here keeps
    // it out of the figure for the form's start-up.
    memory::ResetPeak();
    const std::size_t before = memory::Current();
    const auto t = std::chrono::steady_clock::now();
    TForm1 form((folder / "tolvar.exe").u16string());
    form.FormShow();
    std::printf("100 MB of line feeds: start-up %.2f s, peak heap %.0f MB, %d rows\n", Seconds(t),
                static_cast<double>(memory::Peak() - before) / 1e6, form.SG1.rowCount - 1);
  }
  fs::remove_all(folder);
  return 0;
}
