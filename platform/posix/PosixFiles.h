// Files on Linux: UTF-16 paths are handed to the system as UTF-8.
#pragma once

#include "platform/Files.h"

namespace platform {

class PosixFiles : public Files {
 public:
  bool Exists(const std::u16string& path) override;
  bool Remove(const std::u16string& path) override;
  bool ReadAll(const std::u16string& path, std::string& bytes) override;
  FileHandle OpenRead(const std::u16string& path) override;
  long long Read(FileHandle file, char* data, std::size_t size) override;
  FileHandle CreateNew(const std::u16string& path) override;
  bool Write(FileHandle file, const char* data, std::size_t size) override;
  bool Flush(FileHandle file) override;
  bool Close(FileHandle file) override;
  bool Replace(const std::u16string& from, const std::u16string& to) override;
};

}  // namespace platform
