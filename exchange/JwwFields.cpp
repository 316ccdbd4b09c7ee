// Splitting a line into its fields: the reader's state machine, unit by
// unit, and for a short line of plain bytes the same fields found from its
// blanks at once.
#include <bit>
#include <cstring>
#include <type_traits>

#include "common/TextLines.h"
#include "exchange/JwwFields.h"
#include "platform/Encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A unit that is simply kept while splitting: the common case.
template <class Char>
bool Plain(Char u) {
  if constexpr (sizeof(Char) == 1)
    return static_cast<unsigned char>(u) > ' ' && u != '"' && u != '=';
  else
    return u > u' ' && u != u'"' && u != u'=' && u < 0xD800;
}

// Where the run of plain units that starts at `p` ends: for bytes of ASCII,
// eight at a time, by the lowest byte of a word that is at most a blank, a
// double quote or an equals sign (a borrow can only spoil the bytes above
// it).
template <class Char>
const Char* PlainRunEnd(const Char* p, const Char* const end) {
  if constexpr (sizeof(Char) == 1) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    for (; end - p >= 8; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      const std::uint64_t stop = ((w - kOnes * 0x21) & ~w & kHighs) | zeroByte(w ^ (kOnes * '"')) |
                                 zeroByte(w ^ (kOnes * '='));
      if (stop) return p + (std::countr_zero(stop) >> 3);
    }
  } else {
#if defined(__SSE2__)
    // Eight units at a time: plain are those above a blank and below 0x8000
    // (signed, positive), or from 0x8000 up to the surrogates (signed, below
    // 0xD800 - 0x10000), but for a double quote or an equals sign.
    for (; end - p >= 8; p += 8) {
      const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i inRange =
          _mm_or_si128(_mm_cmpgt_epi16(u, _mm_set1_epi16(0x20)),
                       _mm_cmplt_epi16(u, _mm_set1_epi16(static_cast<short>(0xD800 - 0x10000))));
      const __m128i stop = _mm_or_si128(_mm_cmpeq_epi16(u, _mm_set1_epi16('"')),
                                        _mm_cmpeq_epi16(u, _mm_set1_epi16('=')));
      const unsigned plain =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(stop, inRange)));
      if (plain != 0xFFFFu) return p + (std::countr_zero(~plain) >> 1);
    }
#endif
  }
  while (p < end && Plain(*p)) ++p;
  return p;
}

}  // namespace

template <class Char>
void jww::FieldsOf<Char>::Split(View line) {
  // Fields never hold more units than the line: write into a buffer of that
  // size, each unit kept at its place in the line or before it.
  if (buffer_.size() < line.size() + kDecimalReadAhead)
    buffer_.resize(line.size() + kDecimalReadAhead);
  SplitInto(line, buffer_.data());
}

template <class Char>
void jww::FieldsOf<Char>::SplitInPlace(std::span<Char> line) {
#if defined(__SSE2__)
  if constexpr (sizeof(Char) == 1) {
    if (SplitShortInPlace(line)) return;
  }
#endif
  SplitInto(View(line.data(), line.size()), line.data());
}

#if defined(__SSE2__)
namespace {

// One bit per byte of up to 128 bytes, in two words.
struct ByteBits {
  std::uint64_t word[2] = {};
  bool Has(std::size_t k) const { return (word[k >> 6] >> (k & 63)) & 1; }
  bool Any() const { return (word[0] | word[1]) != 0; }
  std::size_t Lowest() const {
    return word[0] ? std::countr_zero(word[0]) : 64 + std::countr_zero(word[1]);
  }
  // The bits below `k` (up to 128).
  static ByteBits Below(std::size_t k) {
    ByteBits b;
    b.word[0] = k >= 64 ? ~0ull : (1ull << k) - 1;
    b.word[1] = k <= 64 ? 0 : k >= 128 ? ~0ull : (1ull << (k - 64)) - 1;
    return b;
  }
  ByteBits operator&(const ByteBits& o) const {
    return {{word[0] & o.word[0], word[1] & o.word[1]}};
  }
  ByteBits operator~() const { return {{~word[0], ~word[1]}}; }
};

// Blanks (space, TAB), bytes that stop splitting or are dropped there (double
// quote, equals sign, control characters but TAB), and every byte below 0x20.
struct SplitClasses {
  ByteBits blank, special, control;
};

SplitClasses SplitClassesOf(const char* p, int words) {
  SplitClasses c;
  for (int w = 0; w < words; ++w) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 64 * w + 16 * k));
      const __m128i tab = _mm_cmpeq_epi8(b, _mm_set1_epi8('\t'));
      const __m128i control =
          _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
      const __m128i special = _mm_or_si128(_mm_andnot_si128(tab, control),
                                           _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('"')),
                                                        _mm_cmpeq_epi8(b, _mm_set1_epi8('='))));
      const __m128i blank = _mm_or_si128(tab, _mm_cmpeq_epi8(b, _mm_set1_epi8(' ')));
      auto bits = [k](__m128i set) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(set))} << (16 * k);
      };
      c.blank.word[w] |= bits(blank);
      c.special.word[w] |= bits(special);
      c.control.word[w] |= bits(control);
    }
  }
  return c;
}

}  // namespace

