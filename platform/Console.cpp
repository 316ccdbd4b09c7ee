#include "platform/Console.h"

#include <cstdio>

#include "platform/Encoding.h"

#ifdef _WIN32
// The system headers first, then what needs them.
#include "platform/win32/Win32Headers.h"

#include <shellapi.h>
#endif

namespace platform {
namespace {

bool WriteTo(std::FILE* stream, std::u16string_view text) {
#ifdef _WIN32
  static const bool utf8Console = SetConsoleOutputCP(CP_UTF8) != 0;
  (void)utf8Console;
#endif
  const std::string bytes = Utf16ToUtf8(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::u16string> args;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide) {
    for (int i = 1; i < count; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(wide[i]));
    LocalFree(wide);
  }
#else
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
#endif
  return args;
}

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
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace platform
