#include "common/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/MyFunc.h"
#include "common/SaveJournal.h"
#include "platform/Encoding.h"
#include "platform/Services.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
}

}  // namespace

TextEncoding EncodingOfBytes(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::Utf16LE;
  if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::Utf16BE;
  return TextEncoding::Ansi;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected) {
  detected = EncodingOfBytes(bytes);
  switch (detected) {
    case TextEncoding::Utf8:
      return platform::Utf8ToUtf16(bytes.substr(3));
    case TextEncoding::Utf16LE:
      return platform::Utf16BytesToText(bytes.substr(2), false);
    case TextEncoding::Utf16BE:
      return platform::Utf16BytesToText(bytes.substr(2), true);
    case TextEncoding::Ansi:
      break;
  }
  return platform::Current().locale->DecodeAnsi(bytes);
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Ansi) return platform::Current().locale->EncodeAnsi(text);
  if (encoding == TextEncoding::Utf8) {
    std::string out("\xEF\xBB\xBF", 3);
    platform::AppendUtf8(out, text);
    return out;
  }
  const bool big = encoding == TextEncoding::Utf16BE;
  std::string out(big ? "\xFE\xFF" : "\xFF\xFE", 2);
  out.reserve(2 + 2 * text.size());
  for (const char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  }
  return out;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

namespace {

// The size of the blocks a large file is decoded in.
constexpr std::size_t kDecodeBlock = 1 << 18;

std::u16string DecodeAs(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return platform::Utf8ToUtf16(bytes);
    case TextEncoding::Utf16LE:
      return platform::Utf16BytesToText(bytes, false);
    case TextEncoding::Utf16BE:
      return platform::Utf16BytesToText(bytes, true);
    case TextEncoding::Ansi:
      break;
  }
  return platform::Current().locale->DecodeAnsi(bytes);
}

// The end of the last complete line of bytes[begin, size): just after a line
// end, never between the CR and the LF of one (a CR at the very end waits
// for the next piece), never inside a character. A line-end byte cannot be
// part of a multi-byte character in UTF-8 or in the double-byte ANSI code
// pages; in UTF-16 the cut falls on whole units. npos when there is none.
std::size_t LastLineEnd(std::string_view bytes, std::size_t begin, TextEncoding encoding) {
  const bool wide = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  const std::size_t step = wide ? 2 : 1;
  const std::size_t units = (bytes.size() - begin) / step;
  auto unit = [&](std::size_t k) -> unsigned {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + begin + k * step;
    if (!wide) return p[0];
    return encoding == TextEncoding::Utf16LE ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
  };
  for (std::size_t k = units; k-- > 0;) {
    const unsigned u = unit(k);
    if (u == '\n') return begin + (k + 1) * step;
    if (u == '\r' && k + 1 < units && unit(k + 1) != '\n') return begin + (k + 1) * step;
  }
  return std::string_view::npos;
}

std::size_t MarkLength(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? 3 : encoding == TextEncoding::Ansi ? 0 : 2;
}

}  // namespace

