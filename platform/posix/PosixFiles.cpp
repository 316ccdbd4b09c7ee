#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's rule for following a link, applied to our own walk of the
// chain: in a world-writable sticky folder (a shared temporary folder) only
// a link owned by the user or by the folder's owner is followed, so that
// another user cannot steer a save onto a file of ours.
bool MayFollow(const std::string& link, const struct stat& linkInfo) {
  struct stat folder;
  if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || linkInfo.st_uid == geteuid() || linkInfo.st_uid == folder.st_uid;
}

}  // namespace

bool PosixFiles::Resolve(const std::u16string& path, std::u16string& target) {
  target = path;
  if (path.empty()) return true;
  std::string p = SystemPath(path);
  constexpr int kMaxLinks = 40;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info;
    if (lstat(p.c_str(), &info) != 0) {
      // A missing file is made by the save; a link that leads nowhere would
      // make it where the link's owner chose.
      if (errno == ENOENT && hops == 0) return true;
      return Fail(errno == ENOENT ? ENOENT : errno);
    }
    if (!S_ISLNK(info.st_mode)) {
      if (hops > 0) target = Utf8ToUtf16(p);
      return true;
    }
    if (!MayFollow(p, info)) return Fail(EACCES);
    std::string next(PATH_MAX, '\0');
    const ssize_t n = readlink(p.c_str(), next.data(), next.size());
    if (n <= 0) return Fail(n < 0 ? errno : ENOENT);
    next.resize(static_cast<std::size_t>(n));
    if (next[0] != '/') next = FolderOf(p) + "/" + next;
    p = std::move(next);
  }
  return Fail(ELOOP);
}

