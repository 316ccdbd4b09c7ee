// The running program's folder from the module's own file name.
#include <string>

#include "platform/ProgramFolder.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace platform {

std::u16string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), size);
    if (n == 0) return {};
    if (n < size) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return {};  // longer than any path Windows allows
    path.resize(path.size() * 2);         // cut short: again with more room
  }
  const std::size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  return win32::FromWide(path.c_str(), cut + 1);
}

}  // namespace platform
