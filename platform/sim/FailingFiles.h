// Files that pass every call to the build's own files, except one step of a
// save that a test makes fail, to show what a failed save leaves behind.
#pragma once

#include <new>

#include "platform/Files.h"

namespace platform::sim {

class FailingFiles : public Files {
 public:
  // OutOfMemory: reading throws std::bad_alloc, as an allocation would.
  enum class Step { None, Create, Write, Flush, Close, Replace, Rewrite, OutOfMemory };

  // The step fails `times` times, then works; -1 for always.
  FailingFiles(Files& real, Step failing, int times = -1)
      : real_(real), failing_(failing), times_(times) {}

  bool Exists(const std::u16string& path) override { return real_.Exists(path); }
  bool Remove(const std::u16string& path) override { return real_.Remove(path); }
  PathKind KindOf(const std::u16string& path) override { return real_.KindOf(path); }
  std::u16string Resolved(const std::u16string& path) override { return real_.Resolved(path); }
  bool ReadAll(const std::u16string& path, std::string& bytes) override {
    if (Fails(Step::OutOfMemory)) throw std::bad_alloc();
    return real_.ReadAll(path, bytes);
  }
  FileHandle OpenRead(const std::u16string& path) override { return real_.OpenRead(path); }
  long long Read(FileHandle file, char* data, std::size_t size) override {
    if (Fails(Step::OutOfMemory)) throw std::bad_alloc();
    return real_.Read(file, data, size);
  }
  long long SizeOf(FileHandle file) override { return real_.SizeOf(file); }
  FileHandle CreateNew(const std::u16string& path) override {
    return Fails(Step::Create) ? kNoFile : real_.CreateNew(path);
  }
  bool RemoveIfAbandoned(const std::u16string& path) override {
    return real_.RemoveIfAbandoned(path);
  }
  std::vector<std::u16string> NamesBeginningWith(const std::u16string& pathPrefix) override {
    return real_.NamesBeginningWith(pathPrefix);
  }
  FileHandle OpenForRewrite(const std::u16string& path) override {
    return Fails(Step::Rewrite) ? kNoFile : real_.OpenForRewrite(path);
  }
  // A failing write puts half of the bytes down first, as a full disk does.
  bool Write(FileHandle file, const char* data, std::size_t size) override {
    if (!Fails(Step::Write)) return real_.Write(file, data, size);
    real_.Write(file, data, size / 2);
    return false;
  }
  bool Flush(FileHandle file) override { return !Fails(Step::Flush) && real_.Flush(file); }
  bool Close(FileHandle file) override {
    const bool closed = real_.Close(file);
    return !Fails(Step::Close) && closed;
  }
  bool Replace(const std::u16string& from, const std::u16string& to) override {
    return !Fails(Step::Replace) && real_.Replace(from, to);
  }
  std::u16string LastError() override { return failed_ ? u"simulated failure" : real_.LastError(); }

 private:
  bool Fails(Step step) {
    if (step != failing_ || times_ == 0) return false;
    if (times_ > 0) --times_;
    failed_ = true;
    return true;
  }
  Files& real_;
  Step failing_;
  int times_;
  bool failed_ = false;
};

}  // namespace platform::sim
