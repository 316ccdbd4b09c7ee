// A large text file's lines, read a block at a time so that the decoded text
// never sits in memory whole: the way the exchange reader takes its file.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/TextFile.h"

// A line of ASCII comes with at least this many readable bytes after it, so
// that a reader may load whole words anywhere in it.
inline constexpr std::size_t kLineReadAhead = 64;

// A reader of lines that may take a line of ASCII as its bytes: in UTF-8, in
// the ANSI code page and in UTF-16 such a line is the same characters, so a
// reader that parses it straight from the bytes skips the decoding. Lines it
// does not take, and every other line, come decoded to Take.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // True when the line was taken; false to have it come to Take. The line
  // may be written over (never past its end); kLineReadAhead bytes after it
  // may be read.
  virtual bool TakeAscii(std::span<char> line) = 0;
  // Whether a line that is not ASCII is taken as its bytes in UTF-8 too: a
  // line of a UTF-8 file before it is decoded, a decoded line of another
  // encoding written in UTF-8 (kLineReadAhead bytes after it may be read).
  // Such a line then comes to TakeAscii, which takes it, in the same terms.
  virtual bool TakesUtf8AsBytes(std::string_view) const { return false; }
  virtual void Take(std::span<char16_t> line) = 0;
  // After the lines of each block: how many bytes have been read of how many
  // (-1 when not known), for a reader that sizes its storage ahead.
  virtual void Progress(long long taken, long long size) = 0;
};

// The pieces of the pipeline, for a reader that cuts a file into blocks of
// its own (several at once): the length of the byte-order mark of an
// encoding; the end of the last complete line of bytes[begin, size), just
// after a line end, never between the CR and the LF of one nor inside a
// character (npos when there is none); and the lines of a block of complete
// lines (the file's last block may end without a line end), handed to the
// sink as ForEachFileLine hands them. Cut at such ends, a file's blocks give
// the same lines wherever the cuts fall.
std::size_t MarkLengthOf(TextEncoding encoding);
std::size_t LastLineEndOf(std::string_view bytes, std::size_t begin, TextEncoding encoding);
void VisitLinesOfBlock(std::span<char> bytes, TextEncoding encoding, LineSink& sink);

// The file at `path` opened for `use`, which reads it piece by piece through
// `read` (up to `room` bytes; 0 at the end, -1 on an error) and is told its
// size (-1 when not known); the file is closed after. False, and `use` not
// called, when the file cannot be opened; otherwise what `use` returns.
using PieceReader = std::function<long long(char* into, std::size_t room)>;
bool WithFileOpen(const std::u16string& path,
                  const std::function<bool(const PieceReader& read, long long size)>& use);
// The bytes of a file in memory, read piece by piece as a file is read.
PieceReader PiecesOf(std::string_view bytes);

// Reads a whole file and hands its lines to the sink. False when the file is
// missing or unreadable.
bool ForEachFileLine(const std::u16string& path, TextEncoding& detected, LineSink& sink);
// The same for the bytes of a file in memory.
void ForEachLineOfBytes(std::string_view bytes, TextEncoding& detected, LineSink& sink);
// The same with every line decoded.
bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit);
