/*
 * Encodes text as UTF-8 and hands it to the C streams, whose buffering can hold back a failure
 * until OutputComplete flushes.
 */
#include "platform/Console.h"

#include <cstdio>

#include "platform/ConsoleOutput.h"
#include "platform/Encoding.h"

namespace platform {
namespace {

bool WriteTo(std::FILE* stream, std::u16string_view text) {
  PrepareConsoleOutput();
  const std::string bytes = Utf16ToUtf8(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

bool WriteOut(std::u16string_view text) {
  return WriteTo(stdout, text);
}

bool WriteError(std::u16string_view text) {
  return WriteTo(stderr, text);
}

bool WriteOutBytes(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool OutputComplete() {
  // The error flag also catches an earlier failed write, which a successful flush alone would not
  // report.
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace platform
