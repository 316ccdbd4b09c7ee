#include "common/SaveJournal.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "common/AtomicReplace.h"
#include "platform/Services.h"

namespace {

// "TOLVAR-JOURNAL 2", the identity of the file (volume, number, birth), the
// sizes of the previous and the new bytes and a checksum of both, each on a
// line of its own, then the two byte runs; after the file's cut, the line
// "CUT SIZE WRITTEN" with its stamp then. Version 1 (a name made from the
// file's path, no identity, no cut) is still read.
constexpr std::string_view kMagic1 = "TOLVAR-JOURNAL 1\n";
constexpr std::string_view kMagic2 = "TOLVAR-JOURNAL 2\n";
constexpr std::string_view kCut = "CUT ";

// How long after its cut a save in place may still be writing the file: a
// file written later than that was written by another hand.
constexpr std::int64_t kWriteSpanNs = 60'000'000'000;

// A leftover of the journals' earlier scheme, written through temporaries.
constexpr double kAbandonedAfterSeconds = 10;

constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Checksum(std::string_view a, std::string_view b) {
  std::uint64_t h = kFnvStart;  // FNV-1a, 64 bits
  for (std::string_view part : {a, b})
    for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

std::u16string Hex(std::uint64_t value) {
  std::u16string out(16, u'0');
  for (std::size_t k = 16; k-- > 0; value >>= 4) out[k] = u"0123456789abcdef"[value & 15];
  return out;
}

std::uint64_t IdentityKey(const platform::FileIdentity& id) {
  std::uint64_t h = kFnvStart;
  for (std::uint64_t part : {id.volume, id.index, static_cast<std::uint64_t>(id.born)})
    for (int k = 0; k < 8; ++k, part >>= 8) h = (h ^ (part & 0xFF)) * kFnvPrime;
  return h;
}

// Every journal of a file begins with this, in the user's folder for them.
std::u16string JournalStart(const std::u16string& folder, const platform::FileIdentity& of) {
  return folder + u"tolvar-" + Hex(IdentityKey(of)) + u"-";
}

// The name of a journal of the earlier scheme, made from the file's path.
std::u16string JournalOfPath(const std::u16string& folder, const std::u16string& target) {
  std::uint64_t h = kFnvStart;
  for (const char16_t u : target) h = (h ^ u) * kFnvPrime;
  return folder + u"tolvar-" + Hex(h) + u".journal";
}

struct Journal {
  platform::FileIdentity of;  // not known in a journal of version 1
  std::string_view previous, next;
  bool cut = false;
  platform::FileStamp afterCut;
};

template <typename Number>
bool ReadNumber(std::string_view& text, Number& value, char end = '\n') {
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop == text.data() + text.size() || *stop != end) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()) + 1);
  return true;
}

// A journal whole and as it was written, or nothing.
bool ParseJournal(std::string_view text, Journal& journal) {
  const bool second = text.starts_with(kMagic2);
  if (!second && !text.starts_with(kMagic1)) return false;
  text.remove_prefix(kMagic2.size());
  if (second) {
    if (!ReadNumber(text, journal.of.volume) || !ReadNumber(text, journal.of.index) ||
        !ReadNumber(text, journal.of.born))
      return false;
    journal.of.known = true;
  }
  std::uint64_t previous = 0, next = 0, checksum = 0;
  if (!ReadNumber(text, previous) || !ReadNumber(text, next) || !ReadNumber(text, checksum))
    return false;
  if (previous > text.size() || next > text.size() - previous) return false;
  journal.previous = text.substr(0, previous);
  journal.next = text.substr(previous, next);
  if (Checksum(journal.previous, journal.next) != checksum) return false;
  std::string_view rest = text.substr(previous + next);
  if (rest.empty()) return true;
  // The cut's line, whole or not at all (a kill while it was being added).
  if (!second || !rest.starts_with(kCut)) return false;
  rest.remove_prefix(kCut.size());
  if (!ReadNumber(rest, journal.afterCut.size, ' ') ||
      !ReadNumber(rest, journal.afterCut.written) || !rest.empty())
    return true;
  journal.afterCut.known = journal.cut = true;
  return true;
}

bool StartsOf(std::string_view whole, std::string_view part) {
  return part.size() < whole.size() && whole.starts_with(part);
}

// The file as the cut write left it: a beginning of the new bytes (or of
// the previous ones being put back), written no later than a save's write
// could last after the cut.
bool LeftByTheCut(const Journal& journal, std::string_view bytes, const platform::FileStamp& now) {
  if (!StartsOf(journal.next, bytes) && !StartsOf(journal.previous, bytes)) return false;
  if (!journal.cut || !now.known) return true;
  return now.written >= journal.afterCut.written &&
         now.written - journal.afterCut.written <= kWriteSpanNs;
}

