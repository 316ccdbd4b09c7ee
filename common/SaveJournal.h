// The journal of a write in place. Before a file is written over where it
// lies, its previous and its new bytes are kept whole in the user's own
// temporary folder; when the write is cut short, the next reader of the file
// finds them there and takes the file as the save left it whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/Files.h"

// Keeps the journal of a write of `next` over `previous` in the file at
// `target` (the path with its links followed). False when it cannot be kept.
bool KeepJournal(platform::Files& files, const std::u16string& target, std::string_view previous,
                 std::string_view next);

// The write the journal of `target` stood for is over: the journal goes.
void DropJournal(platform::Files& files, const std::u16string& target);

// Reads the file at `path` as its last save left it. Where a journal shows a
// write in place cut short (the file missing, or holding only a beginning of
// the new or the previous bytes), the bytes are the new ones from the
// journal; otherwise they are the file's, and a journal that no longer
// matches the file is dropped. False when there is neither file nor journal.
bool ReadAsLastSaved(const std::u16string& path, std::string& bytes);