namespace {

// Where the bytes come from, a piece at a time, as `Files::Read`.
using PieceReader = std::function<long long(char* data, std::size_t size)>;

// Bytes read and not yet visited: room that is not cleared first (the read
// fills it), grown for a long line into room for all that is left at once.
class PendingBytes {
 public:
  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }
  // Room for `extra` more bytes after the current ones; `wanted` is what the
  // caller expects to need in all, when it knows.
  char* Room(std::size_t extra, std::size_t wanted) {
    if (size_ + extra > capacity_) {
      const std::size_t capacity = std::max({size_ + extra, wanted, 2 * capacity_});
      std::unique_ptr<char[]> grown(new char[capacity]);
      if (size_) std::memcpy(grown.get(), data_.get(), size_);
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  void Grew(std::size_t n) { size_ += n; }
  // Drops the first `n` bytes; the rest moves to the front.
  void Drop(std::size_t n) {
    if (n < size_) std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ = n < size_ ? size_ - n : 0;
  }
  void Release() { data_.reset(), size_ = capacity_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

bool IsAscii(std::string_view line) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  // Eight bytes at a time: any byte with its high bit set.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(line[i]) & 0x80) return false;
  return true;
}

// Hands the complete lines of `bytes` to the sink: in UTF-16 decoded as a
// block; otherwise each ASCII line first as its bytes, and each run of other
// lines decoded together.
void VisitBlock(std::string_view bytes, TextEncoding encoding, LineSink& sink,
                std::u16string& widened) {
  auto takeDecoded = [&](std::u16string& text) {
    char16_t* const base = text.data();
    ForEachLine(text, [&](std::u16string_view line) {
      sink.Take(std::span<char16_t>(base + (line.data() - text.data()), line.size()));
    });
  };
  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
    std::u16string text = DecodeAs(bytes, encoding);
    takeDecoded(text);
    return;
  }
  const char* runStart = nullptr;  // the first of the other lines not yet decoded
  const char* runEnd = nullptr;
  auto flushRun = [&] {
    if (!runStart) return;
    std::u16string text = DecodeAs(std::string_view(runStart, runEnd - runStart), encoding);
    runStart = nullptr;
    takeDecoded(text);
  };
  ForEachLine<char>(bytes, [&](std::string_view line) {
    if (!IsAscii(line)) {
      if (!runStart) runStart = line.data();
      runEnd = line.data() + line.size();
      return;
    }
    flushRun();
    if (sink.TakeAscii(line)) return;
    if (widened.size() < line.size()) widened.resize(line.size());
    for (std::size_t k = 0; k < line.size(); ++k)
      widened[k] = static_cast<char16_t>(static_cast<unsigned char>(line[k]));
    sink.Take(std::span<char16_t>(widened.data(), line.size()));
  });
  flushRun();
}

// The lines of the bytes that `read` gives, a block of complete lines at a
// time. `size` is how many bytes there are in all (-1 when not known): a
// line longer than a block is gathered once into room for the rest, not by
// repeated doubling, so that a long line costs about three times its length.
bool ForEachLineOfPieces(const PieceReader& read, long long size, TextEncoding& detected,
                         LineSink& sink) {
  detected = TextEncoding::Ansi;
  // The file is read a piece at a time; each piece's complete lines are
  // visited, the rest waits for the next piece.
  PendingBytes pending;
  std::u16string widened;
  // Up to here `pending` is known to hold no line end, so that a line far
  // longer than a piece is scanned once, not again with every piece.
  std::size_t scanned = 0;
  long long taken = 0;
  bool markSeen = false, firstPiece = true;
  for (bool end = false; !end;) {
    const std::size_t had = pending.size();
    const std::size_t wanted = had >= kDecodeBlock && size > taken
                                   ? had + static_cast<std::size_t>(size - taken) + kDecodeBlock
                                   : 0;
    const long long got = read(pending.Room(kDecodeBlock, wanted), kDecodeBlock);
    if (got < 0) return false;
    taken += got;
    pending.Grew(static_cast<std::size_t>(got));
    end = got == 0;
    std::size_t begin = 0;
    if (!markSeen) {
      if (pending.size() < 3 && !end) continue;
      detected = EncodingOfBytes(pending.view());
      begin = MarkLength(detected);
      markSeen = true;
    }
    const std::size_t step =
        detected == TextEncoding::Utf16LE || detected == TextEncoding::Utf16BE ? 2 : 1;
    // From one unit before the unscanned part: a CR there may now be
    // followed by what decides it.
    const std::size_t from = std::max(begin, scanned >= begin + step ? scanned - step : begin);
    const std::size_t searchFrom = begin + (from - begin) / step * step;
    const std::size_t cut =
        end ? pending.size() : LastLineEnd(pending.view(), searchFrom, detected);
    if (cut == std::string_view::npos || cut <= begin) {
      if (begin) pending.Drop(begin);
      scanned = pending.size();
      continue;
    }
    VisitBlock(pending.view().substr(begin, cut - begin), detected, sink, widened);
    if (firstPiece) {
      sink.FirstPiece(taken, size);
      firstPiece = false;
    }
    if (cut == pending.size())
      pending.Release();  // a long line's room goes with it
    else
      pending.Drop(cut);
    scanned = 0;
  }
  return true;
}

// A visitor of lines as a sink: every line decoded.
class VisitorSink : public LineSink {
 public:
  explicit VisitorSink(const std::function<void(std::u16string_view)>& visit) : visit_(visit) {}
  bool TakeAscii(std::string_view) override { return false; }
  void Take(std::span<char16_t> line) override {
    visit_(std::u16string_view(line.data(), line.size()));
  }
  void FirstPiece(long long, long long) override {}

 private:
  const std::function<void(std::u16string_view)>& visit_;
};

}  // namespace

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected, LineSink& sink) {
  detected = TextEncoding::Ansi;
  if (path.empty()) return false;
  platform::Files& files = *platform::Current().files;
  const platform::FileHandle file = files.OpenRead(path);
  if (file == platform::kNoFile) return false;
  struct Closer {
    platform::Files& files;
    platform::FileHandle file;
    ~Closer() { files.Close(file); }
  } closer{files, file};
  return ForEachLineOfPieces([&](char* data, std::size_t n) { return files.Read(file, data, n); },
                             files.SizeOf(file), detected, sink);
}

