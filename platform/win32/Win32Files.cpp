#include "platform/win32/Win32Files.h"

#include <string>

#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace platform {
namespace {

HANDLE H(FileHandle f) {
  return reinterpret_cast<HANDLE>(f);
}

// How often and how long a rename waits for another program (a virus
// scanner, an editor) that briefly holds the target open.
constexpr int kReplaceTries = 10;
constexpr DWORD kReplacePauseMs = 50;

// Opens an existing file and keeps the handle only when it is a file on a
// disk, not a device, a pipe or a console.
HANDLE OpenDiskFile(const std::u16string& path, DWORD access, DWORD share) {
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE f = CreateFileW(win32::Wide(path), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return f;
  if (GetFileType(f) != FILE_TYPE_DISK) {
    CloseHandle(f);
    SetLastError(ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
  }
  return f;
}

}  // namespace

bool Win32Files::Fail() {
  lastError_ = GetLastError();
  return false;
}

bool Win32Files::Fail(unsigned long error) {
  lastError_ = error;
  return false;
}

bool Win32Files::Exists(const std::u16string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(win32::Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::Remove(const std::u16string& path) {
  if (KindOf(path) == PathKind::Other) return Fail(ERROR_BAD_FILE_TYPE);
  return (!path.empty() && DeleteFileW(win32::Wide(path)) != 0) || Fail();
}

PathKind Win32Files::KindOf(const std::u16string& path) {
  if (path.empty()) return PathKind::Missing;
  const DWORD attributes = GetFileAttributesW(win32::Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  HANDLE f =
      CreateFileW(win32::Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return PathKind::File;  // held by another program
  const DWORD type = GetFileType(f);
  CloseHandle(f);
  return type == FILE_TYPE_DISK ? PathKind::File : PathKind::Other;
}

std::u16string Win32Files::Resolved(const std::u16string& path) {
  return path;
}

bool Win32Files::ReadAll(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  HANDLE f = OpenDiskFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (f == INVALID_HANDLE_VALUE) return Fail();
  bool ok = true;
  LARGE_INTEGER size;
  if (GetFileSizeEx(f, &size)) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(f, chunk, sizeof chunk, &got, nullptr)) {
      ok = Fail();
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
  HANDLE f = OpenDiskFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (f == INVALID_HANDLE_VALUE) Fail();
  return f == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(f);
}

long long Win32Files::Read(FileHandle file, char* data, std::size_t size) {
  const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(H(file), data, part, &got, nullptr)) return Fail(), -1;
  return got;
}

long long Win32Files::SizeOf(FileHandle file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(H(file), &size) ? static_cast<long long>(size.QuadPart) : -1;
}

// No sharing: while the save holds the file, nobody can delete it, so
// RemoveIfAbandoned leaves it alone.
FileHandle Win32Files::CreateNew(const std::u16string& path) {
  HANDLE f = CreateFileW(win32::Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) Fail();
  return f == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(f);
}

bool Win32Files::RemoveIfAbandoned(const std::u16string& path) {
  if (KindOf(path) != PathKind::File) return Fail(ERROR_BAD_FILE_TYPE);
  return DeleteFileW(win32::Wide(path)) != 0 || Fail();
}

std::vector<std::u16string> Win32Files::NamesBeginningWith(const std::u16string& pathPrefix) {
  std::vector<std::u16string> names;
  const std::size_t cut = pathPrefix.find_last_of(u"\\/:");
  const std::u16string folder = cut == std::u16string::npos ? u"" : pathPrefix.substr(0, cut + 1);
  const std::u16string pattern = pathPrefix + u"*";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(win32::Wide(pattern), &found);
  if (search == INVALID_HANDLE_VALUE) {
    Fail();
    return names;
  }
  do {
    names.push_back(folder + win32::FromWide(found.cFileName, wcslen(found.cFileName)));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

FileHandle Win32Files::OpenForRewrite(const std::u16string& path) {
  HANDLE f = OpenDiskFile(path, GENERIC_WRITE, FILE_SHARE_READ);
  if (f == INVALID_HANDLE_VALUE) {
    Fail();
    return kNoFile;
  }
  if (!SetEndOfFile(f)) {
    Fail();
    CloseHandle(f);
    return kNoFile;
  }
  return reinterpret_cast<FileHandle>(f);
}

bool Win32Files::Write(FileHandle file, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(H(file), data, part, &put, nullptr)) return Fail();
    if (put == 0) return Fail(ERROR_DISK_FULL);
    data += put;
    size -= put;
  }
  return true;
}

bool Win32Files::Flush(FileHandle file) {
  return FlushFileBuffers(H(file)) != 0 || Fail();
}

bool Win32Files::Close(FileHandle file) {
  return CloseHandle(H(file)) != 0 || Fail();
}

bool Win32Files::Replace(const std::u16string& from, const std::u16string& to) {
  for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
    if (MoveFileExW(win32::Wide(from), win32::Wide(to),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
        error != ERROR_LOCK_VIOLATION)
      return Fail(error);
    Sleep(kReplacePauseMs);
  }
  return Fail();
}

std::u16string Win32Files::LastError() {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(lastError_), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string reason;
  if (n > 0 && text) reason = win32::FromWide(text, n);
  if (text) LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == u'\n' || reason.back() == u'\r' || reason.back() == u' '))
    reason.pop_back();
  if (reason.empty()) {
    const std::string code = "error " + std::to_string(lastError_);
    reason.assign(code.begin(), code.end());
  }
  return reason;
}

}  // namespace platform
