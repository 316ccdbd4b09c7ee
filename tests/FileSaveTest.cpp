#include "common/FileSave.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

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
  // A Japanese name of 84 characters, as a user names a drawing: 252 bytes
  // on a disk that counts them (Linux, and Wine everywhere).
  TempFolder folder;
  const std::u16string file = folder.File(std::u16string(84, u'線'));
  SaveError error;
  ASSERT_TRUE(ReplaceFileAtomically(file, "one", &error)) << Narrow(DescribeSaveError(error));
  ASSERT_TRUE(ReplaceFileAtomically(file, "two", &error)) << Narrow(DescribeSaveError(error));
  EXPECT_EQ(ReadBytes(fs::path(file)), "two");
  EXPECT_EQ(folder.Listing(), Narrow(std::u16string(84, u'線')));
}

// A save in place waits for another that is writing the same file (here a
// thread that holds the file as a save does, for a moment), then writes.
TEST(FileSave, ASaveInPlaceWaitsForAnotherWritingTheFile) {
  platform::Files& files = *platform::Native().files;
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), "old");
  std::promise<void> holding;
  std::thread other([&] {
    const platform::FileHandle held = files.OpenForUpdate(file);
    EXPECT_TRUE(held != platform::kNoFile && files.LockForSave(held, 0));
    holding.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    files.Close(held);
  });
  holding.get_future().wait();
  FailingFiles refusing(files, FailingFiles::Step::CreateBeside);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
  SaveError error;
  EXPECT_TRUE(ReplaceOrWriteInPlace(file, "new", &error)) << Narrow(DescribeSaveError(error));
  other.join();
  EXPECT_EQ(ReadBytes(fs::path(file)), "new");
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

// The journals of a file in the user's folder for them.
std::vector<std::u16string> JournalsOf(const std::u16string& file) {
  platform::Files& files = *platform::Native().files;
  return ::JournalsOf(files, files.IdentityOf(file));
}

// A journal as a save in place that was killed leaves it: kept, then (where
// the kill came after the cut) the cut recorded, no longer held.
void LeftByAKill(const std::u16string& file, std::string_view previous, std::string_view next,
                 bool afterTheCut) {
  platform::Files& files = *platform::Native().files;
  KeptJournal kept;
  ASSERT_TRUE(KeepJournal(files, files.IdentityOf(file), previous, next, kept));
  if (afterTheCut) {
    const platform::FileHandle handle = files.OpenRead(file);
    const platform::FileStamp stamp = files.StampOf(handle);
    files.Close(handle);
    ASSERT_TRUE(MarkCut(files, kept, {0, stamp.written, true}));
  }
  LeaveJournal(files, kept);
}

// What a journal says when a write in place was cut short, and when it is
// stale: a file as the cut left it reads as the new bytes (and the journal
// stays while it is so); one whole, untouched or changed since reads as it
// is, and the journal goes.
TEST(FileSave, AJournalGivesTheFileWholeAfterACutWrite) {
  struct Case {
    const char* label;
    const char* file;
    bool afterTheCut;
    const char* read;
    bool journalStays;
  } cases[] = {
      {"cut after nothing was written", "", true, "new text", true},
      {"cut before the cut was recorded", "", false, "new text", true},
      {"cut half way", "new t", true, "new text", true},
      {"cut while putting the old bytes back", "old", true, "new text", true},
      {"the write was whole", "new text", true, "new text", false},
      {"the write never began", "old text", false, "old text", false},
      {"changed by another hand since", "edited by hand", true, "edited by hand", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::u16string file = folder.File(u"tolvar.dat");
    WriteBytes(fs::path(file), c.file);
    LeftByAKill(file, "old text", "new text", c.afterTheCut);
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(JournalsOf(file).size(), c.journalStays ? 1u : 0u);
    DropLeftJournals(*platform::Native().files, platform::Native().files->IdentityOf(file));
  }
}

#ifndef _WIN32  // the times are set with the C++ library's clock, as the system has it

// A journal left after the write was whole, then the file edited to a
// beginning of those bytes (its last purposes deleted): the edit, written
// long after the cut, wins; one written within moments of it is the cut
// write's. Both sides of the span.
TEST(FileSave, AnEditMadeAfterAKillIsKept) {
  struct Case {
    const char* label;
    std::chrono::seconds afterTheCut;
    const char* read;
  } cases[] = {
      {"edited a minute and more after the cut", std::chrono::seconds(61), "new"},
      {"written within the minute after it", std::chrono::seconds(59), "new text"},
  };
  platform::Files& files = *platform::Native().files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::u16string file = folder.File(u"tolvar.dat");
    WriteBytes(fs::path(file), "new text");
    const auto cutAt = fs::last_write_time(fs::path(file));
    LeftByAKill(file, "old text", "new text", true);
    // The edit writes over the same file.
    const platform::FileHandle handle = files.OpenForUpdate(file);
    ASSERT_NE(handle, platform::kNoFile);
    ASSERT_TRUE(files.EmptyFile(handle) && files.Write(handle, "new", 3));
    files.Close(handle);
    fs::last_write_time(fs::path(file), cutAt + c.afterTheCut);
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_EQ(read, c.read);
    DropLeftJournals(files, files.IdentityOf(file));
  }
}

