#include "common/FileSave.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "common/SaveJournal.h"
#include "platform/Services.h"

namespace {

// A temporary file older than this that no save holds is a leftover of an
// interrupted save; a younger one may belong to a save that is just starting.
constexpr double kAbandonedAfterSeconds = 10;

// How many fresh names a save tries when creating its temporary file fails.
constexpr int kTemporaryAttempts = 4;

// A temporary's name: the file's name (cut where it is too long), ".", a
// tag of 16 hexadecimal digits, ".tmp".
constexpr std::size_t kTagDigits = 16;
constexpr std::u16string_view kTemporaryEnd = u".tmp";
constexpr std::size_t kTemporaryExtra = 1 + kTagDigits + kTemporaryEnd.size();

std::size_t NameStart(const std::u16string& path) {
  const std::size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? 0 : cut + 1;
}

// The folder and the start of the name of the target's temporaries: the
// target's whole name, or as much of its beginning (never half a character)
// as leaves room for the tag within the system's limit on a name.
std::u16string TemporaryBase(platform::Files& files, const std::u16string& target) {
  const std::size_t start = NameStart(target);
  std::u16string_view name = std::u16string_view(target).substr(start);
  while (!name.empty() && files.NameLength(name) + kTemporaryExtra > platform::kMaxNameLength) {
    std::size_t cut = name.size() - 1;
    if (cut > 0 && name[cut] >= 0xDC00 && name[cut] <= 0xDFFF && name[cut - 1] >= 0xD800 &&
        name[cut - 1] <= 0xDBFF)
      --cut;
    name = name.substr(0, cut);
  }
  return target.substr(0, start) + std::u16string(name);
}

// Our temporary names beside a file: its (cut) name, ".", 1 to 16
// hexadecimal digits (earlier versions used a single digit), ".tmp".
bool IsTemporaryOf(std::u16string_view candidate, std::u16string_view base) {
  if (candidate.size() <= base.size() + 1 || !candidate.starts_with(base) ||
      candidate[base.size()] != u'.' || !candidate.ends_with(kTemporaryEnd))
    return false;
  const std::u16string_view tag =
      candidate.substr(base.size() + 1, candidate.size() - base.size() - 1 - kTemporaryEnd.size());
  return !tag.empty() && tag.size() <= kTagDigits && std::ranges::all_of(tag, [](char16_t u) {
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
  });
}

// Temporary files that interrupted saves left are removed at the next save,
// unless a running save still holds them or they were written a moment ago:
// they never pile up, and no save ever loses its own.
void RemoveAbandonedTemporaries(platform::Files& files, const std::u16string& base) {
  for (const std::u16string& name : files.NamesBeginningWith(base + u"."))
    if (IsTemporaryOf(name, base)) files.RemoveIfAbandoned(name, kAbandonedAfterSeconds);
}

bool Failed(SaveError* error, SaveFailure failure, std::u16string system = {}) {
  if (error) *error = {failure, std::move(system)};
  return false;
}

// The system's refusal, by its kind where the user can act on it.
bool SystemFailed(SaveError* error, platform::Files& files) {
  SaveFailure failure = SaveFailure::System;
  switch (files.LastErrorKind()) {
    case platform::FileErrorKind::NoRoom:
      failure = SaveFailure::NoRoom;
      break;
    case platform::FileErrorKind::NoFolder:
      failure = SaveFailure::NoFolder;
      break;
    case platform::FileErrorKind::Denied:
      failure = SaveFailure::Denied;
      break;
    case platform::FileErrorKind::Other:
      break;
  }
  return Failed(error, failure, files.LastError());
}

enum class SaveStep { Done, Refused, NoTemporary, Failed };

// Refuses what must never be replaced: anything but a regular file, and a
// file the user may not write.
bool Replaceable(platform::Files& files, const std::u16string& target, SaveError* error) {
  const platform::PathKind kind = files.KindOf(target);
  if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other)
    return Failed(error, SaveFailure::NotAFile);
  if (kind == platform::PathKind::File && !files.MayWrite(target))
    return Failed(error, SaveFailure::ReadOnly);
  return true;
}

SaveStep ReplaceThroughTemporary(platform::Files& files, const std::u16string& target,
                                 std::string_view bytes, SaveError* error) {
  if (!Replaceable(files, target, error)) return SaveStep::Refused;
  const bool replacing = files.KindOf(target) == platform::PathKind::File;
  const std::u16string base = TemporaryBase(files, target);
  RemoveAbandonedTemporaries(files, base);
  std::u16string temporary;
  platform::FileHandle file = platform::kNoFile;
  for (int k = 0; k < kTemporaryAttempts && file == platform::kNoFile; ++k) {
    temporary = base + u"." + UniqueTag() + std::u16string(kTemporaryEnd);
    file = files.CreateNew(temporary, false);
  }
  if (file == platform::kNoFile) {
    SystemFailed(error, files);
    return SaveStep::NoTemporary;
  }
  // The temporary stays open, and so held, until it has taken the file's
  // place: no clean-up of another save can remove it in between.
  if (replacing) files.CopyPermissions(target, file);
  const bool renamed = files.Write(file, bytes.data(), bytes.size()) && files.Flush(file) &&
                       files.Replace(temporary, target);
  if (!renamed) SystemFailed(error, files);
  files.Close(file);
  if (renamed) return SaveStep::Done;
  files.Remove(temporary);
  return SaveStep::Failed;
}

// The target of a save: the file a link names, where the link may be
// followed.
bool TargetOf(platform::Files& files, const std::u16string& path, std::u16string& target,
              SaveError* error) {
  if (path.empty()) return Failed(error, SaveFailure::NoName);
  if (!files.Resolve(path, target))
    return Failed(error, SaveFailure::RefusedLink, files.LastError());
  return true;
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

}  // namespace

std::u16string UniqueTag() {
  static std::mt19937_64 engine{std::random_device{}() ^
                                (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
  std::uint64_t value = engine();
  std::u16string tag(kTagDigits, u'0');
  for (std::size_t k = kTagDigits; k-- > 0; value >>= 4) tag[k] = u"0123456789abcdef"[value & 15];
  return tag;
}

namespace {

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

bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes, SaveError* error) {
  platform::Files& files = *platform::Current().files;
  std::u16string target;
  if (!TargetOf(files, path, target, error)) return false;
  return ReplaceThroughTemporary(files, target, bytes, error) == SaveStep::Done;
}

bool ReplaceOrWriteInPlace(const std::u16string& path, std::string_view bytes, SaveError* error) {
  platform::Files& files = *platform::Current().files;
  std::u16string target;
  if (!TargetOf(files, path, target, error)) return false;
  const platform::FileIdentity seen = files.IdentityOf(target);
  const SaveStep step = ReplaceThroughTemporary(files, target, bytes, error);
  // The file saved whole: journals that kills left of the file it replaced
  // no longer stand for anything.
  if (step == SaveStep::Done) DropLeftJournals(files, seen);
  if (step != SaveStep::NoTemporary) return step == SaveStep::Done;
  if (files.KindOf(target) != platform::PathKind::File) return false;
  if (!WriteInPlace(files, target, seen, bytes, error)) return false;
  if (error) *error = {};
  return true;
}

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding) {
  return ReplaceFileAtomically(path, EncodeLines(lines, encoding));
}
