// Files on Windows, through the wide-character calls. Only files on a disk
// are read or replaced: a device, a pipe or a console is refused.
#pragma once

#include "platform/Files.h"

namespace platform {

// Reads, writes and replaces files by UTF-16 path or by open handle. Most failing calls store the
// system's error in lastError_ through Fail, where LastError and LastErrorKind find it until
// another failure overwrites it. OpenRead, CreateNew and OpenForUpdate give up ownership of the
// handle, so the caller ends it with Close.
class Win32Files : public Files {
 public:
  bool Exists(const std::u16string& path) override;
  bool Remove(const std::u16string& path) override;
  PathKind KindOf(const std::u16string& path) override;
  bool Resolve(const std::u16string& path, std::u16string& target) override;
  FileIdentity IdentityOf(const std::u16string& path) override;
  FileIdentity IdentityOf(FileHandle file) override;
  FileStamp StampOf(FileHandle file) override;
  bool MayWrite(const std::u16string& path) override;
  std::size_t NameLength(std::u16string_view name) override;
  bool ReadAll(const std::u16string& path, std::string& bytes) override;
  FileHandle OpenRead(const std::u16string& path) override;
  long long Read(FileHandle file, char* data, std::size_t size) override;
  long long SizeOf(FileHandle file) override;
  FileHandle CreateNew(const std::u16string& path, bool privateToUser) override;
  bool LockForSave(FileHandle file, double boundSeconds) override;
  bool CopyPermissions(const std::u16string& from, FileHandle to) override;
  // With olderThanSeconds at 60, a file written 30 s ago is refused with ERROR_BUSY, and so is one
  // dated 30 s ahead.
  bool RemoveIfAbandoned(const std::u16string& path, double olderThanSeconds) override;
  std::vector<std::u16string> NamesBeginningWith(const std::u16string& pathPrefix) override;
  FileHandle OpenForUpdate(const std::u16string& path) override;
  bool EmptyFile(FileHandle file) override;
  bool Write(FileHandle file, const char* data, std::size_t size) override;
  bool Flush(FileHandle file) override;
  bool Close(FileHandle file) override;
  // Tries 40 times with 50 ms pauses, so a target held open can block the caller for about 2 s.
  bool Replace(const std::u16string& from, const std::u16string& to) override;
  std::u16string PrivateTemporaryFolder(bool create) override;
  std::u16string LastError() override;
  FileErrorKind LastErrorKind() override;
  bool SameFile(const std::u16string& a, const std::u16string& b) override;

 private:
  unsigned long lastError_ = 0;  // GetLastError() of the last failure
  // Must run before another system call changes GetLastError(); returns false so that a caller can
  // return it directly.
  bool Fail();
  bool Fail(unsigned long error);
};

}  // namespace platform