#endif

// The journal is found by the file it guards, however the path reaches it:
// through "./", a linked folder (where the system makes them), a hard link,
// and on Windows another case.
TEST(FileSave, AJournalIsFoundByTheFileNotByItsSpelling) {
  TempFolder folder;
  const fs::path sub = folder.Path() / "d";
  fs::create_directory(sub);
  const std::u16string file = (sub / "tolvar.dat").u16string();
  WriteBytes(fs::path(file), "new t");
  fs::create_hard_link(fs::path(file), folder.Path() / "hard.dat");
  std::vector<std::u16string> spellings = {
      (sub / "." / "tolvar.dat").u16string(),
      (folder.Path() / "hard.dat").u16string(),
  };
#ifdef _WIN32
  spellings.push_back((folder.Path() / "D" / "TOLVAR.DAT").u16string());
#else
  fs::create_directory_symlink(sub, folder.Path() / "linked");
  spellings.push_back((folder.Path() / "linked" / "tolvar.dat").u16string());
#endif
  for (const std::u16string& spelling : spellings) {
    SCOPED_TRACE(Narrow(spelling));
    LeftByAKill(file, "old text", "new text", true);
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(spelling, read));
    EXPECT_EQ(read, "new text");
    DropLeftJournals(*platform::Native().files, platform::Native().files->IdentityOf(file));
  }
}

// Each save keeps a journal of its own: dropping one leaves the other's.
TEST(FileSave, ASaveDropsOnlyItsOwnJournal) {
  platform::Files& files = *platform::Native().files;
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), "old");
  KeptJournal first, second;
  ASSERT_TRUE(KeepJournal(files, files.IdentityOf(file), "old", "first", first));
  ASSERT_TRUE(KeepJournal(files, files.IdentityOf(file), "old", "second", second));
  EXPECT_NE(first.path, second.path);
  DropJournal(files, first);
  EXPECT_EQ(JournalsOf(file), std::vector<std::u16string>{second.path});
  // Held by its save, it is not taken by a reader's clean-up either.
  std::string read;
  ASSERT_TRUE(ReadAsLastSaved(file, read));
  EXPECT_EQ(JournalsOf(file).size(), 1u);
  DropJournal(files, second);
  EXPECT_TRUE(JournalsOf(file).empty());
}

#ifndef _WIN32