// A line of bytes of up to 128 split from the classes of its bytes, found
// sixteen at a time: before any double quote, equals sign or control
// character but TAB, its fields are the runs of what is no blank, as they
// lie. A double quote that opens a field after another ends splitting, and
// the rest of the line, when it holds no control character, is the last
// field, where it lies. False for any other line.
template <class Char>
bool jww::FieldsOf<Char>::SplitShortInPlace(std::span<Char> line) {
  static_assert(sizeof(Char) == 1, "a line of bytes");
  const std::size_t size = line.size();
  if (size == 0 || size > 128) return false;
  const Char* const p = line.data();
  const SplitClasses c = SplitClassesOf(p, size > 64 ? 2 : 1);
  ByteBits inLine = ByteBits::Below(size);
  std::size_t splitEnd = size;  // where splitting ends
  const ByteBits special = c.special & inLine;
  if (special.Any()) {
    const std::size_t quote = special.Lowest();
    if (p[quote] != '"' || quote == 0 || !c.blank.Has(quote - 1) ||
        (c.control & inLine & ~ByteBits::Below(quote + 1)).Any())
      return false;
    splitEnd = quote;
    inLine = ByteBits::Below(quote);
  }
  int count = 0, ended = 0;
  std::uint64_t carry = 0;  // whether the last byte of the word before is in a field
  for (int w = 0; w < 2; ++w) {
    const std::uint64_t inField = inLine.word[w] & ~c.blank.word[w];
    const std::uint64_t next = w == 0 ? inLine.word[1] & ~c.blank.word[1] : 0;
    std::uint64_t firsts = inField & ~((inField << 1) | carry);
    std::uint64_t lasts = inField & ~((inField >> 1) | (next << 63));
    const Char* const base = p + 64 * w;
    for (; firsts; ++count) {
      start_[static_cast<std::size_t>(count)] = base + std::countr_zero(firsts);
      firsts &= firsts - 1;
    }
    for (; lasts; ++ended) {
      end_[static_cast<std::size_t>(ended)] = base + std::countr_zero(lasts) + 1;
      lasts &= lasts - 1;
    }
    carry = inField >> 63;
  }
  if (splitEnd < size) {
    if (count == 0) return false;  // the quote opens the first field
    start_[static_cast<std::size_t>(count)] = p + splitEnd + 1;
    end_[static_cast<std::size_t>(count)] = p + size;
    ++count;
  } else if (c.blank.Has(size - 1)) {
    // Blanks at the end open one more field, empty; a line of blanks holds
    // one empty field.
    start_[static_cast<std::size_t>(count)] = end_[static_cast<std::size_t>(count)] = p + size;
    ++count;
  }
  n = count;
  numbers_ = nullptr;
  firstUnsplit_ = false;
  return true;
}
#endif

