#include "exchange/JwwLines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Services.h"

namespace {

bool IsHigh(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

// The block grows by realloc: a large block is moved by the system's page
// tables where it can, and never held twice.
TJwwLines::TJwwLines() = default;

TJwwLines::~TJwwLines() {
  std::free(bytes_);
  std::free(ends_);
}

void TJwwLines::ThrowFull() {
  throw std::bad_alloc();
}

void TJwwLines::GrowBytes(std::size_t extra) {
  std::size_t capacity = std::max({capacity_ + capacity_ / 2, size_ + extra, std::size_t{4096}});
  capacity = std::min(capacity, kMaxBytes);
  void* grown = std::realloc(bytes_, capacity);
  if (!grown) throw std::bad_alloc();
  bytes_ = static_cast<char*>(grown);
  capacity_ = capacity;
}

void TJwwLines::GrowEnds() {
  const std::size_t capacity = std::max(endsCapacity_ + endsCapacity_ / 2, std::size_t{1024});
  void* grown = std::realloc(ends_, capacity * sizeof *ends_);
  if (!grown) throw std::bad_alloc();
  ends_ = static_cast<std::uint32_t*>(grown);
  endsCapacity_ = capacity;
}

std::u16string TJwwLines::operator[](std::size_t k) const {
  if (k >= lines_) return {};
  std::u16string text = Text(k, k + 1);
  text.resize(text.size() - 2);
  return text;
}

void TJwwLines::assign(std::size_t count, std::u16string_view line) {
  clear();
  for (std::size_t k = 0; k < count; ++k) {
    Begin(k);
    AppendText(line);
    End();
  }
  length_ = count;
}

void TJwwLines::clear() {
  size_ = bytes_ ? kMark : 0;
  lines_ = length_ = 0;
  ascii_ = true, loneSurrogates_ = false;
}

void TJwwLines::Release() {
  std::free(bytes_);
  std::free(ends_);
  bytes_ = nullptr, ends_ = nullptr;
  capacity_ = endsCapacity_ = 0;
  clear();
}

// A caller may have set the line count itself: lines past it are dropped,
// and lines up to it that were never written are empty.
void TJwwLines::Begin(std::size_t lines) {
  if (!bytes_) {
    // The block begins with the room of the UTF-8 mark.
    std::memcpy(Room(kMark), "\xEF\xBB\xBF", kMark);
    size_ = kMark;
  }
  if (lines < lines_) {
    lines_ = lines;
    size_ = StartOf(lines_);
  }
  while (lines_ < lines) End();
  // Room for the line's end and its place in the index, so that ending it
  // needs no memory.
  Room(0);
  if (lines_ == endsCapacity_) GrowEnds();
  // The growth rule of the array: a block of 1000 at every 1000th line.
  const std::size_t count = lines + 1;
  if (count % 1000 == 1 || length_ < count) length_ = count + 999 - (count - 1) % 1000;
}

void TJwwLines::AppendAscii(std::string_view text) {
  if (text.empty()) return;
  std::memcpy(Room(text.size()), text.data(), text.size());
  size_ += text.size();
}

void TJwwLines::AppendText(std::u16string_view text) {
  // At most three bytes for each unit.
  char* out = Room(3 * text.size());
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t u = *p++;
    if (u < 0x80) {
      if (u != u'\r' && u != u'\n') *out++ = static_cast<char>(u);
      continue;
    }
    ascii_ = false;
    if (u < 0x800) {
      *out++ = static_cast<char>(0xC0 | (u >> 6));
      *out++ = static_cast<char>(0x80 | (u & 0x3F));
      continue;
    }
    if (IsHigh(u) && p < end && IsLow(*p)) {
      const char32_t cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (*p++ - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (cp >> 18));
      *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
      continue;
    }
    // A lone surrogate is kept as its own three bytes, so that the line
    // reads back as it was given.
    if (IsHigh(u) || IsLow(u)) loneSurrogates_ = true;
    *out++ = static_cast<char>(0xE0 | (u >> 12));
    *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (u & 0x3F));
  }
  Wrote(out);
}

void TJwwLines::End() {
  char* out = Room(0);
  out[0] = '\r', out[1] = '\n';
  size_ += 2;
  if (lines_ == endsCapacity_) GrowEnds();
  ends_[lines_++] = static_cast<std::uint32_t>(size_);
}

std::string_view TJwwLines::Utf8(std::size_t lines, std::string& copy) const {
  const std::size_t held = lines < lines_ ? lines : lines_;
  if (!bytes_) {
    copy = "\xEF\xBB\xBF";
    for (std::size_t k = 0; k < lines; ++k) copy += "\r\n";
    return copy;
  }
  const std::string_view bytes(bytes_, StartOf(held));
  if (!loneSurrogates_ && held == lines) return bytes;
  copy.assign(bytes);
  if (loneSurrogates_) {
    // UTF-8 has no lone surrogates: each is written as U+FFFD, of the same
    // length.
    for (std::size_t k = 0; k + 2 < copy.size(); ++k) {
      const auto b = static_cast<unsigned char>(copy[k]);
      if (b == 0xED && (static_cast<unsigned char>(copy[k + 1]) & 0xE0) == 0xA0)
        copy.replace(k, 3, "\xEF\xBF\xBD");
    }
  }
  for (std::size_t k = held; k < lines; ++k) copy += "\r\n";
  return copy;
}

std::string_view TJwwLines::Ansi(std::size_t lines, std::string& copy) const {
  const std::size_t held = lines < lines_ ? lines : lines_;
  if (!bytes_) {
    copy.clear();
    for (std::size_t k = 0; k < lines; ++k) copy += "\r\n";
    return copy;
  }
  if (ascii_ && held == lines) return {bytes_ + kMark, StartOf(held) - kMark};
  // CR LF is the same in every ANSI code page, and no character takes more
  // bytes there than in UTF-8: the lines are encoded a block at a time
  // into room the size of the buffer.
  copy.clear();
  copy.reserve(StartOf(held) - kMark + 2 * (lines - held));
  constexpr std::size_t kBlock = 4096;
  platform::Locale& locale = *platform::Current().locale;
  for (std::size_t from = 0; from < held; from += kBlock)
    copy += locale.EncodeAnsi(Text(from, std::min(held, from + kBlock)));
  for (std::size_t k = held; k < lines; ++k) copy += "\r\n";
  return copy;
}

std::u16string TJwwLines::Text(std::size_t from, std::size_t to) const {
  if (to > lines_) to = lines_;
  if (from >= to) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_ + StartOf(from));
  const auto* const end = reinterpret_cast<const unsigned char*>(bytes_ + StartOf(to));
  // The bytes are ours and well formed: one unit per byte at most.
  std::u16string text(static_cast<std::size_t>(end - p), u'\0');
  char16_t* out = text.data();
  while (p < end) {
    const unsigned b = *p++;
    if (b < 0x80) {
      *out++ = static_cast<char16_t>(b);
    } else if (b < 0xE0) {
      *out++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[0] & 0x3F));
      p += 1;
    } else if (b < 0xF0) {
      *out++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else {
      const char32_t cp =
          ((b & 0x07) << 18) | ((p[0] & 0x3F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      p += 3;
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}
