#include "platform/win32/Win32Files.h"

#include "platform/win32/Win32Headers.h"

namespace platform {
namespace {

const wchar_t* W(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

HANDLE H(FileHandle f) {
  return reinterpret_cast<HANDLE>(f);
}

// How often and how long a rename waits for another program (a virus
// scanner, an editor) that briefly holds the target open.
constexpr int kReplaceTries = 10;
constexpr DWORD kReplacePauseMs = 50;

}  // namespace

bool Win32Files::Exists(const std::u16string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::Remove(const std::u16string& path) {
  return !path.empty() && DeleteFileW(W(path)) != 0;
}

bool Win32Files::ReadAll(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  HANDLE f = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  LARGE_INTEGER size;
  if (GetFileSizeEx(f, &size)) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(f, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  CloseHandle(f);
  if (!ok) bytes.clear();
  return ok;
}

FileHandle Win32Files::OpenRead(const std::u16string& path) {
  if (path.empty()) return kNoFile;
  HANDLE f = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return f == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(f);
}

long long Win32Files::Read(FileHandle file, char* data, std::size_t size) {
  const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(H(file), data, part, &got, nullptr)) return -1;
  return got;
}

FileHandle Win32Files::CreateNew(const std::u16string& path) {
  HANDLE f =
      CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return f == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(f);
}

bool Win32Files::Write(FileHandle file, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(H(file), data, part, &put, nullptr) || put == 0) return false;
    data += put;
    size -= put;
  }
  return true;
}

bool Win32Files::Flush(FileHandle file) {
  return FlushFileBuffers(H(file)) != 0;
}

bool Win32Files::Close(FileHandle file) {
  return CloseHandle(H(file)) != 0;
}

bool Win32Files::Replace(const std::u16string& from, const std::u16string& to) {
  for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
    if (MoveFileExW(W(from), W(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
        error != ERROR_LOCK_VIOLATION)
      return false;
    Sleep(kReplacePauseMs);
  }
  return false;
}

}  // namespace platform
