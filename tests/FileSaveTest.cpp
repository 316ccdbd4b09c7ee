#include "common/FileSave.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

#include "common/SaveJournal.h"
#include "common/TextFile.h"
#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"
#include "platform/sim/ForwardingFiles.h"
#include "tests/TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::sim::FailingFiles;

// Files whose `at`-th call (counting from 1) first runs `action`.
class AtCall : public platform::sim::ForwardingFiles {
 public:
  AtCall(platform::Files& real, int at, std::function<void(const char*)> action)
      : ForwardingFiles(real), at_(at), action_(std::move(action)) {}
  std::atomic<int> calls = 0;

 protected:
  void Step(const char* call) override {
    if (++calls == at_) action_(call);
  }

 private:
  int at_;
  std::function<void(const char*)> action_;
};

// Makes every file in the folder look as if it was written an hour ago
// (where the system lets it: a file a save holds may refuse).
void AgeFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::error_code ignored;
    fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1),
                        ignored);
  }
}

// Each step of a save fails in turn: the old file must stay byte for byte as
// it was, and no temporary file may stay behind.
TEST(FileSave, AFailedSaveKeepsTheOldFile) {
  using Step = FailingFiles::Step;
  for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder folder;
    const std::u16string file = folder.File(u"tool.dat");
    WriteBytes(fs::path(file), "old\r\n");
    FailingFiles failing(*platform::Native().files, step);
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
    SaveError error;
    EXPECT_FALSE(ReplaceFileAtomically(file, "new\r\n", &error));
    EXPECT_EQ(error.failure, SaveFailure::System);
    EXPECT_EQ(error.system, u"simulated failure");
    EXPECT_EQ(ReadBytes(fs::path(file)), "old\r\n");
    EXPECT_EQ(folder.Listing(), "tool.dat");
  }
}

