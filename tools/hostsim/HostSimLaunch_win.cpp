/*
 * Starts an external program with a drawing handed over to it: StartProgram finds the folder of
 * program[0], has the exchange file written there, then creates the process with that folder as
 * its current directory. The file must be in place before the process exists, since the child may
 * look for it at once. The caller owns the returned handle and has to close it; null means an
 * empty command or a failed start.
 */
#include "tools/hostsim/HostSimLaunch_win.h"

#include <cstdio>

namespace {

std::wstring FolderOf(const std::wstring& program) {
  wchar_t full[MAX_PATH];
  // On success n is the length without the terminator. 0 means failure and MAX_PATH or more a
  // buffer too small; both leave path empty, so the result is ".".
  const DWORD n = GetFullPathNameW(program.c_str(), MAX_PATH, full, nullptr);
  std::wstring path(full, n > 0 && n < MAX_PATH ? n : 0);
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? L"." : path.substr(0, cut);
}

// The exchange file as the host leaves it for the program it starts.
void WriteExchangeFile(const std::wstring& folder, const std::wstring& drawing) {
  const std::wstring text = L"file=" + drawing + L"\r\n";
  std::string bytes(text.size() * 2 + 1, '\0');
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(n > 0 ? n : 0);
  const std::wstring file = folder + L"\\JWC_TEMP.TXT";
  if (FILE* f = _wfopen(file.c_str(), L"wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  for (wchar_t c : arg) out += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
  return out + L"\"";
}

}  // namespace

HANDLE StartProgram(const std::vector<std::wstring>& program, const std::wstring& drawing) {
  if (program.empty()) return nullptr;
  const std::wstring folder = FolderOf(program[0]);
  WriteExchangeFile(folder, drawing);
  std::wstring commandLine;
  for (const auto& arg : program) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}