// Each field stays where it begins in the line; only what follows a unit
// dropped inside a field moves up to close the gap.
template <class Char>
void jww::FieldsOf<Char>::SplitInto(View line, Char* const base) {
  const Char* p = line.data();
  const Char* const end = p + line.size();
  Char* out = base;
  int current = 0;
  start_[0] = out;
  numbers_ = nullptr;
  firstUnsplit_ = false;
  bool splitting = true;
  bool overflow = false;  // past the last field: the rest is dropped
  // Where the unit at `p` would stay if nothing before it in its field
  // were dropped.
  auto here = [&] { return base + (p - line.data()); };
  while (p < end) {
    if (Plain(*p)) {
      const Char* run = p;
      p = PlainRunEnd(p + 1, end);
      if (!overflow) {
        if (out != run) std::memmove(out, run, static_cast<std::size_t>(p - run) * sizeof *p);
        out += p - run;
      }
      continue;
    }
    const Char u = *p++;
    if constexpr (sizeof(Char) == 2) {
      if (u >= 0xD800 && u <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
        if (!overflow) {
          *out++ = u;
          *out++ = *p;
        }
        ++p;
        continue;
      }
    }
    if (splitting) {
      if (u == '"') {
        splitting = false;
        firstUnsplit_ = current == 0;
        continue;
      }
      if (u == '=') {
        if (!overflow) *out++ = u;
        splitting = false;
        firstUnsplit_ = current == 0;
        continue;
      }
      if (u == ' ' || u == '\t') {
        if (overflow) continue;
        if (out > start_[current]) {
          end_[current] = out;
          if (current + 1 == kMaxFields) {
            overflow = true;
            continue;
          }
          ++current;
        }
        // The next field begins where the next unit stands.
        out = here();
        start_[current] = out;
        continue;
      }
    }
    if (static_cast<std::make_unsigned_t<Char>>(u) < 0x20) continue;
    if constexpr (sizeof(Char) == 2) {
      if (u >= 0xFF61 && u <= 0xFF9F) continue;
    }
    if (!overflow) *out++ = u;
  }
  if (!overflow) end_[current] = out;
  n = current + 1;
}

namespace {

// U+FF61 to U+FF9F, EF BD A1-BF or EF BE 80-9F, at p[k].
bool HalfWidthKatakanaAt(const unsigned char* p, std::size_t n, std::size_t k) {
  return p[k] == 0xEF && k + 2 < n &&
         ((p[k + 1] == 0xBD && p[k + 2] >= 0xA1) || (p[k + 1] == 0xBE && p[k + 2] <= 0x9F));
}

}  // namespace

// The first field must end at a blank before any byte beyond ASCII: the
// words and their tails are then the same, and only the later fields, read
// as numbers (none of which a byte beyond ASCII can be) or kept as text,
// hold such bytes. A control character, dropped as the line is split, or a
// half-width katakana, dropped from decoded text, rules the line out.
bool jww::Utf8LineSplitsAsBytes(std::string_view line) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  std::size_t k = 0;
  while (k < n && p[k] == ' ') ++k;
  const std::size_t first = k;
  while (k < n && p[k] > ' ' && p[k] < 0x80 && p[k] != '"' && p[k] != '=') ++k;
  if (k == first || k == n || p[k] != ' ') return false;
  // Control characters and the lead byte of a half-width katakana found
  // sixteen bytes at a time (the line is read ahead); each such lead is
  // then looked at.
  k = 0;
#if defined(__SSE2__)
  for (; k < n; k += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const unsigned inLine = n - k >= 16 ? 0xFFFFu : (1u << (n - k)) - 1;
    if (static_cast<unsigned>(_mm_movemask_epi8(control)) & inLine) return false;
    unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(
                         _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xEF))))) &
                     inLine;
    for (; leads; leads &= leads - 1)
      if (HalfWidthKatakanaAt(p, n, k + static_cast<std::size_t>(std::countr_zero(leads))))
        return false;
  }
#endif
  for (; k < n; ++k)
    if (p[k] < 0x20 || HalfWidthKatakanaAt(p, n, k)) return false;
  return true;
}

std::u16string jww::TextOfUtf8Field(std::string_view field) {
  // Decoded into room kept by the thread, so that the text the model keeps
  // takes the room of its units, not of its bytes.
  thread_local std::u16string room;
  const std::size_t units = platform::Utf8ToUtf16Into(field, room);
  return std::u16string(room.data(), units);
}

template class jww::FieldsOf<char>;
template <>
bool jww::FieldsOf<char16_t>::SplitShortInPlace(std::span<char16_t>) {
  return false;
}
template class jww::FieldsOf<char16_t>;