// The file with its stamp and identity as it was read, through one handle.
bool ReadWithStamp(platform::Files& files, const std::u16string& path, std::string& bytes,
                   platform::FileStamp& stamp, platform::FileIdentity& identity) {
  bytes.clear();
  const platform::FileHandle file = files.OpenRead(path);
  if (file == platform::kNoFile) return false;
  stamp = files.StampOf(file);
  identity = files.IdentityOf(file);
  if (stamp.size > 0) bytes.reserve(static_cast<std::size_t>(stamp.size));
  bool read = true;
  std::vector<char> chunk(1 << 16);
  for (;;) {
    const long long got = files.Read(file, chunk.data(), chunk.size());
    if (got < 0) read = false;
    if (got <= 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  files.Close(file);
  if (!read) bytes.clear();
  return read;
}

}  // namespace

bool KeepJournal(platform::Files& files, const platform::FileIdentity& of,
                 std::string_view previous, std::string_view next, KeptJournal& kept) {
  const std::u16string folder = files.PrivateTemporaryFolder(true);
  if (folder.empty() || !of.known) return false;
  std::string text(kMagic2);
  text += std::to_string(of.volume) + "\n" + std::to_string(of.index) + "\n" +
          std::to_string(of.born) + "\n";
  for (const std::uint64_t n :
       {std::uint64_t{previous.size()}, std::uint64_t{next.size()}, Checksum(previous, next)})
    text += std::to_string(n) + "\n";
  // A name of its own: written straight to it, held until the save ends. A
  // kill while it is written leaves one that does not read whole, which the
  // next reader removes.
  for (int attempt = 0; attempt < 4; ++attempt) {
    kept.path = JournalStart(folder, of) + UniqueTag() + u".journal";
    kept.file = files.CreateNew(kept.path, true);
    if (kept.file != platform::kNoFile) break;
  }
  if (kept.file == platform::kNoFile) return false;
  if (files.Write(kept.file, text.data(), text.size()) &&
      files.Write(kept.file, previous.data(), previous.size()) &&
      files.Write(kept.file, next.data(), next.size()) && files.Flush(kept.file))
    return true;
  DropJournal(files, kept);
  return false;
}

bool MarkCut(platform::Files& files, KeptJournal& kept, const platform::FileStamp& afterCut) {
  if (!afterCut.known) return false;
  const std::string line = std::string(kCut) + std::to_string(afterCut.size) + " " +
                           std::to_string(afterCut.written) + "\n";
  return files.Write(kept.file, line.data(), line.size()) && files.Flush(kept.file);
}

void DropJournal(platform::Files& files, KeptJournal& kept) {
  if (kept.file == platform::kNoFile) return;
  files.Remove(kept.path);
  files.Close(kept.file);
  kept = {};
}

void LeaveJournal(platform::Files& files, KeptJournal& kept) {
  if (kept.file != platform::kNoFile) files.Close(kept.file);
  kept = {};
}

std::vector<std::u16string> JournalsOf(platform::Files& files, const platform::FileIdentity& of) {
  const std::u16string folder = files.PrivateTemporaryFolder(false);
  if (folder.empty() || !of.known) return {};
  return files.NamesBeginningWith(JournalStart(folder, of));
}

void DropLeftJournals(platform::Files& files, const platform::FileIdentity& of) {
  for (const std::u16string& name : JournalsOf(files, of)) files.RemoveIfAbandoned(name, 0);
}

bool ReadAsLastSaved(const std::u16string& path, std::string& bytes) {
  platform::Files& files = *platform::Current().files;
  std::u16string target;
  if (path.empty() || !files.Resolve(path, target)) target = path;
  platform::FileStamp stamp;
  platform::FileIdentity identity;
  if (!ReadWithStamp(files, target, bytes, stamp, identity)) return false;
  const std::u16string folder = files.PrivateTemporaryFolder(false);
  if (folder.empty()) return true;
  std::vector<std::u16string> journals = JournalsOf(files, identity);
  const std::u16string ofPath = JournalOfPath(folder, target);
  if (files.Exists(ofPath)) journals.push_back(ofPath);
  // The journal of the latest cut write that left the file as it is, if any.
  std::string chosen;
  std::int64_t chosenCut = -1;
  for (const std::u16string& name : journals) {
    std::string text;
    Journal journal;
    const bool whole = files.ReadAll(name, text) && ParseJournal(text, journal) &&
                       (!journal.of.known || journal.of == identity);
    if (whole && LeftByTheCut(journal, bytes, stamp)) {
      const std::int64_t cut = journal.cut ? journal.afterCut.written : 0;
      if (cut > chosenCut) chosen.assign(journal.next), chosenCut = cut;
      continue;
    }
    // Not whole, or the file is no longer as the write left it: the journal
    // is done with, unless a save is still writing it.
    files.RemoveIfAbandoned(name, 0);
  }
  if (chosenCut >= 0) bytes = std::move(chosen);
  // Leftovers of the earlier scheme's temporaries.
  for (const std::u16string& name : files.NamesBeginningWith(folder + u"tolvar-"))
    if (name.ends_with(u".tmp")) files.RemoveIfAbandoned(name, kAbandonedAfterSeconds);
  return true;
}