namespace {

// The identity from statx, with the birth time where the file system keeps
// one (ext4, XFS, Btrfs).
FileIdentity IdentityOfStatx(int folder, const char* path, int flags) {
  struct statx info {};
  if (statx(folder, path, flags | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &info) != 0)
    return {};
  FileIdentity id;
  id.volume = (static_cast<std::uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
  id.index = info.stx_ino;
  if (info.stx_mask & STATX_BTIME)
    id.born =
        static_cast<std::int64_t>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
  id.known = true;
  return id;
}

}  // namespace

FileIdentity PosixFiles::IdentityOf(const std::u16string& path) {
  if (path.empty()) return {};
  return IdentityOfStatx(AT_FDCWD, SystemPath(path).c_str(), 0);
}

FileIdentity PosixFiles::IdentityOf(FileHandle file) {
  return IdentityOfStatx(static_cast<int>(file), "", AT_EMPTY_PATH);
}

FileStamp PosixFiles::StampOf(FileHandle file) {
  struct stat info;
  if (fstat(static_cast<int>(file), &info) != 0) return {};
  return {static_cast<long long>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, true};
}

// The superuser passes every check of the permissions, but a file that
// nobody may write is read-only to the superuser too, as to everyone.
bool PosixFiles::MayWrite(const std::u16string& path) {
  const std::string p = SystemPath(path);
  if (faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
  struct stat info;
  if (geteuid() == 0 && stat(p.c_str(), &info) == 0 && (info.st_mode & 0222) == 0)
    return Fail(EACCES);
  return true;
}

std::size_t PosixFiles::NameLength(std::u16string_view name) {
  return Utf16ToUtf8(name).size();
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

FileHandle PosixFiles::CreateNew(const std::u16string& path, bool privateToUser) {
  const std::string p = SystemPath(path);
  const int fd = open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      privateToUser ? 0600 : 0666);
  if (fd < 0) {
    Fail(errno);
    return kNoFile;
  }
  // The lock tells RemoveIfAbandoned that a save owns the file, from here
  // through the rename. A clean-up looks only at files written some seconds
  // ago and holds its lock only for a moment, so this one waits for it; a
  // file it removed all the same is no longer at its path, and the caller
  // takes a new name. Whatever fails, the name made here goes again.
  struct stat mine, there;
  int locked;
  while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0 || fstat(fd, &mine) != 0 || stat(p.c_str(), &there) != 0 ||
      mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
    const int error = locked != 0 ? errno : EEXIST;
    if (lstat(p.c_str(), &there) == 0 && fstat(fd, &mine) == 0 && mine.st_ino == there.st_ino &&
        mine.st_dev == there.st_dev)
      unlink(p.c_str());
    close(fd);
    Fail(error);
    return kNoFile;
  }
  return fd;
}

bool PosixFiles::LockForSave(FileHandle file, double boundSeconds) {
  // A lock of its own kind (byte ranges, with fcntl), apart from the one
  // that marks a temporary as held, so the two never meet.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const timespec pause{0, 10000000};
  for (double waited = 0;; waited += 0.01) {
    if (fcntl(static_cast<int>(file), F_OFD_SETLK, &whole) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return Fail(errno);
    if (waited >= boundSeconds) return Fail(EAGAIN);
    nanosleep(&pause, nullptr);
  }
}

bool PosixFiles::CopyPermissions(const std::u16string& from, FileHandle to) {
  struct stat info;
  if (stat(SystemPath(from).c_str(), &info) != 0) return Fail(errno);
  const int fd = static_cast<int>(to);
  // The owner first: changing it may clear the set-id bits set below. A
  // user who may not give the file away keeps it, and the group where the
  // user belongs to it.
  if (fchown(fd, info.st_uid, info.st_gid) != 0) fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  return fchmod(fd, info.st_mode & 07777) == 0 || Fail(errno);
}

bool PosixFiles::RemoveIfAbandoned(const std::u16string& path, double olderThanSeconds) {
  const std::string p = SystemPath(path);
  int error = 0;
  const int fd = OpenRegular(p, O_RDONLY | O_NOFOLLOW, error);
  if (fd < 0) return Fail(error);
  bool removed = false;
  struct stat mine, there;
  // The age first, without a lock: a file written a moment ago belongs to a
  // save that is just beginning, which must not meet a lock of ours.
  if (fstat(fd, &mine) != 0 ||
      std::fabs(std::difftime(std::time(nullptr), mine.st_mtime)) < olderThanSeconds) {
    Fail(EBUSY);
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Fail(errno);  // a save holds it
  } else if (lstat(p.c_str(), &there) != 0 || there.st_ino != mine.st_ino ||
             there.st_dev != mine.st_dev) {
    Fail(ENOENT);  // renamed or replaced since it was opened
  } else {
    removed = unlink(p.c_str()) == 0 || Fail(errno);
  }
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

FileHandle PosixFiles::OpenForUpdate(const std::u16string& path) {
  int error = 0;
  const int fd = OpenRegular(SystemPath(path), O_RDWR | O_NOFOLLOW, error);
  if (fd < 0) {
    Fail(error);
    return kNoFile;
  }
  return fd;
}

bool PosixFiles::EmptyFile(FileHandle file) {
  const int fd = static_cast<int>(file);
  return (lseek(fd, 0, SEEK_SET) == 0 && ftruncate(fd, 0) == 0) || Fail(errno);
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

namespace {

// A folder of the user's alone: a folder, not a link to one, owned by the
// user, closed to everyone else. One of the user's own that others may read
// is closed first.
bool OursAlone(const std::string& folder) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
    return false;
  return (info.st_mode & 077) == 0 || chmod(folder.c_str(), info.st_mode & 0700) == 0;
}

std::string Absolute(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : "";
}

}  // namespace

// The journals live where the user's state does (XDG_STATE_HOME, else
// ~/.local/state): on a disk, so that a journal outlives a power cut in the
// middle of the write it guards, and in a folder no other user can make
// first. Without a home, in the shared temporary folder under a name with
// the user's number: the first such folder that is the user's alone, so
// that one another user made first only moves the journals along.
std::u16string PosixFiles::PrivateTemporaryFolder(bool create) {
  std::vector<std::string> candidates;
  std::string state = Absolute("XDG_STATE_HOME");
  if (state.empty() && !Absolute("HOME").empty()) state = Absolute("HOME") + "/.local/state";
  if (!state.empty()) candidates.push_back(state + "/tolvar");
  std::string shared = Absolute("TMPDIR");
  if (shared.empty()) shared = "/tmp";
  while (shared.size() > 1 && shared.back() == '/') shared.pop_back();
  const std::string mine = shared + "/tolvar-" + std::to_string(geteuid());
  candidates.push_back(mine);
  for (int k = 1; k <= 9; ++k) candidates.push_back(mine + "-" + std::to_string(k));
  for (const std::string& folder : candidates) {
    if (create) {
      // The folders above it as the user's own, where they are missing.
      for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
           slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
      mkdir(folder.c_str(), 0700);
    }
    if (OursAlone(folder)) return Utf8ToUtf16(folder + "/");
  }
  Fail(EACCES);
  return {};
}

std::u16string PosixFiles::LastError() {
  if (lastError_ == EINVAL) return u"not a regular file";
  return Utf8ToUtf16(std::strerror(lastError_));
}

FileErrorKind PosixFiles::LastErrorKind() {
  switch (lastError_) {
    case ENOSPC:
    case EDQUOT:
      return FileErrorKind::NoRoom;
    case ENOENT:
    case ENOTDIR:
      return FileErrorKind::NoFolder;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileErrorKind::Denied;
    default:
      return FileErrorKind::Other;
  }
}

bool PosixFiles::SameFile(const std::u16string& a, const std::u16string& b) {
  struct stat sa, sb;
  if (a.empty() || b.empty() || stat(SystemPath(a).c_str(), &sa) != 0 ||
      stat(SystemPath(b).c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
