// The journal of a write in place. Before a file is written over where it
// lies, its previous and its new bytes are kept whole in the user's own
// folder for journals; when the write is cut short, the next reader of the
// file finds them there and takes the file as the save left it whole.
//
// Each save keeps a journal of its own, under a name no other save uses,
// so that no save's clean-up or end can take another's. A journal is found
// by the identity of the file it guards (its volume, number and birth), not
// by how the file's path is spelled: the same file reached through "./", a
// linked folder, a hard link or another case finds it. And it is trusted
// only while the file still looks as the cut write left it: a beginning of
// the new (or, while they were being put back, the previous) bytes, written
// within moments of the cut the journal records. A file edited since wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

// A journal a save keeps: where it lies, and the handle that holds it (no
// clean-up removes a journal while its save holds it).
struct KeptJournal {
  std::u16string path;
  platform::FileHandle file = platform::kNoFile;
};

// Keeps the journal of a write of `next` over `previous` in the file of
// identity `of`. False when it cannot be kept whole.
bool KeepJournal(platform::Files& files, const platform::FileIdentity& of,
                 std::string_view previous, std::string_view next, KeptJournal& kept);

// The file was just cut to nothing for the write: the journal records its
// stamp then. False when that cannot be recorded.
bool MarkCut(platform::Files& files, KeptJournal& kept, const platform::FileStamp& afterCut);

// The write the journal stood for is over: the journal goes.
void DropJournal(platform::Files& files, KeptJournal& kept);

// The write could not be finished nor undone: the journal stays for the
// next reader, no longer held.
void LeaveJournal(platform::Files& files, KeptJournal& kept);

// The journals of the file of identity `of` that no save holds (left by
// kills): they go once the file has been saved whole.
void DropLeftJournals(platform::Files& files, const platform::FileIdentity& of);

// The journals kept of the file of identity `of`, whole or not, held or not.
std::vector<std::u16string> JournalsOf(platform::Files& files, const platform::FileIdentity& of);

// Reads the file at `path` as its last save left it. Where a journal shows a
// write in place cut short, the bytes are the new ones from the journal;
// otherwise they are the file's, and journals that no longer match the file
// go (unless a save still holds them). False when there is no file.
bool ReadAsLastSaved(const std::u16string& path, std::string& bytes);
