// The C++ reader once, timed inside the process: the floor of the reader
// through the C library and the Python package (bench/python-read.py), which
// runs it between its own reads. With THREADS and REPEAT it reads the file
// REPEAT times in fresh models on THREADS threads (0: the default), for a
// profiler, and prints the best.
//   bench_read_once FILE [THREADS [REPEAT]]   prints the seconds of one OpenTempFile
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fputs("usage: bench_read_once FILE [THREADS [REPEAT]]\n", stderr);
    return 2;
  }
  const std::u16string path = platform::Utf8ToUtf16(argv[1]);
  const int threads = argc > 2 ? std::atoi(argv[2]) : 0;
  const int repeat = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  double best = 1e30;
  int entities = 0;
  for (int run = 0; run < repeat; ++run) {
    const auto start = std::chrono::steady_clock::now();
    auto jg = std::make_unique<TJGdata>();
    jg->SetReadThreads(threads);
    if (!jg->OpenTempFile(path)) {
      std::fputs("bench_read_once: cannot read the file\n", stderr);
      return 1;
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    entities = jg->EntN;
  }
  std::printf("%.6f %d\n", best, entities);
  return 0;
}