// Saves `bytes` in place in a child process that is killed at its call
// `at` (counting every call to the files from 1; a write it ends puts half
// of its bytes down first). True when the save ran to its end first.
bool SavedInPlaceUnlessKilled(const std::u16string& file, const std::string& bytes, int at) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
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
    _exit(ReplaceOrWriteInPlace(file, bytes) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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
    const bool saved = SavedInPlaceUnlessKilled(file, fresh, at);
    std::string read;
    ASSERT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_TRUE(read == old || read == fresh) << read.size() << " bytes";
    if (saved) {
      EXPECT_EQ(read, fresh);
      EXPECT_TRUE(JournalsOf(file).empty());
      break;
    }
  }
  DropLeftJournals(*platform::Native().files, platform::Native().files->IdentityOf(file));
}

// Two windows writing one file in place, either killed at every step: the
// first at every step with the second writing whole after it, then the
// first killed after its cut with the second killed at every step. The file
// always reads as one of the whole versions, the second's once it has
// finished, and no journal is left once a save has finished: none takes
// another's, and none is mistaken for another's.
TEST(FileSave, TwoWritesInPlaceKilledAtEveryStepLeaveAWholeFile) {
  const std::string old = std::string(4000, 'o'), first = std::string(3000, 'a'),
                    second = std::string(2000, 'b');
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  platform::Files& files = *platform::Native().files;
  auto start = [&] {
    DropLeftJournals(files, files.IdentityOf(file));
    WriteBytes(fs::path(file), old);
  };
  auto readBack = [&] {
    std::string read;
    EXPECT_TRUE(ReadAsLastSaved(file, read));
    EXPECT_TRUE(read == old || read == first || read == second) << read.size() << " bytes";
    return read;
  };
  int cutAt = 0;  // a kill of the first that left it cut, recovered from its journal
  for (int at = 1;; ++at) {
    SCOPED_TRACE("the first killed at call " + std::to_string(at));
    start();
    const bool firstSaved = SavedInPlaceUnlessKilled(file, first, at);
    if (!cutAt && !firstSaved && ReadBytes(fs::path(file)) != first && readBack() == first)
      cutAt = at;
    ASSERT_TRUE(SavedInPlaceUnlessKilled(file, second, 1 << 30));
    EXPECT_EQ(readBack(), second);
    EXPECT_TRUE(JournalsOf(file).empty());
    if (firstSaved) break;
  }
  ASSERT_GT(cutAt, 0);
  for (int at = 1;; ++at) {
    SCOPED_TRACE("the first killed after its cut, the second at call " + std::to_string(at));
    start();
    ASSERT_FALSE(SavedInPlaceUnlessKilled(file, first, cutAt));
    const bool secondSaved = SavedInPlaceUnlessKilled(file, second, at);
    const std::string read = readBack();
    EXPECT_NE(read, old);  // the first's cut write is never taken back
    if (secondSaved) {
      EXPECT_EQ(read, second);
      EXPECT_TRUE(JournalsOf(file).empty());
      break;
    }
  }
}

