#include "common/FileSave.h"

#include "common/AtomicReplace.h"
#include "common/SaveJournal.h"
#include "platform/Services.h"

namespace {

bool Failed(SaveError* error, SaveFailure failure) {
  if (error) *error = {failure, {}};
  return false;
}

bool ReadThrough(platform::Files& files, platform::FileHandle file, std::string& bytes) {
  char chunk[1 << 16];
  for (;;) {
    const long long got = files.Read(file, chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

bool WriteThrough(platform::Files& files, platform::FileHandle file, std::string_view bytes) {
  return files.EmptyFile(file) && files.Write(file, bytes.data(), bytes.size()) &&
         files.Flush(file);
}

// How long a save in place waits for another one writing the same file.
constexpr double kLockBoundSeconds = 30;

// Writes the file over where it lies, through the one handle it was opened
// with, so that a link swapped in meanwhile is never followed; the file must
// still be the one the save first saw, and the one at its path (its birth
// tells a file made anew under a reused number). Saves in place of one file
// take turns, through a lock held for the whole write. The journal comes
// first: from then on a kill at any moment leaves a file that
// ReadAsLastSaved reads whole.
bool WriteInPlace(platform::Files& files, const std::u16string& target,
                  const platform::FileIdentity& seen, std::string_view bytes, SaveError* error) {
  const platform::FileHandle file = files.OpenForUpdate(target);
  if (file == platform::kNoFile) return SystemFailed(error, files);
  KeptJournal journal;
  struct Closer {
    platform::Files& files;
    platform::FileHandle file;
    KeptJournal& journal;
    ~Closer() {
      DropJournal(files, journal);
      files.Close(file);
    }
  } closer{files, file, journal};
  const platform::FileIdentity opened = files.IdentityOf(file);
  if (!seen.known || opened != seen || files.IdentityOf(target) != opened)
    return Failed(error, SaveFailure::Replaced);
  if (!files.LockForSave(file, kLockBoundSeconds)) return SystemFailed(error, files);
  std::string previous;
  if (!ReadThrough(files, file, previous)) return SystemFailed(error, files);
  if (!KeepJournal(files, opened, previous, bytes, journal))
    return Failed(error, SaveFailure::NoJournal);
  const bool cut = files.EmptyFile(file);
  if (cut && MarkCut(files, journal, files.StampOf(file)) &&
      files.Write(file, bytes.data(), bytes.size()) && files.Flush(file))
    return true;
  SystemFailed(error, files);
  // The previous bytes go back; the journal stays until they are whole.
  if (cut && !WriteThrough(files, file, previous)) LeaveJournal(files, journal);
  return false;
}

struct FailureWords {
  SaveFailure failure;
  std::u16string_view english, japanese;
};

constexpr FailureWords kFailureWords[] = {
    {SaveFailure::None, u"saved", u"保存しました。"},
    {SaveFailure::NoName, u"no file name", u"ファイル名がありません。"},
    {SaveFailure::NotAFile, u"not a regular file", u"通常のファイルではありません。"},
    {SaveFailure::ReadOnly, u"read-only file", u"読み取り専用のファイルです。"},
    {SaveFailure::RefusedLink, u"a symbolic link that is not followed",
     u"たどれないシンボリックリンクです。"},
    {SaveFailure::Replaced, u"the file was replaced by another during the save",
     u"保存中にファイルが別のものに置き換えられました。"},
    {SaveFailure::NoJournal,
     u"no temporary file can be made beside the file, nor a journal in the user's folder",
     u"ファイルのあるフォルダーにも一時フォルダーにも書き込めません。"},
    {SaveFailure::NoRoom, u"no room left on the device", u"ディスクに空きがありません。"},
    {SaveFailure::NoFolder, u"the folder does not exist", u"フォルダーがありません。"},
    {SaveFailure::Denied, u"permission denied", u"書き込みが許可されていません。"},
};

}  // namespace

// The system's own words come in the user's language already; where the
// failure has words of its own, they come first.
std::u16string SaveFailureInWords(const SaveError& error, Words language) {
  for (const FailureWords& w : kFailureWords) {
    if (w.failure != error.failure) continue;
    std::u16string words(language == Words::English ? w.english : w.japanese);
    if (error.failure == SaveFailure::RefusedLink && !error.system.empty())
      words += (language == Words::English ? u" (" : u"（") + error.system +
               (language == Words::English ? u")" : u"）");
    return words;
  }
  return error.system;
}

std::u16string DescribeSaveError(const SaveError& error) {
  return SaveFailureInWords(error, Words::English);
}

bool ReplaceOrWriteInPlace(const std::u16string& path, std::string_view bytes, SaveError* error) {
  platform::Files& files = *platform::Current().files;
  std::u16string target;
  if (!SaveTargetOf(files, path, target, error)) return false;
  const platform::FileIdentity seen = files.IdentityOf(target);
  const ReplaceStep step = ReplaceThroughTemporary(files, target, bytes, error);
  // The file saved whole: journals that kills left of the file it replaced
  // no longer stand for anything.
  if (step == ReplaceStep::Done) DropLeftJournals(files, seen);
  if (step != ReplaceStep::NoTemporary) return step == ReplaceStep::Done;
  if (files.KindOf(target) != platform::PathKind::File) return false;
  if (!WriteInPlace(files, target, seen, bytes, error)) return false;
  if (error) *error = {};
  return true;
}

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding) {
  return ReplaceFileAtomically(path, EncodeLines(lines, encoding));
}