// Temporaries that an interrupted save left go at the next save once they
// are some seconds old; a fresh one may be a save that is just starting.
TEST(FileSave, LeftoversOfInterruptedSavesGoWhenTheyAreOld) {
  TempFolder folder;
  const std::u16string file = folder.File(u"x.txt");
  ASSERT_TRUE(SaveTextLines(file, {u"one"}, TextEncoding::Utf8));
  ASSERT_TRUE(SaveTextLines(file, {u"two"}, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(fs::path(file)), "\xEF\xBB\xBFtwo\r\n");
  WriteBytes(fs::path(file + u".0.tmp"), "left over");
  WriteBytes(fs::path(file + u".00ff00ff00ff00ff.tmp"), "left over");
  AgeFolder(folder.Path());
  WriteBytes(fs::path(file + u".1.tmp"), "a save just begun");
  WriteBytes(fs::path(folder.File(u"x.txt.notes.tmp")), "not ours");
  ASSERT_TRUE(SaveTextLines(file, {u"three"}, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(fs::path(file)), "\xEF\xBB\xBFthree\r\n");
  EXPECT_EQ(folder.Listing(), "x.txt x.txt.1.tmp x.txt.notes.tmp");
  EXPECT_FALSE(SaveTextLines(folder.File(u"no-such-folder/x.txt"), {u"a"}, TextEncoding::Utf8));
}

// Another save starts at every step of a first save, after every temporary
// in the folder has been made to look old: neither may fail, and the file
// ends whole as one of the two. The other save runs on a thread of its own,
// as another process would, and is waited for before the first goes on
// (Windows lets no file be renamed over one still open, so there the other
// save waits for the first's handle to close, as it waits for any program
// that briefly holds the file).
TEST(FileSave, TwoSavesInterleavedAtEveryStepBothSucceed) {
  for (int at = 1;; ++at) {
    SCOPED_TRACE("the other save at call " + std::to_string(at));
    TempFolder folder;
    const std::u16string file = folder.File(u"JWC_TEMP.TXT");
    WriteBytes(fs::path(file), "old");
    std::future<bool> other;
    AtCall interleaved(*platform::Native().files, at, [&](const char*) {
      AgeFolder(folder.Path());
      other = std::async(std::launch::async, [&] { return ReplaceFileAtomically(file, "second"); });
      other.wait_for(std::chrono::milliseconds(500));
    });
    bool firstSaved;
    {
      platform::ScopedServices scope({nullptr, nullptr, nullptr, &interleaved, nullptr});
      firstSaved = ReplaceFileAtomically(file, "first");
    }
    EXPECT_TRUE(firstSaved);
    if (!other.valid()) break;  // past the first save's last call
    EXPECT_TRUE(other.get());
    const std::string now = ReadBytes(fs::path(file));
    EXPECT_TRUE(now == "first" || now == "second") << now;
    EXPECT_EQ(folder.Listing(), "JWC_TEMP.TXT");
  }
}

// The temporary's name fits the system's limit on a name whatever the
// file's name: a long name is cut, and the save still works.
TEST(FileSave, LongNamesCanBeSaved) {
  platform::Files& files = *platform::Native().files;
  // Japanese text where names are counted in UTF-8 bytes; under Windows
  // they are counted in UTF-16 units.
  const char16_t unit = files.NameLength(u"線") == 3 ? u'線' : u'a';
  for (const std::size_t length : {200u, 235u, 255u}) {
    SCOPED_TRACE(length);
    TempFolder folder;
    std::u16string name = u".TXT";
    while (files.NameLength(unit + name) <= length) name.insert(name.begin(), unit);
    while (files.NameLength(name) < length) name.insert(name.begin(), u'a');
    ASSERT_EQ(files.NameLength(name), length);
    const std::u16string file = folder.File(name);
    ASSERT_TRUE(ReplaceFileAtomically(file, "one"));
    SaveError error;
    ASSERT_TRUE(ReplaceFileAtomically(file, "two", &error)) << Narrow(DescribeSaveError(error));
    EXPECT_EQ(ReadBytes(fs::path(file)), "two");
    EXPECT_EQ(folder.Listing(), Narrow(name));
  }
}

// A file the user has made read-only is neither replaced nor lost; where
// the user may write it (the superuser may), the save keeps it read-only.
TEST(FileSave, AReadOnlyFileIsRefusedOrKeepsItsPermissions) {
  TempFolder folder;
  const std::u16string file = folder.File(u"JWC_TEMP.TXT");
  WriteBytes(fs::path(file), "old");
  fs::permissions(fs::path(file),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const bool writable = platform::Native().files->MayWrite(file);
  SaveError error;
  EXPECT_EQ(ReplaceFileAtomically(file, "new", &error), writable);
  EXPECT_EQ(ReadBytes(fs::path(file)), writable ? "new" : "old");
  if (!writable) {
    EXPECT_EQ(error.failure, SaveFailure::ReadOnly);
  }
  EXPECT_EQ(fs::status(fs::path(file)).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(fs::path(file), fs::perms::owner_write, fs::perm_options::add);
}

// Where no temporary can be made beside the file, it is written in place,
// and the journal in the user's temporary folder is gone afterwards.
TEST(FileSave, WithoutATemporaryTheFileIsWrittenInPlace) {
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), "old bytes, longer than the new ones");
  FailingFiles refusing(*platform::Native().files, FailingFiles::Step::CreateBeside);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
  ASSERT_TRUE(ReplaceOrWriteInPlace(file, "new"));
  EXPECT_EQ(ReadBytes(fs::path(file)), "new");
  EXPECT_EQ(folder.Listing(), "tolvar.dat");
  std::string read;
  ASSERT_TRUE(ReadAsLastSaved(file, read));
  EXPECT_EQ(read, "new");
  // Atomically saved files never write in place.
  EXPECT_FALSE(ReplaceFileAtomically(file, "newer"));
  // Without a journal nothing is written, and the user hears why.
  FailingFiles noJournal(refusing, FailingFiles::Step::Journal);
  platform::ScopedServices noJournalScope({nullptr, nullptr, nullptr, &noJournal, nullptr});
  SaveError error;
  EXPECT_FALSE(ReplaceOrWriteInPlace(file, "newest", &error));
  EXPECT_EQ(error.failure, SaveFailure::NoJournal);
  EXPECT_EQ(ReadBytes(fs::path(file)), "new");
}

// What a journal says when a write in place was cut short, and when it is
// stale.
TEST(FileSave, AJournalGivesTheFileWholeAfterACutWrite) {
  platform::Files& files = *platform::Native().files;
  struct Case {
    const char* label;
    const char* file;  // nullptr: missing
    const char* read;
    bool journalStays;
  } cases[] = {
      {"cut after nothing was written", "", "new text", true},
      {"cut half way", "new t", "new text", true},
      {"cut while putting the old bytes back", "old", "new text", true},
      {"the file missing", nullptr, "new text", true},
      {"the write was whole", "new text", "new text", false},
      {"the write never began", "old text", "old text", false},
      {"changed by another hand since", "edited by hand", "edited by hand", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::u16string file = folder.File(u"tolvar.dat");
    if (c.file) WriteBytes(fs::path(file), c.file);
    ASSERT_TRUE(KeepJournal(files, file, "old text", "new text"));
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_EQ(read, c.read);
    // A second read finds the journal only where the file is still cut.
    std::string again;
    ReadAsLastSaved(file, again);
    EXPECT_EQ(again, c.journalStays ? "new text" : (c.file ? c.file : ""));
    DropJournal(files, file);
  }
}

#ifndef _WIN32

// A kill at every step of a save in place, including half way through
// each write: the next start reads the old or the new file whole.
TEST(FileSave, AKillAtEveryStepOfAWriteInPlaceLeavesAWholeFile) {
  const std::string old = std::string(5000, 'o') + "\r\n";
  const std::string fresh = std::string(3000, 'n') + "\r\n";
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  for (int at = 1;; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    WriteBytes(fs::path(file), old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The process ends at the chosen call; a write it ends puts half of
      // its bytes down first.
      struct Killing : platform::sim::ForwardingFiles {
        Killing(platform::Files& real, int at) : ForwardingFiles(real), at_(at) {}
        bool Write(platform::FileHandle f, const char* data, std::size_t size) override {
          if (++calls_ == at_) {
            real_.Write(f, data, size / 2);
            _exit(9);
          }
          return real_.Write(f, data, size);
        }
        void Step(const char*) override {
          if (++calls_ == at_) _exit(9);
        }
        int at_, calls_ = 0;
      } killing(*platform::Native().files, at);
      FailingFiles refusing(killing, FailingFiles::Step::CreateBeside);
      platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
      _exit(ReplaceOrWriteInPlace(file, fresh) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_TRUE(read == old || read == fresh) << read.size() << " bytes";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      EXPECT_EQ(read, fresh);
      break;
    }
  }
  DropJournal(*platform::Native().files, file);
}

// A FIFO or a folder is never read (nothing would ever arrive) nor replaced
// by a regular file; a symbolic link is saved through to its target.
TEST(FileSave, OnlyRegularFilesAreReplaced) {
  TempFolder folder;
  const std::u16string fifo = folder.File(u"pipe");
  ASSERT_EQ(mkfifo(fs::path(fifo).c_str(), 0600), 0);
  SaveError error;
  EXPECT_FALSE(ReplaceFileAtomically(fifo, "x", &error));
  EXPECT_EQ(error.failure, SaveFailure::NotAFile);
  EXPECT_TRUE(fs::is_fifo(fs::path(fifo)));
  EXPECT_FALSE(ReplaceOrWriteInPlace(folder.Path().u16string(), "x"));
  EXPECT_TRUE(fs::is_directory(folder.Path()));

  const std::u16string target = folder.File(u"target.txt");
  WriteBytes(fs::path(target), "old");
  fs::create_symlink(fs::path(target), fs::path(folder.File(u"link.txt")));
  ASSERT_TRUE(ReplaceOrWriteInPlace(folder.File(u"link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(fs::path(folder.File(u"link.txt"))));
  EXPECT_EQ(ReadBytes(fs::path(target)), "new");
  EXPECT_EQ(folder.Listing(), "link.txt pipe target.txt");
}

// A link that leads nowhere would make a file where its owner chose: it is
// refused, and nothing is made.
TEST(FileSave, ADanglingLinkIsNotSavedThrough) {
  TempFolder folder;
  fs::create_symlink(folder.Path() / "elsewhere.txt", folder.Path() / "out.svg");
  SaveError error;
  EXPECT_FALSE(ReplaceFileAtomically(folder.File(u"out.svg"), "x", &error));
  EXPECT_EQ(error.failure, SaveFailure::RefusedLink);
  EXPECT_EQ(folder.Listing(), "out.svg");
}

// In a shared sticky folder, a link another user planted is not followed
// (the system's protected-link rule); the user's own link is.
TEST(FileSave, ALinkPlantedInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs the superuser";
  TempFolder folder;
  const fs::path shared = folder.Path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path privateFile = folder.Path() / "private.txt";
  WriteBytes(privateFile, "secret");
  const fs::path planted = shared / "JWC_TEMP.TXT";
  fs::create_symlink(privateFile, planted);
  ASSERT_EQ(lchown(planted.c_str(), 4242, 4242), 0);
  SaveError error;
  EXPECT_FALSE(ReplaceFileAtomically(planted.u16string(), "x", &error));
  EXPECT_EQ(error.failure, SaveFailure::RefusedLink);
  EXPECT_EQ(ReadBytes(privateFile), "secret");
  EXPECT_TRUE(fs::is_symlink(planted));
  // Owned by the user (or by the folder's owner): followed.
  ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
  EXPECT_TRUE(ReplaceFileAtomically(planted.u16string(), "mine"));
  EXPECT_EQ(ReadBytes(privateFile), "mine");
}

// The replaced file's permission bits and owner stay.
TEST(FileSave, ASaveKeepsPermissionsAndOwner) {
  TempFolder folder;
  const std::u16string file = folder.File(u"JWC_TEMP.TXT");
  const fs::path path(file);
  for (const mode_t mode : {0600u, 0640u, 0604u}) {
    SCOPED_TRACE(mode);
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 4242, 4343), 0);
    }
    ASSERT_TRUE(ReplaceFileAtomically(file, "new"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(info.st_uid, 4242u);
      EXPECT_EQ(info.st_gid, 4343u);
    }
  }
}

// The in-place write opens the file once: a link swapped in for it, or
// another file put in its place, after the save began is never written.
TEST(FileSave, AFileSwappedDuringAWriteInPlaceIsNotWritten) {
  for (const bool asLink : {true, false}) {
    SCOPED_TRACE(asLink ? "a link swapped in" : "another file swapped in");
    TempFolder folder;
    const std::u16string file = folder.File(u"tolvar.dat");
    const fs::path elsewhere = folder.Path() / "elsewhere.txt";
    WriteBytes(fs::path(file), "old");
    WriteBytes(elsewhere, "not to be touched");
    struct Swapping : platform::sim::ForwardingFiles {
      using ForwardingFiles::ForwardingFiles;
      platform::FileHandle OpenForUpdate(const std::u16string& path) override {
        // Made beside it, then renamed over it, as in one step.
        const fs::path swapped = fs::path(path).concat(".swap");
        if (link)
          fs::create_symlink(other, swapped);
        else
          WriteBytes(swapped, "another");
        fs::rename(swapped, fs::path(path));
        return real_.OpenForUpdate(path);
      }
      fs::path other;
      bool link = false;
    } swapping(*platform::Native().files);
    swapping.other = elsewhere;
    swapping.link = asLink;
    FailingFiles refusing(swapping, FailingFiles::Step::CreateBeside);
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
    EXPECT_FALSE(ReplaceOrWriteInPlace(file, "new"));
    EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
    if (!asLink) {
      EXPECT_EQ(ReadBytes(fs::path(file)), "another");
    }
  }
}

// A temporary file that another save still holds open is left alone, even
// when it is old; one that nobody holds is a leftover and goes.
TEST(FileSave, ATemporaryFileInUseIsNotRemoved) {
  TempFolder folder;
  const std::u16string file = folder.File(u"x.txt");
  const fs::path held = fs::path(file + u".0123456789abcdef.tmp");
  WriteBytes(held, "being written");
  WriteBytes(fs::path(file + u".1.tmp"), "left over");
  AgeFolder(folder.Path());
  const int fd = open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(ReplaceFileAtomically(file, "saved"));
  EXPECT_EQ(folder.Listing(), "x.txt x.txt.0123456789abcdef.tmp");
  close(fd);
  ASSERT_TRUE(ReplaceFileAtomically(file, "again"));
  EXPECT_EQ(folder.Listing(), "x.txt");
}

#endif

}  // namespace
