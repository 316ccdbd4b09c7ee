#include "common/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/Encoding.h"
#include "platform/Services.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The size of the blocks a large file is read and decoded in.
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

bool IsWide(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// The end of the last complete line of bytes[begin, size): just after a line
// end, never between the CR and the LF of one (a CR at the very end waits
// for the next piece), never inside a character. A line-end byte cannot be
// part of a multi-byte character in UTF-8 or in the double-byte ANSI code
// pages; in UTF-16 the cut falls on whole units. npos when there is none.
std::size_t LastLineEnd(std::string_view bytes, std::size_t begin, TextEncoding encoding) {
  const bool wide = IsWide(encoding);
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

// Where the bytes come from, a piece at a time, as `Files::Read`.

// Bytes read and not yet visited: room that is not cleared first (the read
// fills it), grown for a long line into room for all that is left at once.
// The read-ahead after the bytes is kept cleared.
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
      std::unique_ptr<char[]> grown(new char[capacity + kLineReadAhead]);
      if (size_) std::memcpy(grown.get(), data_.get(), size_);
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  void Grew(std::size_t n) {
    size_ += n;
    std::memset(data_.get() + size_, 0, kLineReadAhead);
  }
  // Drops the first `n` bytes; the rest moves to the front.
  void Drop(std::size_t n) {
    if (n < size_) std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ = n < size_ ? size_ - n : 0;
    if (data_) std::memset(data_.get() + size_, 0, kLineReadAhead);
  }
  void Release() { data_.reset(), size_ = capacity_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

// The first CR or LF in [p, end), or end; `ascii` tells whether every unit
// before it is below 0x80. Sixteen bytes at a time, reading ahead of `end`.
#if defined(__SSE2__)
inline unsigned EndsIn(__m128i chunk, const char*) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')))));
}
inline unsigned HighIn(__m128i chunk, const char*) {
  return static_cast<unsigned>(_mm_movemask_epi8(chunk));
}
// For UTF-16 units each mask has two bits per unit.
inline unsigned EndsIn(__m128i chunk, const char16_t*) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi16(chunk, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(chunk, _mm_set1_epi16('\n')))));
}
inline unsigned HighIn(__m128i chunk, const char16_t*) {
  const __m128i high = _mm_and_si128(chunk, _mm_set1_epi16(static_cast<short>(0xFF80)));
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128()))) &
         0xFFFFu;
}
#endif

template <class Char>
Char* LineEnd(Char* p, Char* const end, bool& ascii) {
#if defined(__SSE2__)
  constexpr std::ptrdiff_t kPerChunk = 16 / sizeof(Char);
  unsigned high = 0;
  for (; p < end; p += kPerChunk) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned valid = end - p >= kPerChunk ? 0xFFFFu : (1u << ((end - p) * sizeof(Char))) - 1;
    const unsigned ends = EndsIn(chunk, p) & valid;
    const unsigned chunkHigh = HighIn(chunk, p) & valid;
    if (ends) {
      const int at = std::countr_zero(ends);
      ascii = (high | (chunkHigh & ((1u << at) - 1))) == 0;
      return p + at / static_cast<int>(sizeof(Char));
    }
    high |= chunkHigh;
  }
  ascii = high == 0;
  return end;
#else
  bool high = false;
  for (; p < end && *p != '\r' && *p != '\n'; ++p)
    high |= static_cast<std::make_unsigned_t<Char> >(*p) >= 0x80;
  ascii = !high;
  return p;
#endif
}

// The units of a block of UTF-16 bytes (an odd last byte becomes U+FFFD, as
// in DecodeText), with zeros after them to read ahead into.
void DecodeWide(std::string_view bytes, bool bigEndian, std::u16string& units) {
  const std::size_t n = bytes.size() / 2;
  units.resize(n + (bytes.size() % 2) + kLineReadAhead);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned a = p[2 * k], b = p[2 * k + 1];
    units[k] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  if (bytes.size() % 2) units[n] = 0xFFFD;
  std::fill(units.end() - kLineReadAhead, units.end(), u'\0');
}

