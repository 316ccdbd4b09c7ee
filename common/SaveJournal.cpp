#include "common/SaveJournal.h"

#include <charconv>
#include <cstdint>

#include "common/FileSave.h"
#include "platform/Services.h"

namespace {

// "TOLVAR-JOURNAL 1", the sizes of the previous and the new bytes and a
// checksum of both, each on a line of its own, then the two byte runs.
constexpr std::string_view kMagic = "TOLVAR-JOURNAL 1\n";

std::uint64_t Checksum(std::string_view a, std::string_view b) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (std::string_view part : {a, b})
    for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::u16string Hex(std::uint64_t value) {
  std::u16string out(16, u'0');
  for (std::size_t k = 16; k-- > 0; value >>= 4) out[k] = u"0123456789abcdef"[value & 15];
  return out;
}

// One journal per file, named for the file's full path.
std::u16string JournalPath(platform::Files& files, const std::u16string& target, bool create) {
  const std::u16string folder = files.PrivateTemporaryFolder(create);
  if (folder.empty()) return {};
  std::uint64_t h = 14695981039346656037ull;
  for (const char16_t u : target) h = (h ^ u) * 1099511628211ull;
  return folder + u"tolvar-" + Hex(h) + u".journal";
}

struct Journal {
  std::string_view previous, next;
};

bool ReadNumber(std::string_view& text, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + text.size() || *end != '\n') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// A journal whole and as it was written, or nothing.
bool ParseJournal(std::string_view text, Journal& journal) {
  if (!text.starts_with(kMagic)) return false;
  text.remove_prefix(kMagic.size());
  std::uint64_t previous = 0, next = 0, checksum = 0;
  if (!ReadNumber(text, previous) || !ReadNumber(text, next) || !ReadNumber(text, checksum))
    return false;
  if (previous > text.size() || next != text.size() - previous) return false;
  journal = {text.substr(0, previous), text.substr(previous)};
  return Checksum(journal.previous, journal.next) == checksum;
}

bool StartsOf(std::string_view whole, std::string_view part) {
  return part.size() < whole.size() && whole.starts_with(part);
}

}  // namespace

bool KeepJournal(platform::Files& files, const std::u16string& target, std::string_view previous,
                 std::string_view next) {
  const std::u16string path = JournalPath(files, target, true);
  if (path.empty()) return false;
  std::string text(kMagic);
  for (const std::uint64_t n :
       {std::uint64_t{previous.size()}, std::uint64_t{next.size()}, Checksum(previous, next)})
    text += std::to_string(n) + "\n";
  text.reserve(text.size() + previous.size() + next.size());
  (text += previous) += next;
  return ReplaceFileAtomically(path, text);
}

void DropJournal(platform::Files& files, const std::u16string& target) {
  const std::u16string path = JournalPath(files, target, false);
  if (!path.empty() && files.Exists(path)) files.Remove(path);
}

bool ReadAsLastSaved(const std::u16string& path, std::string& bytes) {
  platform::Files& files = *platform::Current().files;
  const bool read = files.ReadAll(path, bytes);
  if (path.empty()) return read;
  std::u16string target;
  if (!files.Resolve(path, target)) target = path;
  const std::u16string journalPath = JournalPath(files, target, false);
  std::string text;
  if (journalPath.empty() || !files.Exists(journalPath) || !files.ReadAll(journalPath, text))
    return read;
  Journal journal;
  if (!ParseJournal(text, journal)) {
    files.Remove(journalPath);
    return read;
  }
  // A write cut short leaves the file missing or holding a beginning of
  // the new bytes (or, while the previous ones were being put back, of
  // those): the save's new bytes are whole in the journal.
  if (!read || StartsOf(journal.next, bytes) || StartsOf(journal.previous, bytes)) {
    bytes.assign(journal.next);
    return true;
  }
  // The write was whole, never began, or another hand has changed the file
  // since: the file is what counts.
  files.Remove(journalPath);
  return true;
}
