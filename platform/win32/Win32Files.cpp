#include "platform/win32/Win32Files.h"

#include <string>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32PrivateSecurity.h"
#include "platform/win32/Win32Text.h"

namespace platform {
namespace {

HANDLE H(FileHandle f) {
  return reinterpret_cast<HANDLE>(f);
}

FileHandle Handed(win32::ScopedHandle& owner) {
  return reinterpret_cast<FileHandle>(owner.Release());
}

// How often and how long a rename waits for another program (a virus
// scanner, an editor, another save) that briefly holds the target open.
constexpr int kReplaceTries = 40;
constexpr DWORD kReplacePauseMs = 50;

// A path as the wide calls take it: an absolute path too long for the
// classic limit gets the prefix that lifts it (with backslashes only, as
// that form requires), so that a file with a long name in a deep folder can
// still be made and replaced.
std::u16string SystemPath(const std::u16string& path) {
  const bool drive = path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
  if (!drive || path.size() < MAX_PATH - 12) return path;
  std::u16string out = u"\\\\?\\" + path;
  for (char16_t& u : out)
    if (u == u'/') u = u'\\';
  return out;
}

HANDLE Open(const std::u16string& path, DWORD access, DWORD share, DWORD disposition,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileW(win32::Wide(SystemPath(path)), access, share, nullptr, disposition, flags,
                     nullptr);
}

// Opens an existing file and keeps the handle only when it is a file on a
// disk, not a device, a pipe or a console.
win32::ScopedHandle OpenDiskFile(const std::u16string& path, DWORD access, DWORD share,
                                 DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  win32::ScopedHandle f(Open(path, access, share, OPEN_EXISTING, flags));
  if (!f.Valid()) return {};
  if (GetFileType(f.Get()) != FILE_TYPE_DISK) {
    SetLastError(ERROR_BAD_FILE_TYPE);
    return {};
  }
  return f;
}

// 100 ns ticks since 1601 as nanoseconds since 1970.
std::int64_t Nanoseconds(const FILETIME& t) {
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;
}

FileIdentity IdentityOfHandle(HANDLE f) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(f, &info)) return {};
  FileIdentity id;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.born = Nanoseconds(info.ftCreationTime);
  id.known = true;
  return id;
}

