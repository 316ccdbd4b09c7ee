// File operations, named for what the text-file layer asks of them. Paths
// are UTF-16. Every operation reports failure by its result, never by an
// exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// The longest name of one folder entry, in the units of NameLength.
inline constexpr std::size_t kMaxNameLength = 255;

// What a path names. Only a regular file is ever read or replaced: a device,
// a FIFO or a socket (Other) could block a reader or be destroyed by a save.
enum class PathKind { Missing, File, Folder, Other };

// What kind of failure the last failed call met, where a user can act on it.
enum class FileErrorKind { Other, NoRoom, NoFolder, Denied };

// Which file a path or a handle reaches, whatever name it is reached by:
// its volume and its number there, and when it was made where the system
// tells (0 where it does not). A file deleted and made anew can get the
// same number back; its birth time tells the two apart.
struct FileIdentity {
  std::uint64_t volume = 0, index = 0;
  std::int64_t born = 0;  // nanoseconds since 1970; 0 when not told
  bool known = false;
  bool operator==(const FileIdentity& o) const {
    return volume == o.volume && index == o.index && known == o.known &&
           (born == 0 || o.born == 0 || born == o.born);
  }
};

// What tells one state of a file from another: its size and when it was
// last written (nanoseconds since 1970, on the clock of its file system).
struct FileStamp {
  long long size = -1;
  std::int64_t written = 0;
  bool known = false;
  bool operator==(const FileStamp&) const = default;
};

class Files {
 public:
  virtual ~Files() = default;
  // True for anything but a folder (a FIFO exists, but cannot be opened).
  virtual bool Exists(const std::u16string& path) = 0;
  // Removes a file or a symbolic link; never a folder, a device or a FIFO.
  virtual bool Remove(const std::u16string& path) = 0;
  // Follows symbolic links.
  virtual PathKind KindOf(const std::u16string& path) = 0;
  // The path of the file that `path` names once every symbolic link is
  // followed (`path` itself when it is no link). False, with the reason in
  // LastError, for a link that must not be followed: one the system's
  // protected-link rule refuses (a link in a world-writable sticky folder
  // owned by neither the folder's owner nor the user), one that leads
  // nowhere, or a chain too long.
  virtual bool Resolve(const std::u16string& path, std::u16string& target) = 0;
  // The file a path names (links followed), or one open; not known when
  // there is none.
  virtual FileIdentity IdentityOf(const std::u16string& path) = 0;
  virtual FileIdentity IdentityOf(FileHandle file) = 0;
  // The size and the last write of an open file.
  virtual FileStamp StampOf(FileHandle file) = 0;
  // Whether the user may write the existing file (false for a read-only one).
  virtual bool MayWrite(const std::u16string& path) = 0;
  // The length of one folder entry's name as the system counts it against
  // kMaxNameLength: bytes of UTF-8 on Linux, UTF-16 units on Windows.
  virtual std::size_t NameLength(std::u16string_view name) = 0;
  // Reads the whole file into `bytes`.
  virtual bool ReadAll(const std::u16string& path, std::string& bytes) = 0;
  // Opens an existing file (not a folder) for reading a piece at a time.
  virtual FileHandle OpenRead(const std::u16string& path) = 0;
  // Reads up to `size` bytes: the number read, 0 at the end, -1 on an error.
  virtual long long Read(FileHandle file, char* data, std::size_t size) = 0;
  // The size in bytes of an open file; -1 when it cannot be told.
  virtual long long SizeOf(FileHandle file) = 0;
  // Creates a file that must not exist yet, for writing, held for a save:
  // until it is closed, RemoveIfAbandoned leaves it alone, and Replace may
  // rename it while it is still open. With `privateToUser`, only the user
  // may read it (a journal of the user's settings).
  virtual FileHandle CreateNew(const std::u16string& path, bool privateToUser) = 0;
  // Locks an open file against every other save that locks it, waiting up
  // to `boundSeconds` for one that holds it; the lock goes when the handle
  // is closed. Other readers and writers are not held up.
  virtual bool LockForSave(FileHandle file, double boundSeconds) = 0;
  // Gives the open new file the permissions (and, where the user may set
  // it, the owner) of the file at `from`, which it is about to replace.
  virtual bool CopyPermissions(const std::u16string& from, FileHandle to) = 0;
  // Removes a file that nobody holds open through CreateNew and whose last
  // write lies `olderThanSeconds` or more from now, before or after (a time
  // in the future is a clock's fault, never a save's): a temporary file
  // that an interrupted save left behind. False when it is held or fresh.
  virtual bool RemoveIfAbandoned(const std::u16string& path, double olderThanSeconds) = 0;
  // The full paths of the entries of a folder whose names begin with the
  // last component of `pathPrefix` (folder\name-start).
  virtual std::vector<std::u16string> NamesBeginningWith(const std::u16string& pathPrefix) = 0;
  // Opens an existing regular file for reading and then writing over
  // through the same handle; a symbolic link in the last component is
  // refused, not followed.
  virtual FileHandle OpenForUpdate(const std::u16string& path) = 0;
  // Moves to the start of an open file and cuts it to nothing.
  virtual bool EmptyFile(FileHandle file) = 0;
  virtual bool Write(FileHandle file, const char* data, std::size_t size) = 0;
  // Pushes the written bytes to the disk.
  virtual bool Flush(FileHandle file) = 0;
  virtual bool Close(FileHandle file) = 0;
  // Renames `from` over `to`, replacing `to` in one step when it exists;
  // `from` may still be held open by the save that made it.
  virtual bool Replace(const std::u16string& from, const std::u16string& to) = 0;
  // The user's own folder for the journals of saves, ending in a
  // separator: one that no other user can write or read, on a disk (a
  // journal must outlive the process and the session it guards). With
  // `create`, made when it is missing. Empty when there is none that is
  // safe.
  virtual std::u16string PrivateTemporaryFolder(bool create) = 0;
  // The system's words for why the last call that failed did fail.
  virtual std::u16string LastError() = 0;
  // Its kind.
  virtual FileErrorKind LastErrorKind() = 0;
  // True when both paths name one existing file, through symbolic links,
  // hard links or different spellings; false when either is missing.
  virtual bool SameFile(const std::u16string& a, const std::u16string& b) = 0;
};

}  // namespace platform