// Lines of UTF-16 units below 0x80 go to the sink as bytes, narrowed into
// room with read-ahead of their own.
class Narrowed {
 public:
  std::span<char> Of(const char16_t* line, std::size_t n) {
    // Whole chunks are narrowed: the units after the line are there to read.
    if (room_.size() < n + kLineReadAhead + 16) room_.assign(n + kLineReadAhead + 16, '\0');
    std::size_t k = 0;
#if defined(__SSE2__)
    for (; k < n; k += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k + 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(room_.data() + k), _mm_packus_epi16(a, b));
    }
#endif
    for (; k < n; ++k) room_[k] = static_cast<char>(line[k]);
    return {room_.data(), n};
  }

 private:
  std::string room_;
};

// Each line of the bytes [begin, end) in turn, with whether it is all ASCII:
// lines end at CR, LF or CR LF, and the last may have no end. With SSE2 the
// line ends and the bytes from 0x80 of 64 bytes at a time are found as bit
// masks, reading ahead of `end`, and the lines are taken from the masks.
template <class Visit>
void ForEachByteLine(char* const begin, char* const end, Visit visit) {
  char* lineStart = begin;
#if defined(__SSE2__)
  bool high = false;  // a byte from 0x80 in the open line before this window
  for (char* base = begin; base < end; base += 64) {
    std::uint64_t ends = 0, highs = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 16 * k));
      ends |= std::uint64_t{EndsIn(chunk, base)} << (16 * k);
      highs |= std::uint64_t{HighIn(chunk, base)} << (16 * k);
    }
    if (end - base < 64) {
      const std::uint64_t inBytes = (1ull << (end - base)) - 1;
      ends &= inBytes;
      highs &= inBytes;
    }
    while (ends) {
      const int at = std::countr_zero(ends);
      ends &= ends - 1;
      char* const lineEnd = base + at;
      if (lineEnd < lineStart) continue;  // the LF of a CR LF
      const std::ptrdiff_t from = lineStart - base;
      std::uint64_t inLine = (1ull << at) - 1;
      if (from > 0) inLine &= ~((1ull << from) - 1);
      visit(lineStart, lineEnd, !high && !(highs & inLine));
      lineStart = lineEnd + 1;
      if (*lineEnd == '\r' && lineStart < end && *lineStart == '\n') ++lineStart;
      high = false;
    }
    // The rest of the window belongs to the open line.
    const std::ptrdiff_t from = lineStart - base;
    if (from < 64) high |= (from > 0 ? highs >> from : highs) != 0;
  }
  if (lineStart < end) visit(lineStart, end, !high);
#else
  while (lineStart < end) {
    bool ascii;
    char* const lineEnd = LineEnd(lineStart, end, ascii);
    visit(lineStart, lineEnd, ascii);
    if (lineEnd == end) break;
    lineStart = lineEnd + 1;
    if (*lineEnd == '\r' && lineStart < end && *lineStart == '\n') ++lineStart;
  }
#endif
}

// A decoded line that is not ASCII written in UTF-8 into `room`, with room
// to read ahead after it, for a sink that takes such lines as bytes; false
// when it holds a surrogate (a lone one has no UTF-8 form).
bool WriteUtf8(std::span<const char16_t> line, std::string& room, std::span<char>& bytes) {
  if (room.size() < 3 * line.size() + kLineReadAhead)
    room.assign(3 * line.size() + kLineReadAhead, '\0');
  char* o = room.data();
  for (const char16_t u : line) {
    if (u >= 0xD800 && u <= 0xDFFF) return false;
    o = platform::PutUtf8(u, o);
  }
  bytes = {room.data(), static_cast<std::size_t>(o - room.data())};
  std::fill(o, o + kLineReadAhead, '\0');
  return true;
}

// A decoded line that is not ASCII to the sink: as UTF-8 bytes when the sink
// takes it so, else as it is.
void TakeDecoded(LineSink& sink, std::span<char16_t> line, std::string& utf8) {
  std::span<char> bytes;
  if (WriteUtf8(line, utf8, bytes) &&
      sink.TakesUtf8AsBytes(std::string_view(bytes.data(), bytes.size())))
    sink.TakeAscii(bytes);
  else
    sink.Take(line);
}

