// Replacing a whole file in one step: the new bytes go to a temporary file
// beside the old one, which is held from its creation through the rename
// over the old file, so that no other save's clean-up can take it; the
// replaced file's permissions stay. A symbolic link is saved through to the
// file it names, unless the system's protected-link rule would refuse it or
// it leads nowhere. A replace gives the file a new identity: a hard link to
// the old file keeps the old bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/Files.h"

enum class SaveFailure {
  None,
  NoName,       // the path is empty
  NotAFile,     // a folder, a device or a FIFO, which is never replaced
  ReadOnly,     // a file the user may not write
  RefusedLink,  // a link planted by another user, or one that leads nowhere
  Replaced,     // the file was swapped for another while it was being saved
  NoJournal,    // a write in place could not be made safe
  NoRoom,       // the disk is full
  NoFolder,     // the folder the file should be in does not exist
  Denied,       // the system does not let the user write there
  System,       // the system refused a step; `system` says why
};

struct SaveError {
  SaveFailure failure = SaveFailure::None;
  std::u16string system;  // the system's words, for System and RefusedLink
};

// A tag no other save uses: 16 hexadecimal digits drawn at random, so that
// neither a parallel save nor a file left by an interrupted one can take a
// save's temporary or journal name.
std::u16string UniqueTag();

// Replaces the file at `path` with `bytes` in one step, through a temporary
// file beside it. On any failure the previous file stays as it was, no
// temporary file stays behind and the result is false. Only a regular file
// is replaced. Temporary files that interrupted saves left beside the file
// (not held by a save, and not written for some seconds) are removed first.
bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes,
                           SaveError* error = nullptr);

// The steps of ReplaceFileAtomically, for a save that goes on where no
// temporary file can be made.

// The file a save of `path` writes: the file a link names, where the link
// may be followed. False (and `error` says why) when there is none.
bool SaveTargetOf(platform::Files& files, const std::u16string& path, std::u16string& target,
                  SaveError* error);

enum class ReplaceStep { Done, Refused, NoTemporary, Failed };
// Replaces `target` (a save target, as above) through a temporary beside it.
ReplaceStep ReplaceThroughTemporary(platform::Files& files, const std::u16string& target,
                                    std::string_view bytes, SaveError* error);

// The system's last refusal into `error`, by its kind where the user can act
// on it. Always false.
bool SystemFailed(SaveError* error, platform::Files& files);
