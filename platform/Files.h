// File operations, named for what the text-file layer asks of them. Paths
// are UTF-16. Every operation reports failure by its result, never by an
// exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

class Files {
 public:
  virtual ~Files() = default;
  virtual bool Exists(const std::u16string& path) = 0;
  virtual bool Remove(const std::u16string& path) = 0;
  // Reads the whole file into `bytes`.
  virtual bool ReadAll(const std::u16string& path, std::string& bytes) = 0;
  // Opens an existing file (not a folder) for reading a piece at a time.
  virtual FileHandle OpenRead(const std::u16string& path) = 0;
  // Reads up to `size` bytes: the number read, 0 at the end, -1 on an error.
  virtual long long Read(FileHandle file, char* data, std::size_t size) = 0;
  // Creates a file that must not exist yet, for writing.
  virtual FileHandle CreateNew(const std::u16string& path) = 0;
  virtual bool Write(FileHandle file, const char* data, std::size_t size) = 0;
  // Pushes the written bytes to the disk.
  virtual bool Flush(FileHandle file) = 0;
  virtual bool Close(FileHandle file) = 0;
  // Renames `from` over `to`, replacing `to` in one step when it exists.
  virtual bool Replace(const std::u16string& from, const std::u16string& to) = 0;
};

}  // namespace platform