// A block of UTF-16 bytes written in UTF-8 into `out`, with room to read
// ahead after it (an odd last byte becomes U+FFFD, as in DecodeText): its
// lines are the same lines, for the reader of UTF-8 bytes. False when the
// block holds a lone surrogate, which has no UTF-8 form.
bool WideAsUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
  const std::size_t n = bytes.size() / 2;
  const std::size_t most = 3 * n + 3 + kLineReadAhead;
  if (out.size() < most) out.resize(most);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  auto unitAt = [&](std::size_t k) {
    const unsigned a = p[2 * k], b = p[2 * k + 1];
    return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t k = 0;
  while (k < n) {
#if defined(__SSE2__)
    // Eight units of ASCII at a time.
    for (; k + 8 <= n; k += 8) {
      __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * k));
      if (bigEndian) u = _mm_or_si128(_mm_slli_epi16(u, 8), _mm_srli_epi16(u, 8));
      const __m128i high = _mm_and_si128(u, _mm_set1_epi16(static_cast<short>(0xFF80)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(u, u));
      o += 8;
    }
    if (k >= n) break;
#endif
    char32_t cp = unitAt(k++);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      if (cp > 0xDBFF || k >= n) return false;
      const char32_t low = unitAt(k);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++k;
    }
    o = platform::PutUtf8(cp, o);
  }
  if (bytes.size() % 2) o = std::copy_n("\xEF\xBF\xBD", 3, o);
  std::fill_n(o, kLineReadAhead, '\0');
  out.resize(static_cast<std::size_t>(o - out.data()) + kLineReadAhead);
  return true;
}

// The room VisitBlock keeps from block to block.
struct BlockRoom {
  Narrowed narrowed;
  std::u16string widened;
  std::string utf8Line, utf8Block;
};

