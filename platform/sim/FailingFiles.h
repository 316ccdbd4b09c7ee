// Files that pass every call to the build's own files, except one step of a
// save that a test makes fail, to show what a failed save leaves behind.
#pragma once

#include "platform/Files.h"

namespace platform::sim {

class FailingFiles : public Files {
 public:
  enum class Step { None, Create, Write, Flush, Close, Replace };

  FailingFiles(Files& real, Step failing) : real_(real), failing_(failing) {}

  bool Exists(const std::u16string& path) override { return real_.Exists(path); }
  bool Remove(const std::u16string& path) override { return real_.Remove(path); }
  bool ReadAll(const std::u16string& path, std::string& bytes) override {
    return real_.ReadAll(path, bytes);
  }
  FileHandle OpenRead(const std::u16string& path) override { return real_.OpenRead(path); }
  long long Read(FileHandle file, char* data, std::size_t size) override {
    return real_.Read(file, data, size);
  }
  FileHandle CreateNew(const std::u16string& path) override {
    return failing_ == Step::Create ? kNoFile : real_.CreateNew(path);
  }
  // A failing write puts half of the bytes down first, as a full disk does.
  bool Write(FileHandle file, const char* data, std::size_t size) override {
    if (failing_ != Step::Write) return real_.Write(file, data, size);
    real_.Write(file, data, size / 2);
    return false;
  }
  bool Flush(FileHandle file) override { return failing_ != Step::Flush && real_.Flush(file); }
  bool Close(FileHandle file) override {
    const bool closed = real_.Close(file);
    return failing_ != Step::Close && closed;
  }
  bool Replace(const std::u16string& from, const std::u16string& to) override {
    return failing_ != Step::Replace && real_.Replace(from, to);
  }

 private:
  Files& real_;
  Step failing_;
};

}  // namespace platform::sim
