// Files that pass every call on to other files: the base of the test seams
// that make one step of a save fail, interleave another save with it or end
// the process at a chosen call. `Step` is called first with the name of
// each call.
#pragma once

#include "platform/Files.h"

namespace platform::sim {

class ForwardingFiles : public Files {
 public:
  // Keeps only a reference, so `real` must outlive this object.
  explicit ForwardingFiles(Files& real) : real_(real) {}

  bool Exists(const std::u16string& path) override { return Step("Exists"), real_.Exists(path); }
  bool Remove(const std::u16string& path) override { return Step("Remove"), real_.Remove(path); }
  PathKind KindOf(const std::u16string& path) override {
    return Step("KindOf"), real_.KindOf(path);
  }
  bool Resolve(const std::u16string& path, std::u16string& target) override {
    return Step("Resolve"), real_.Resolve(path, target);
  }
  FileIdentity IdentityOf(const std::u16string& path) override {
    return Step("IdentityOf"), real_.IdentityOf(path);
  }
  FileIdentity IdentityOf(FileHandle file) override {
    return Step("IdentityOf"), real_.IdentityOf(file);
  }
  FileStamp StampOf(FileHandle file) override { return Step("StampOf"), real_.StampOf(file); }
  bool LockForSave(FileHandle file, double boundSeconds) override {
    return Step("LockForSave"), real_.LockForSave(file, boundSeconds);
  }
  bool MayWrite(const std::u16string& path) override {
    return Step("MayWrite"), real_.MayWrite(path);
  }
  std::size_t NameLength(std::u16string_view name) override { return real_.NameLength(name); }
  bool ReadAll(const std::u16string& path, std::string& bytes) override {
    return Step("ReadAll"), real_.ReadAll(path, bytes);
  }
  FileHandle OpenRead(const std::u16string& path) override {
    return Step("OpenRead"), real_.OpenRead(path);
  }
  long long Read(FileHandle file, char* data, std::size_t size) override {
    return Step("Read"), real_.Read(file, data, size);
  }
  long long SizeOf(FileHandle file) override { return Step("SizeOf"), real_.SizeOf(file); }
  FileHandle CreateNew(const std::u16string& path, bool privateToUser) override {
    return Step("CreateNew"), real_.CreateNew(path, privateToUser);
  }
  bool CopyPermissions(const std::u16string& from, FileHandle to) override {
    return Step("CopyPermissions"), real_.CopyPermissions(from, to);
  }
  bool RemoveIfAbandoned(const std::u16string& path, double olderThanSeconds) override {
    return Step("RemoveIfAbandoned"), real_.RemoveIfAbandoned(path, olderThanSeconds);
  }
  std::vector<std::u16string> NamesBeginningWith(const std::u16string& pathPrefix) override {
    return Step("NamesBeginningWith"), real_.NamesBeginningWith(pathPrefix);
  }
  FileHandle OpenForUpdate(const std::u16string& path) override {
    return Step("OpenForUpdate"), real_.OpenForUpdate(path);
  }
  bool EmptyFile(FileHandle file) override { return Step("EmptyFile"), real_.EmptyFile(file); }
  bool Write(FileHandle file, const char* data, std::size_t size) override {
    return Step("Write"), real_.Write(file, data, size);
  }
  bool Flush(FileHandle file) override { return Step("Flush"), real_.Flush(file); }
  bool Close(FileHandle file) override { return Step("Close"), real_.Close(file); }
  bool Replace(const std::u16string& from, const std::u16string& to) override {
    return Step("Replace"), real_.Replace(from, to);
  }
  std::u16string PrivateTemporaryFolder(bool create) override {
    return Step("PrivateTemporaryFolder"), real_.PrivateTemporaryFolder(create);
  }
  FileErrorKind LastErrorKind() override { return real_.LastErrorKind(); }
  std::u16string LastError() override { return real_.LastError(); }
  bool SameFile(const std::u16string& a, const std::u16string& b) override {
    return Step("SameFile"), real_.SameFile(a, b);
  }

 protected:
  // Called before every call but NameLength and LastError.
  virtual void Step(const char* /*call*/) {}
  // Not owned. Derived classes use it to reach the real files without triggering Step.
  Files& real_;
};

}  // namespace platform::sim