// Two saves in place of one file take turns: a second one that starts
// while the first is writing waits for it, then writes its own bytes whole.
// Without the turns it would write into the file the first was still
// writing, and the two would mix.
TEST(FileSave, TwoWritesInPlaceOfOneFileTakeTurns) {
  const std::string old(4000, 'o'), first(3000, 'a'), second(2000, 'b');
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), old);
  struct SecondMeanwhile : platform::sim::ForwardingFiles {
    using ForwardingFiles::ForwardingFiles;
    platform::FileHandle OpenForUpdate(const std::u16string& p) override {
      return target = real_.OpenForUpdate(p);
    }
    bool Write(platform::FileHandle f, const char* data, std::size_t size) override {
      if (f == target && !child) {
        child = fork();
        if (child == 0) {
          // The first save's handles stay with it alone.
          close(static_cast<int>(target));
          FailingFiles refusing(*platform::Native().files, FailingFiles::Step::CreateBeside);
          platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
          _exit(ReplaceOrWriteInPlace(path, bytes) ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      return real_.Write(f, data, size);
    }
    platform::FileHandle target = platform::kNoFile;
    pid_t child = 0;
    std::u16string path;
    std::string bytes;
  } meanwhile(*platform::Native().files);
  meanwhile.path = file;
  meanwhile.bytes = second;
  FailingFiles refusing(meanwhile, FailingFiles::Step::CreateBeside);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
  ASSERT_TRUE(ReplaceOrWriteInPlace(file, first));
  ASSERT_GT(meanwhile.child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(meanwhile.child, &status, 0), meanwhile.child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadBytes(fs::path(file)), second);
  EXPECT_TRUE(JournalsOf(file).empty());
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

// A file deleted and made anew can get its number back (ext4 gives it out
// again): the in-place write tells the two apart by their birth, and
// writes nothing into the new one. Here every file gets the same number.
TEST(FileSave, AFileMadeAnewUnderTheSameNumberIsNotWritten) {
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), "old");
  if (platform::Native().files->IdentityOf(file).born == 0)
    GTEST_SKIP() << "the file system keeps no birth times";
  struct Reused : platform::sim::ForwardingFiles {
    using ForwardingFiles::ForwardingFiles;
    platform::FileIdentity IdentityOf(const std::u16string& path) override {
      return Same(real_.IdentityOf(path));
    }
    platform::FileIdentity IdentityOf(platform::FileHandle f) override {
      return Same(real_.IdentityOf(f));
    }
    platform::FileHandle OpenForUpdate(const std::u16string& path) override {
      // The folder's owner deletes the file and makes another in its place.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      fs::remove(fs::path(path));
      WriteBytes(fs::path(path), "the owner's");
      return real_.OpenForUpdate(path);
    }
    static platform::FileIdentity Same(platform::FileIdentity id) {
      id.index = 42;
      return id;
    }
  } reused(*platform::Native().files);
  FailingFiles refusing(reused, FailingFiles::Step::CreateBeside);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
  SaveError error;
  EXPECT_FALSE(ReplaceOrWriteInPlace(file, "new", &error));
  EXPECT_EQ(error.failure, SaveFailure::Replaced);
  EXPECT_EQ(ReadBytes(fs::path(file)), "the owner's");
}

// The journals hold the user's settings: only the user may read them, in a
// folder of the user's alone, on a disk (the user's state folder).
TEST(FileSave, TheJournalIsTheUsersAlone) {
  platform::Files& files = *platform::Native().files;
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(fs::path(file), "old");
  KeptJournal kept;
  ASSERT_TRUE(KeepJournal(files, files.IdentityOf(file), "old", "new", kept));
  struct stat journal {
  }, journals{};
  ASSERT_EQ(stat(fs::path(kept.path).c_str(), &journal), 0);
  ASSERT_EQ(stat(fs::path(kept.path).parent_path().c_str(), &journals), 0);
  EXPECT_EQ(journal.st_mode & 0777, 0600u);
  EXPECT_EQ(journals.st_mode & 0777, 0700u);
  EXPECT_EQ(journals.st_uid, geteuid());
  DropJournal(files, kept);
}

// Without a home, the journals go to the shared temporary folder under the
// user's number: a folder of that name that another user made first only
// moves them to the next name; it never stops a save.
TEST(FileSave, AJournalFolderMadeFirstByAnotherUserIsPassedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's folder needs the superuser";
  TempFolder shared;
  struct Environment {
    std::string name;
    std::optional<std::string> saved;
    explicit Environment(std::string n, const char* value) : name(std::move(n)) {
      if (const char* was = std::getenv(name.c_str())) saved = was;
      value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    ~Environment() { saved ? setenv(name.c_str(), saved->c_str(), 1) : unsetenv(name.c_str()); }
  } home("HOME", nullptr), state("XDG_STATE_HOME", nullptr),
      temporary("TMPDIR", shared.Path().c_str());
  const fs::path squatted = shared.Path() / ("tolvar-" + std::to_string(geteuid()));
  fs::create_directory(squatted);
  ASSERT_EQ(chown(squatted.c_str(), 65534, 65534), 0);
  const std::u16string chosen = platform::Native().files->PrivateTemporaryFolder(true);
  EXPECT_EQ(fs::path(chosen), fs::path(squatted.string() + "-1/"));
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