// Hands the complete lines of `bytes` to the sink: each line of ASCII as its
// bytes (where it lies, or narrowed from UTF-16), and each line of UTF-8 the
// sink takes so; each other line decoded (runs of them together), and then
// as UTF-8 bytes again when the sink takes it so.
void VisitBlock(std::span<char> bytes, TextEncoding encoding, LineSink& sink, BlockRoom& room) {
  Narrowed& narrowed = room.narrowed;
  std::u16string& widened = room.widened;
  std::string& utf8 = room.utf8Line;
  if (IsWide(encoding)) {
    // The same lines in UTF-8 read as a file of UTF-8 is.
    std::string& block = room.utf8Block;
    if (WideAsUtf8(std::string_view(bytes.data(), bytes.size()), encoding == TextEncoding::Utf16BE,
                   block)) {
      VisitBlock(std::span<char>(block.data(), block.size() - kLineReadAhead), TextEncoding::Utf8,
                 sink, room);
      return;
    }
    DecodeWide(std::string_view(bytes.data(), bytes.size()), encoding == TextEncoding::Utf16BE,
               widened);
    char16_t* p = widened.data();
    char16_t* const end = p + (widened.size() - kLineReadAhead);
    while (p < end) {
      bool ascii;
      char16_t* const lineEnd = LineEnd(p, end, ascii);
      const auto n = static_cast<std::size_t>(lineEnd - p);
      if (!ascii)
        TakeDecoded(sink, std::span<char16_t>(p, n), utf8);
      else if (!sink.TakeAscii(narrowed.Of(p, n)))
        sink.Take(std::span<char16_t>(p, n));
      if (lineEnd == end) break;
      p = lineEnd + 1;
      if (*lineEnd == u'\r' && p < end && *p == u'\n') ++p;
    }
    return;
  }
  auto takeDecoded = [&](char16_t* const base, std::size_t units) {
    const std::u16string_view text(base, units);
    ForEachLine(text, [&](std::u16string_view line) {
      const std::span<char16_t> own(base + (line.data() - text.data()), line.size());
      // A line of UTF-8 here is one the sink did not take as bytes.
      if (encoding == TextEncoding::Utf8)
        sink.Take(own);
      else
        TakeDecoded(sink, own, utf8);
    });
  };
  const char* runStart = nullptr;  // the first of the other lines not yet decoded
  const char* runEnd = nullptr;
  auto flushRun = [&] {
    if (!runStart) return;
    const std::string_view run(runStart, static_cast<std::size_t>(runEnd - runStart));
    runStart = nullptr;
    if (encoding == TextEncoding::Utf8) {
      // Into room kept from run to run (the lines of ASCII need none then).
      const std::size_t units = platform::Utf8ToUtf16Into(run, widened);
      takeDecoded(widened.data(), units);
      return;
    }
    std::u16string text = DecodeAs(run, encoding);
    takeDecoded(text.data(), text.size());
  };
  ForEachByteLine(bytes.data(), bytes.data() + bytes.size(),
                  [&](char* const lineStart, char* const lineEnd, bool ascii) {
                    const std::span<char> line(lineStart,
                                               static_cast<std::size_t>(lineEnd - lineStart));
                    if (!ascii) {
                      if (encoding == TextEncoding::Utf8 &&
                          sink.TakesUtf8AsBytes(std::string_view(line.data(), line.size()))) {
                        flushRun();
                        sink.TakeAscii(line);
                        return;
                      }
                      if (!runStart) runStart = lineStart;
                      runEnd = lineEnd;
                      return;
                    }
                    flushRun();
                    if (!sink.TakeAscii(line)) {
                      if (widened.size() < line.size()) widened.resize(line.size());
                      for (std::size_t k = 0; k < line.size(); ++k)
                        widened[k] = static_cast<char16_t>(static_cast<unsigned char>(line[k]));
                      sink.Take(std::span<char16_t>(widened.data(), line.size()));
                    }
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
  BlockRoom room;
  // Up to here `pending` is known to hold no line end, so that a line far
  // longer than a piece is scanned once, not again with every piece.
  std::size_t scanned = 0;
  long long taken = 0;
  bool markSeen = false;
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
    const std::size_t step = IsWide(detected) ? 2 : 1;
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
    VisitBlock(std::span<char>(pending.data() + begin, cut - begin), detected, sink, room);
    sink.Progress(taken, size);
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
  bool TakeAscii(std::span<char>) override { return false; }
  void Take(std::span<char16_t> line) override {
    visit_(std::u16string_view(line.data(), line.size()));
  }
  void Progress(long long, long long) override {}

 private:
  const std::function<void(std::u16string_view)>& visit_;
};

}  // namespace

std::size_t MarkLengthOf(TextEncoding encoding) {
  return MarkLength(encoding);
}

std::size_t LastLineEndOf(std::string_view bytes, std::size_t begin, TextEncoding encoding) {
  return LastLineEnd(bytes, begin, encoding);
}

void VisitLinesOfBlock(std::span<char> bytes, TextEncoding encoding, LineSink& sink) {
  BlockRoom room;
  VisitBlock(bytes, encoding, sink, room);
}

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected, LineSink& sink) {
  detected = TextEncoding::Ansi;
  if (path.empty()) return false;
  return WithFileOpen(path, [&](const PieceReader& read, long long size) {
    return ForEachLineOfPieces(read, size, detected, sink);
  });
}

bool WithFileOpen(const std::u16string& path,
                  const std::function<bool(const PieceReader& read, long long size)>& use) {
  platform::Files& files = *platform::Current().files;
  const platform::FileHandle file = files.OpenRead(path);
  if (file == platform::kNoFile) return false;
  struct Closer {
    platform::Files& files;
    platform::FileHandle file;
    ~Closer() { files.Close(file); }
  } closer{files, file};
  return use([&](char* into, std::size_t room) { return files.Read(file, into, room); },
             files.SizeOf(file));
}

PieceReader PiecesOf(std::string_view bytes) {
  return [bytes, at = std::size_t{0}](char* into, std::size_t room) mutable {
    const std::size_t part = std::min(room, bytes.size() - at);
    std::copy_n(bytes.data() + at, part, into);
    at += part;
    return static_cast<long long>(part);
  };
}

void ForEachLineOfBytes(std::string_view bytes, TextEncoding& detected, LineSink& sink) {
  ForEachLineOfPieces(PiecesOf(bytes), static_cast<long long>(bytes.size()), detected, sink);
}

bool ForEachFileLine(const std::u16string& path, TextEncoding& detected,
                     const std::function<void(std::u16string_view)>& visit) {
  VisitorSink sink(visit);
  return ForEachFileLine(path, detected, sink);
}
