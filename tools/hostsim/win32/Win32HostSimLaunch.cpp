/*
 * Prepares and starts the external program, and works out where its exchange file lies.
 * StartProgram writes that file first, as a byte copy of a given one or as a single file= line,
 * and then creates the process in the same folder. ExchangeFileOf derives the path from the
 * program's path alone, so the file can be found again once the program has ended.
 */
#include "tools/hostsim/win32/Win32HostSimLaunch.h"

#include <cstdio>

#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32Text.h"

namespace {

std::wstring FolderOf(const std::wstring& program) {
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(program.c_str(), MAX_PATH, full, nullptr);
  // For a path that doesn't fit, n is the size needed and not a length, so it is treated like the
  // failure value 0: path is empty and the folder becomes ".".
  std::wstring path(full, n > 0 && n < MAX_PATH ? n : 0);
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? L"." : path.substr(0, cut);
}

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  if (FILE* f = _wfopen(path.c_str(), L"rb")) {
    char piece[65536];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;) bytes.append(piece, n);
    std::fclose(f);
  }
  return bytes;
}

// The exchange file as the host leaves it for the program it starts.
void WriteExchangeFile(const std::wstring& file, const std::wstring& drawing,
                       const std::wstring& exchange) {
  std::string bytes;
  if (!exchange.empty()) {
    // Copied as raw bytes, with no decoding, so the file keeps its own encoding and line ends.
    bytes = ReadBytes(exchange);
  } else {
    const std::wstring text = L"file=" + drawing + L"\r\n";
    bytes = platform::win32::EncodeCodePage(CP_ACP,
                                            platform::win32::FromWide(text.c_str(), text.size()));
  }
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

std::wstring ExchangeFileOf(const std::wstring& program) {
  return FolderOf(program) + L"\\JWC_TEMP.TXT";
}

platform::win32::ScopedHandle StartProgram(const std::vector<std::wstring>& program,
                                           const std::wstring& drawing,
                                           const std::wstring& exchange) {
  if (program.empty()) return {};
  const std::wstring folder = FolderOf(program[0]);
  WriteExchangeFile(ExchangeFileOf(program[0]), drawing, exchange);
  std::wstring commandLine;
  for (const auto& arg : program) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // With a null first argument Windows takes the program from the start of commandLine, so a path
  // with spaces depends on the marks Quoted adds. CreateProcessW may write into that buffer, hence
  // data() of a non-const string.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    return {};
  }
  platform::win32::ScopedHandle thread(process.hThread);
  return platform::win32::ScopedHandle(process.hProcess);
}
