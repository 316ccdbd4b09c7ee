#include "common/AtomicReplace.h"

#include <algorithm>
#include <cstdint>
#include <random>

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

}  // namespace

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

namespace {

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

}  // namespace

ReplaceStep ReplaceThroughTemporary(platform::Files& files, const std::u16string& target,
                                    std::string_view bytes, SaveError* error) {
  if (!Replaceable(files, target, error)) return ReplaceStep::Refused;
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
    return ReplaceStep::NoTemporary;
  }
  // The temporary stays open, and so held, until it has taken the file's
  // place: no clean-up of another save can remove it in between.
  if (replacing) files.CopyPermissions(target, file);
  const bool renamed = files.Write(file, bytes.data(), bytes.size()) && files.Flush(file) &&
                       files.Replace(temporary, target);
  if (!renamed) SystemFailed(error, files);
  files.Close(file);
  if (renamed) return ReplaceStep::Done;
  files.Remove(temporary);
  return ReplaceStep::Failed;
}

bool SaveTargetOf(platform::Files& files, const std::u16string& path, std::u16string& target,
                  SaveError* error) {
  if (path.empty()) return Failed(error, SaveFailure::NoName);
  if (!files.Resolve(path, target))
    return Failed(error, SaveFailure::RefusedLink, files.LastError());
  return true;
}

std::u16string UniqueTag() {
  static std::mt19937_64 engine{std::random_device{}() ^
                                (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
  std::uint64_t value = engine();
  std::u16string tag(kTagDigits, u'0');
  for (std::size_t k = kTagDigits; k-- > 0; value >>= 4) tag[k] = u"0123456789abcdef"[value & 15];
  return tag;
}

bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes, SaveError* error) {
  platform::Files& files = *platform::Current().files;
  std::u16string target;
  if (!SaveTargetOf(files, path, target, error)) return false;
  return ReplaceThroughTemporary(files, target, bytes, error) == ReplaceStep::Done;
}
