// Saving whole files so that none is ever lost: replaced in one step
// (common/AtomicReplace.h) or, where that cannot be, written in place behind
// a journal (common/SaveJournal.h); and what went wrong, in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/AtomicReplace.h"
#include "common/TextFile.h"

// What went wrong, in words: English for the command-line tools and the
// class's callers, Japanese for the tool's window. One table for both.
enum class Words { English, Japanese };
std::u16string SaveFailureInWords(const SaveError& error, Words language);
// The English words: what tolvar-exchange and tolvar-exchange-gen print when
// a save fails, and the reason TJGdata::SaveTempFile gives.
std::u16string DescribeSaveError(const SaveError& error);

// ReplaceFileAtomically, and where no temporary file can be made beside an
// existing file (a folder that refuses new files), the file is written over
// in place through one handle, after its previous and its new bytes have been kept in
// a journal in the user's own temporary folder: whenever the process is
// killed, ReadAsLastSaved then gives the old or the new file whole. Without
// such a journal nothing is written.
bool ReplaceOrWriteInPlace(const std::u16string& path, std::string_view bytes,
                           SaveError* error = nullptr);

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   TextEncoding encoding);
