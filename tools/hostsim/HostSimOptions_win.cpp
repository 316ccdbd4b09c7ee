#include "tools/hostsim/HostSimOptions_win.h"

#include "platform/win32/Win32Headers.h"
// after windows.h
#include <shellapi.h>

Options ParseOptions() {
  Options options;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const std::wstring a = args[i];
    if (a == L"--log" && i + 1 < count)
      options.log = args[++i];
    else if (a == L"--drawing" && i + 1 < count)
      options.drawing = args[++i];
    else if (a == L"--exchange" && i + 1 < count)
      options.exchange = args[++i];
    else if (a == L"--block")
      options.block = true;
    else if (a == L"--colour1")
      options.colour1 = true;
    else if (a == L"--no-dialog")
      options.noDialog = true;
    else if (a == L"--start") {
      for (++i; i < count; ++i) options.start.push_back(args[i]);
    }
  }
  LocalFree(args);
  return options;
}
