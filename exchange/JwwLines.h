// The writer's buffer of command lines, TJGdata::t_Mem, as one block of the
// bytes a save writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The writer's buffer of command lines, TJGdata::t_Mem. To its callers it
/// is an array of lines: t_Mem[k] is line k, without its line end; the
/// array's length grows in blocks of 1000 lines, and the elements past the
/// lines written read as empty. It holds the lines as the bytes a save
/// writes: each line in UTF-8 followed by CR LF, one after the other, so that
/// the writer formats straight into place and the save writes the block as
/// it is. It holds up to 4 GB; a line beyond that fails as memory running
/// out.
class TJwwLines {
 public:
  TJwwLines();                                      ///< An empty buffer.
  ~TJwwLines();                                     ///< Releases the buffer.
  TJwwLines(const TJwwLines&) = delete;             ///< A buffer is not copied.
  TJwwLines& operator=(const TJwwLines&) = delete;  ///< A buffer is not copied.

  /// Line `k` (0-based) as it was written; an empty text past the lines held.
  std::u16string operator[](std::size_t k) const;
  /// The length of the array; once a line is written, a multiple of 1000.
  std::size_t size() const { return length_; }
  /// True when the array has no element.
  bool empty() const { return length_ == 0; }
  /// `count` lines of `line` (a line break in it left out), and an array of
  /// that length.
  void assign(std::size_t count, std::u16string_view line);
  /// No lines and a length of 0; the memory stays for the lines to come.
  void clear();

  /// A door for the library's own writer, which no program needs: the
  /// writer's side of the buffer is reached through this, defined for a tag
  /// of the writer's own in the library's files. The template itself holds
  /// nothing.
  template <class Part>
  struct Inside {};

 private:
  // Gives the memory back as well.
  void Release();
  // The writer's side: a line is begun with Begin (a caller may have set the
  // line count itself: the line becomes line `lines`), its bytes put in with
  // Room and Wrote or the Append operations, and ended with End.
  std::size_t Lines() const { return lines_; }
  void Begin(std::size_t lines);
  // Room for `bytes` more, and always for the line's end, so that ending a
  // line never needs memory.
  char* Room(std::size_t bytes) {
    if (bytes > kMaxBytes - 2 - size_) ThrowFull();
    if (bytes + 2 > capacity_ - size_) GrowBytes(bytes + 2);
    return bytes_ + size_;
  }
  void Wrote(const char* end) { size_ = static_cast<std::size_t>(end - bytes_); }
  void AppendAscii(std::string_view text);
  // UTF-16 text, a line break in it dropped (a buffered line stays one line).
  void AppendText(std::u16string_view text);
  void End();
  // What a save writes: the first `lines` lines, each followed by CR LF (an
  // element past the lines held is an empty line), in UTF-8 with its mark or
  // in the ANSI code page. Where the buffer's bytes are those of the file,
  // the result views them; otherwise `copy` holds the file and the result
  // views it.
  std::string_view Utf8(std::size_t lines, std::string& copy) const;
  std::string_view Ansi(std::size_t lines, std::string& copy) const;
  // The UTF-16 text of lines [from, to), each followed by CR LF.
  std::u16string Text(std::size_t from, std::size_t to) const;

  std::size_t StartOf(std::size_t line) const { return line ? ends_[line - 1] : kMark; }
  void GrowBytes(std::size_t extra);
  void GrowEnds();
  [[noreturn]] static void ThrowFull();

  static constexpr std::size_t kMark = 3;  // the room of the UTF-8 mark, in front
  static constexpr std::size_t kMaxBytes = UINT32_MAX;
  char* bytes_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
  std::uint32_t* ends_ = nullptr;  // where each line's CR LF ends
  std::size_t endsCapacity_ = 0;
  std::size_t lines_ = 0, length_ = 0;
  bool ascii_ = true, loneSurrogates_ = false;
};