DWORD Attributes(const std::u16string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(win32::Wide(SystemPath(path)));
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
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::Remove(const std::u16string& path) {
  if (KindOf(path) == PathKind::Other) return Fail(ERROR_BAD_FILE_TYPE);
  return (!path.empty() && DeleteFileW(win32::Wide(SystemPath(path))) != 0) || Fail();
}

PathKind Win32Files::KindOf(const std::u16string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  win32::ScopedHandle f(
      Open(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
  if (!f.Valid()) return PathKind::File;  // held by another program
  return GetFileType(f.Get()) == FILE_TYPE_DISK ? PathKind::File : PathKind::Other;
}

// Links are the system's own business here: a save opens and renames by
// the name it is given.
bool Win32Files::Resolve(const std::u16string& path, std::u16string& target) {
  target = path;
  return true;
}

FileIdentity Win32Files::IdentityOf(const std::u16string& path) {
  if (path.empty()) return {};
  win32::ScopedHandle f(Open(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  return f.Valid() ? IdentityOfHandle(f.Get()) : FileIdentity{};
}

FileIdentity Win32Files::IdentityOf(FileHandle file) {
  return IdentityOfHandle(H(file));
}

bool Win32Files::MayWrite(const std::u16string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail();
  return !(attributes & FILE_ATTRIBUTE_READONLY) || Fail(ERROR_FILE_READ_ONLY);
}

// Windows counts a name's UTF-16 units against the limit; Wine stores names
// as UTF-8, whose limit of 255 bytes a Japanese name of 85 characters
// already passes. The bytes of UTF-8 are never fewer than the units, so a
// name within them is within both.
std::size_t Win32Files::NameLength(std::u16string_view name) {
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const char16_t u = name[k];
    if (u < 0x80) {
      bytes += 1;
    } else if (u < 0x800) {
      bytes += 2;
    } else if (u >= 0xD800 && u <= 0xDBFF && k + 1 < name.size() && name[k + 1] >= 0xDC00 &&
               name[k + 1] <= 0xDFFF) {
      bytes += 4;
      ++k;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

FileStamp Win32Files::StampOf(FileHandle file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(H(file), &info)) return {};
  const auto size = static_cast<long long>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                           info.nFileSizeLow);
  return {size, Nanoseconds(info.ftLastWriteTime), true};
}

bool Win32Files::ReadAll(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  win32::ScopedHandle f = OpenDiskFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!f.Valid()) return Fail();
  LARGE_INTEGER size;
  if (GetFileSizeEx(f.Get(), &size)) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(f.Get(), chunk, sizeof chunk, &got, nullptr)) {
      bytes.clear();
      return Fail();
    }
    if (got == 0) return true;
    bytes.append(chunk, got);
  }
}

FileHandle Win32Files::OpenRead(const std::u16string& path) {
  win32::ScopedHandle f = OpenDiskFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!f.Valid()) return Fail(), kNoFile;
  return Handed(f);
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

// Shared for reading (a journal held by a save that is writing its file in
// place is read by a start meanwhile) and deletion (the save renames the file
// while it still holds it); a clean-up that asks for the file alone
// (RemoveIfAbandoned) is refused for as long as the handle is open.
FileHandle Win32Files::CreateNew(const std::u16string& path, bool privateToUser) {
  win32::PrivateSecurity security;
  SECURITY_ATTRIBUTES* attributes = privateToUser ? security.Attributes() : nullptr;
  if (privateToUser && !attributes) return Fail(), kNoFile;
  win32::ScopedHandle f(CreateFileW(
      win32::Wide(SystemPath(path)), GENERIC_READ | GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_DELETE, attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.Valid()) return Fail(), kNoFile;
  return Handed(f);
}

// A byte far beyond any settings file's end, locked by every save in place:
// a lock of the bytes themselves would keep readers out.
bool Win32Files::LockForSave(FileHandle file, double boundSeconds) {
  for (double waited = 0;; waited += 0.01) {
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFE;
    at.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(H(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
      return true;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return Fail(error);
    if (waited >= boundSeconds) return Fail(error);
    Sleep(10);
  }
}

// The attributes that describe the file (hidden, system, not indexed) go
// with it; its access rights are those the folder gives every new file.
bool Win32Files::CopyPermissions(const std::u16string& from, FileHandle to) {
  const DWORD attributes = Attributes(from);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail();
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO info{};
  info.FileAttributes = (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE;
  return SetFileInformationByHandle(H(to), FileBasicInfo, &info, sizeof info) != 0 || Fail();
}

bool Win32Files::RemoveIfAbandoned(const std::u16string& path, double olderThanSeconds) {
  // Asking for the file alone fails while a save holds it.
  win32::ScopedHandle f = OpenDiskFile(path, DELETE | FILE_READ_ATTRIBUTES, 0,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!f.Valid()) return Fail();
  FILETIME written, now;
  if (!GetFileTime(f.Get(), nullptr, nullptr, &written)) return Fail();
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime);
  };
  // Ticks of 100 ns; a time in the future counts as far as one as old.
  const double age = (ticks(now) - ticks(written)) / 1e7;
  if ((age < 0 ? -age : age) < olderThanSeconds) return Fail(ERROR_BUSY);
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(f.Get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0 ||
         Fail();
}

std::vector<std::u16string> Win32Files::NamesBeginningWith(const std::u16string& pathPrefix) {
  std::vector<std::u16string> names;
  const std::size_t cut = pathPrefix.find_last_of(u"\\/:");
  const std::u16string folder = cut == std::u16string::npos ? u"" : pathPrefix.substr(0, cut + 1);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(win32::Wide(SystemPath(pathPrefix + u"*")), &found);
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

// Writers are kept out while a save writes the file in place; another save
// in place of it is waited for, as long as a save may take (its lock, on
// POSIX, does the same).
FileHandle Win32Files::OpenForUpdate(const std::u16string& path) {
  constexpr int kWaits = 1500;  // 30 s in steps of 20 ms
  win32::ScopedHandle f;
  for (int wait = 0;; ++wait) {
    f = OpenDiskFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (f.Valid() || GetLastError() != ERROR_SHARING_VIOLATION || wait == kWaits) break;
    Sleep(20);
  }
  if (!f.Valid()) return Fail(), kNoFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(f.Get(), &info)) return Fail(), kNoFile;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return Fail(ERROR_CANT_ACCESS_FILE), kNoFile;  // a link, not the file
  return Handed(f);
}

bool Win32Files::EmptyFile(FileHandle file) {
  LARGE_INTEGER start{};
  return (SetFilePointerEx(H(file), start, nullptr, FILE_BEGIN) && SetEndOfFile(H(file))) || Fail();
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
    if (MoveFileExW(win32::Wide(SystemPath(from)), win32::Wide(SystemPath(to)),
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

// The user's temporary folder is the user's own on Windows.
std::u16string Win32Files::PrivateTemporaryFolder(bool create) {
  std::u16string folder(MAX_PATH + 1, u'\0');
  for (;;) {
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), win32::Wide(folder.data()));
    if (n == 0) return Fail(), std::u16string();
    if (n < folder.size()) {
      folder.resize(n);
      break;
    }
    folder.resize(n + 1);
  }
  if (folder.empty()) return {};
  if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  const DWORD attributes = Attributes(folder);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return folder;
  if (create && CreateDirectoryW(win32::Wide(SystemPath(folder)), nullptr)) return folder;
  Fail();
  return {};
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

FileErrorKind Win32Files::LastErrorKind() {
  switch (lastError_) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileErrorKind::NoRoom;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return FileErrorKind::NoFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileErrorKind::Denied;
    default:
      return FileErrorKind::Other;
  }
}

// One file has one volume serial number and file index, whatever path and
// links lead to it. Opening with no access right asks nothing of the file,
// and the backup flag lets a folder be opened too.
bool Win32Files::SameFile(const std::u16string& a, const std::u16string& b) {
  auto identity = [](const std::u16string& path, BY_HANDLE_FILE_INFORMATION& info) {
    if (path.empty()) return false;
    HANDLE f =
        CreateFileW(win32::Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(f, &info) != 0;
    CloseHandle(f);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!identity(a, ia) || !identity(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace platform
