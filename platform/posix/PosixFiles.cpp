#include "platform/posix/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Encoding.h"

namespace platform {
namespace {

std::string SystemPath(const std::u16string& path) {
  return Utf16ToUtf8(path);
}

}  // namespace

bool PosixFiles::Exists(const std::u16string& path) {
  struct stat st;
  return !path.empty() && stat(SystemPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFiles::Remove(const std::u16string& path) {
  return !path.empty() && unlink(SystemPath(path).c_str()) == 0;
}

bool PosixFiles::ReadAll(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  const int fd = open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // the file shrank meanwhile: keep what was read
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    // A file that grew meanwhile: read the rest too.
    char chunk[65536];
    for (;;) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = false;
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

FileHandle PosixFiles::OpenRead(const std::u16string& path) {
  const int fd = open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kNoFile;
  }
  return fd;
}

long long PosixFiles::Read(FileHandle file, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(file), data, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

FileHandle PosixFiles::CreateNew(const std::u16string& path) {
  const int fd = open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd < 0 ? kNoFile : fd;
}

bool PosixFiles::Write(FileHandle file, const char* data, std::size_t size) {
  const int fd = static_cast<int>(file);
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool PosixFiles::Flush(FileHandle file) {
  return fsync(static_cast<int>(file)) == 0;
}

bool PosixFiles::Close(FileHandle file) {
  return close(static_cast<int>(file)) == 0;
}

bool PosixFiles::Replace(const std::u16string& from, const std::u16string& to) {
  return std::rename(SystemPath(from).c_str(), SystemPath(to).c_str()) == 0;
}

}  // namespace platform
