// Arguments and console output on POSIX: argv is UTF-8, and so is the output.
#include "platform/Console.h"
#include "platform/ConsoleOutput.h"
#include "platform/Encoding.h"

namespace platform {

void PrepareConsoleOutput() {}

std::intptr_t StandardOutputHandle() {
  return 1;
}

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  return args;
}

}  // namespace platform
