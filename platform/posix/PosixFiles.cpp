#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Encoding.h"

namespace platform {
namespace {

std::string SystemPath(const std::u16string& path) {
  return Utf16ToUtf8(path);
}

// Opens `path` without blocking (a FIFO with no writer would block a plain
// open for ever) and keeps the descriptor only when it is a regular file.
int OpenRegular(const std::string& path, int flags, int& error) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return -1;
  }
  // Reads and writes of a regular file block as usual from here on.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool PosixFiles::Fail(int error) {
  lastError_ = error;
  return false;
}

bool PosixFiles::Exists(const std::u16string& path) {
  struct stat st;
  return !path.empty() && stat(SystemPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFiles::Remove(const std::u16string& path) {
  if (path.empty()) return Fail(ENOENT);
  const std::string p = SystemPath(path);
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return Fail(errno);
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Fail(EINVAL);
  return unlink(p.c_str()) == 0 || Fail(errno);
}

PathKind PosixFiles::KindOf(const std::u16string& path) {
  struct stat st;
  if (path.empty() || stat(SystemPath(path).c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

std::u16string PosixFiles::Resolved(const std::u16string& path) {
  const std::string p = SystemPath(path);
  struct stat st;
  if (path.empty() || lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(realpath(p.c_str(), nullptr), &std::free);
  if (real) return Utf8ToUtf16(real.get());
  // A link to a file that does not exist yet: the file it names.
  std::string target(PATH_MAX, '\0');
  const ssize_t n = readlink(p.c_str(), target.data(), target.size());
  if (n <= 0) return path;
  target.resize(static_cast<std::size_t>(n));
  if (target[0] != '/') {
    const std::size_t slash = p.find_last_of('/');
    if (slash != std::string::npos) target = p.substr(0, slash + 1) + target;
  }
  return Utf8ToUtf16(target);
}

bool PosixFiles::ReadAll(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  int error = 0;
  const int fd = OpenRegular(SystemPath(path), O_RDONLY, error);
  if (fd < 0) return Fail(error);
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = Fail(errno);
      if (got <= 0) break;  // the file shrank meanwhile: keep what was read
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    // A file that grew meanwhile: read the rest too.
    char chunk[65536];
    while (ok) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = Fail(errno);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

FileHandle PosixFiles::OpenRead(const std::u16string& path) {
  int error = 0;
  const int fd = OpenRegular(SystemPath(path), O_RDONLY, error);
  if (fd < 0) Fail(error);
  return fd < 0 ? kNoFile : fd;
}

long long PosixFiles::Read(FileHandle file, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(file), data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno);
    return got;
  }
}

long long PosixFiles::SizeOf(FileHandle file) {
  struct stat info;
  if (fstat(static_cast<int>(file), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

FileHandle PosixFiles::CreateNew(const std::u16string& path) {
  const std::string p = SystemPath(path);
  const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail(errno);
    return kNoFile;
  }
  // The lock tells RemoveIfAbandoned that a save owns the file. Another
  // save's clean-up may have removed it between the creation and the lock:
  // then the file is no longer at its path, and the caller takes a new name.
  struct stat mine, there;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &mine) != 0 || stat(p.c_str(), &there) != 0 ||
      mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
    close(fd);
    Fail(EEXIST);
    return kNoFile;
  }
  return fd;
}

bool PosixFiles::RemoveIfAbandoned(const std::u16string& path) {
  const std::string p = SystemPath(path);
  int error = 0;
  const int fd = OpenRegular(p, O_RDONLY | O_NOFOLLOW, error);
  if (fd < 0) return Fail(error);
  bool removed = false;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = unlink(p.c_str()) == 0 || Fail(errno);
  else
    Fail(errno);
  close(fd);
  return removed;
}

std::vector<std::u16string> PosixFiles::NamesBeginningWith(const std::u16string& pathPrefix) {
  std::vector<std::u16string> names;
  const std::string p = SystemPath(pathPrefix);
  const std::size_t slash = p.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : p.substr(0, slash + 1);
  const std::string start = slash == std::string::npos ? p : p.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    Fail(errno);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, start.size(), start) != 0) continue;
    names.push_back(Utf8ToUtf16(slash == std::string::npos ? name : folder + name));
  }
  closedir(dir);
  return names;
}

FileHandle PosixFiles::OpenForRewrite(const std::u16string& path) {
  int error = 0;
  const int fd = OpenRegular(SystemPath(path), O_WRONLY, error);
  if (fd < 0) {
    Fail(error);
    return kNoFile;
  }
  if (ftruncate(fd, 0) != 0) {
    Fail(errno);
    close(fd);
    return kNoFile;
  }
  return fd;
}

bool PosixFiles::Write(FileHandle file, const char* data, std::size_t size) {
  const int fd = static_cast<int>(file);
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return Fail(put < 0 ? errno : ENOSPC);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool PosixFiles::Flush(FileHandle file) {
  return fsync(static_cast<int>(file)) == 0 || Fail(errno);
}

bool PosixFiles::Close(FileHandle file) {
  return close(static_cast<int>(file)) == 0 || Fail(errno);
}

bool PosixFiles::Replace(const std::u16string& from, const std::u16string& to) {
  return std::rename(SystemPath(from).c_str(), SystemPath(to).c_str()) == 0 || Fail(errno);
}

std::u16string PosixFiles::LastError() {
  if (lastError_ == EINVAL) return u"not a regular file";
  return Utf8ToUtf16(std::strerror(lastError_));
}

}  // namespace platform
