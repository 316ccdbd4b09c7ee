// A program of a consumer of the installed package: reads an exchange file,
// writes every entity back out into a second one, and says what it read.
//   consumer IN OUT
#include <cstdio>
#include <string>

#include <tolvar/exchange/JwwGaibu.h>
#include "common/Mine.h"

namespace {

std::u16string Path(const char* arg) {
  const std::string bytes(arg);  // the tests' paths are ASCII
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  TJGdata jg;
  if (!jg.OpenTempFile(Path(argv[1]))) return 1;
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  if (!jg.SaveTempFile(Path(argv[2]))) return 1;
  std::printf("read %d entities, wrote %d lines; %s\n", jg.EntN, jg.t_MemN, mine::Greeting());
  return 0;
}
