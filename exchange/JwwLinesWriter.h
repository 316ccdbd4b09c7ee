// The writer's side of the buffer of command lines, reached through its
// door for the library's own parts (not installed): a line begun, its bytes
// put in place, the line ended; the bytes a save writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/JwwLines.h"

namespace jww {
struct LinesWriter {};
}  // namespace jww

template <>
struct TJwwLines::Inside<jww::LinesWriter> {
  TJwwLines& lines;

  std::size_t Lines() const { return lines.Lines(); }
  void Begin(std::size_t count) { lines.Begin(count); }
  char* Room(std::size_t bytes) { return lines.Room(bytes); }
  void Wrote(const char* end) { lines.Wrote(end); }
  void AppendAscii(std::string_view text) { lines.AppendAscii(text); }
  void AppendText(std::u16string_view text) { lines.AppendText(text); }
  void End() { lines.End(); }
  void Release() { lines.Release(); }
  std::string_view Utf8(std::size_t count, std::string& copy) const {
    return lines.Utf8(count, copy);
  }
  std::string_view Ansi(std::size_t count, std::string& copy) const {
    return lines.Ansi(count, copy);
  }
};

using JwwLinesWriter = TJwwLines::Inside<jww::LinesWriter>;
