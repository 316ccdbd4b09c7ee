// File operations, named for what the text-file layer asks of them. Paths
// are UTF-16. Every operation reports failure by its result, never by an
// exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What a path names. Only a regular file is ever read or replaced: a device,
// a FIFO or a socket (Other) could block a reader or be destroyed by a save.
enum class PathKind { Missing, File, Folder, Other };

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
  // followed; `path` itself when it is no link or cannot be resolved.
  virtual std::u16string Resolved(const std::u16string& path) = 0;
  // Reads the whole file into `bytes`.
  virtual bool ReadAll(const std::u16string& path, std::string& bytes) = 0;
  // Opens an existing file (not a folder) for reading a piece at a time.
  virtual FileHandle OpenRead(const std::u16string& path) = 0;
  // Reads up to `size` bytes: the number read, 0 at the end, -1 on an error.
  virtual long long Read(FileHandle file, char* data, std::size_t size) = 0;
  // The size in bytes of an open file; -1 when it cannot be told.
  virtual long long SizeOf(FileHandle file) = 0;
  // Creates a file that must not exist yet, for writing. While it is open,
  // RemoveIfAbandoned leaves it alone.
  virtual FileHandle CreateNew(const std::u16string& path) = 0;
  // Removes a file that nobody holds open through CreateNew: a temporary
  // file that an interrupted save left behind. False when it is held.
  virtual bool RemoveIfAbandoned(const std::u16string& path) = 0;
  // The full paths of the entries of a folder whose names begin with the
  // last component of `pathPrefix` (folder\name-start).
  virtual std::vector<std::u16string> NamesBeginningWith(const std::u16string& pathPrefix) = 0;
  // Opens an existing regular file for writing over from its start; its
  // length is cut to what is written.
  virtual FileHandle OpenForRewrite(const std::u16string& path) = 0;
  virtual bool Write(FileHandle file, const char* data, std::size_t size) = 0;
  // Pushes the written bytes to the disk.
  virtual bool Flush(FileHandle file) = 0;
  virtual bool Close(FileHandle file) = 0;
  // Renames `from` over `to`, replacing `to` in one step when it exists.
  virtual bool Replace(const std::u16string& from, const std::u16string& to) = 0;
  // The system's words for why the last call that failed did fail.
  virtual std::u16string LastError() = 0;
};

}  // namespace platform
