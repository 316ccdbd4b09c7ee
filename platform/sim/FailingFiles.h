// Files that pass every call to the build's own files, except one step of a
// save that a test makes fail, to show what a failed save leaves behind.
#pragma once

#include <new>

#include "platform/sim/ForwardingFiles.h"

namespace platform::sim {

class FailingFiles : public ForwardingFiles {
 public:
  // CreateBeside: no new file anywhere but right in the user's own
  // temporary folder, as in a folder that refuses new files. Update: opening the file
  // itself to write it in place. Journal: no temporary folder of the user's
  // own. OutOfMemory: reading throws std::bad_alloc, as an allocation would.
  // Read: reading fails, as a bad disk does.
  enum class Step {
    None,
    Create,
    CreateBeside,
    Write,
    Flush,
    Close,
    Replace,
    Update,
    Journal,
    OutOfMemory,
    Read
  };

  // The step works `after` times, then fails `times` times, then works
  // again; -1 for always. A failure is of `kind` (a full disk, say).
  FailingFiles(Files& real, Step failing, int times = -1, int after = 0,
               FileErrorKind kind = FileErrorKind::Other)
      : ForwardingFiles(real), failing_(failing), times_(times), after_(after), kind_(kind) {}

  bool ReadAll(const std::u16string& path, std::string& bytes) override {
    if (Fails(Step::OutOfMemory)) throw std::bad_alloc();
    return real_.ReadAll(path, bytes);
  }
  long long Read(FileHandle file, char* data, std::size_t size) override {
    if (Fails(Step::OutOfMemory)) throw std::bad_alloc();
    if (Fails(Step::Read)) return -1;
    return real_.Read(file, data, size);
  }
  FileHandle CreateNew(const std::u16string& path, bool privateToUser) override {
    const std::u16string temporaryFolder = real_.PrivateTemporaryFolder(false);
    const bool inTemporaryFolder =
        !temporaryFolder.empty() && path.starts_with(temporaryFolder) &&
        path.find_first_of(u"\\/", temporaryFolder.size()) == std::u16string::npos;
    if (Fails(Step::Create) || (!inTemporaryFolder && Fails(Step::CreateBeside))) return kNoFile;
    return real_.CreateNew(path, privateToUser);
  }
  FileHandle OpenForUpdate(const std::u16string& path) override {
    return Fails(Step::Update) ? kNoFile : real_.OpenForUpdate(path);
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
  // No folder of the user's own can be made for the journal of a write in
  // place; a read that looks for a journal does not count.
  std::u16string PrivateTemporaryFolder(bool create) override {
    if (create && Fails(Step::Journal)) return {};
    return real_.PrivateTemporaryFolder(create);
  }
  std::u16string LastError() override { return failed_ ? u"simulated failure" : real_.LastError(); }
  FileErrorKind LastErrorKind() override { return failed_ ? kind_ : real_.LastErrorKind(); }

 private:
  bool Fails(Step step) {
    if (step != failing_ || times_ == 0) return false;
    if (after_ > 0) return --after_, false;
    if (times_ > 0) --times_;
    failed_ = true;
    return true;
  }
  Step failing_;
  int times_, after_;
  FileErrorKind kind_;
  bool failed_ = false;
};

}  // namespace platform::sim
