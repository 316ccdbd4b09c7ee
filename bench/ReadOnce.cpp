// The C++ reader once, timed inside the process: the floor of the reader
// through the C library and the Python package (bench/python-read.py), which
// runs it between its own reads.
//   bench_read_once FILE   prints the seconds of one OpenTempFile
#include <chrono>
#include <cstdio>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_read_once FILE\n", stderr);
    return 2;
  }
  const std::u16string path = platform::Utf8ToUtf16(argv[1]);
  const auto start = std::chrono::steady_clock::now();
  TJGdata jg;
  if (!jg.OpenTempFile(path)) {
    std::fputs("bench_read_once: cannot read the file\n", stderr);
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %d\n", seconds, jg.EntN);
  return 0;
}
