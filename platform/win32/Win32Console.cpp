// Arguments and console output on Windows: the arguments come from the wide
// command line, and the console is switched to UTF-8 once.
#include "platform/win32/Win32Headers.h"
// after windows.h
#include <shellapi.h>

#include "platform/Console.h"
#include "platform/ConsoleOutput.h"
#include "platform/win32/Win32Text.h"

namespace platform {

void PrepareConsoleOutput() {
  static const bool utf8Console = SetConsoleOutputCP(CP_UTF8) != 0;
  (void)utf8Console;
}

std::intptr_t StandardOutputHandle() {
  return reinterpret_cast<std::intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::vector<std::u16string> CommandLineArguments(int, char**) {
  std::vector<std::u16string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide) {
    for (int i = 1; i < count; ++i) args.push_back(win32::FromWide(wide[i], wcslen(wide[i])));
    LocalFree(wide);
  }
  return args;
}

}  // namespace platform