void ForEachLineOfBytes(std::string_view bytes, TextEncoding& detected, LineSink& sink) {
  std::size_t at = 0;
  ForEachLineOfPieces(
      [&](char* data, std::size_t n) {
        const std::size_t part = std::min(n, bytes.size() - at);
        std::copy_n(bytes.data() + at, part, data);
        at += part;
        return static_cast<long long>(part);
      },
      static_cast<long long>(bytes.size()), detected, sink);
}

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit) {
  VisitorSink sink(visit);
  return ForEachFileLine(path, detected, sink);
}

std::u16string DecodeText(std::string_view bytes, TextEncoding& detected, WithoutMark rule) {
  if (rule == WithoutMark::Utf8WhenValid && EncodingOfBytes(bytes) == TextEncoding::Ansi &&
      platform::ShapeOfUtf8(bytes) == platform::Utf8Shape::Utf8) {
    detected = TextEncoding::Utf8;
    return platform::Utf8ToUtf16(bytes);
  }
  return DecodeText(bytes, detected);
}

bool ReadTextFile(const std::u16string& path, std::u16string& text, TextEncoding& detected,
                  WithoutMark rule) {
  text.clear();
  detected = TextEncoding::Ansi;
  std::string bytes;
  if (path.empty() || !ReadAsLastSaved(path, bytes)) return false;
  text = DecodeText(bytes, detected, rule);
  return true;
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines) {
  lines.clear();
  std::u16string text;
  TextEncoding detected;
  if (!ReadTextFile(path, text, detected)) return false;
  for (std::u16string_view line : SplitLines(text)) lines.emplace_back(line);
  return true;
}

std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding encoding) {
  if (encoding == TextEncoding::Ansi) {
    // CR LF is the same in every ANSI code page: encode the joined text once.
    std::u16string joined;
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    joined.reserve(size);
    for (const auto& line : lines) {
      joined += line;
      joined += u"\r\n";
    }
    return platform::Current().locale->EncodeAnsi(joined);
  }
  std::string out = "\xEF\xBB\xBF";
  std::size_t size = 3;
  for (const auto& line : lines) size += line.size() + 2;
  out.reserve(size);
  for (const auto& line : lines) {
    platform::AppendUtf8(out, line);
    out += "\r\n";
  }
  return out;
}
