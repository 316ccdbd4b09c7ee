// Splitting a line into its fields: the reader's state machine, unit by
// unit, and for a short line of plain bytes the same fields found from its
// blanks at once.
#include <bit>
#include <cstring>
#include <type_traits>

#include "common/TextLines.h"
#include "exchange/JwwFields.h"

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
// A line of bytes of up to 64 with no double quote, equals sign or control
// character other than TAB: its fields are the runs of what is no blank, as
// they lie, found from the line's blanks sixteen bytes at a time. False for
// any other line.
template <class Char>
bool jww::FieldsOf<Char>::SplitShortInPlace(std::span<Char> line) {
  static_assert(sizeof(Char) == 1, "a line of bytes");
  const std::size_t size = line.size();
  if (size == 0 || size > 64) return false;
  const Char* const p = line.data();
  std::uint64_t blank = 0, stops = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i tab = _mm_cmpeq_epi8(b, _mm_set1_epi8('\t'));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i stop = _mm_or_si128(
        _mm_andnot_si128(tab, control),
        _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('"')), _mm_cmpeq_epi8(b, _mm_set1_epi8('='))));
    const unsigned blanks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(tab, _mm_cmpeq_epi8(b, _mm_set1_epi8(' ')))));
    blank |= std::uint64_t{blanks} << (16 * k);
    stops |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(stop))} << (16 * k);
  }
  const std::uint64_t inLine = ~0ull >> (64 - size);
  if (stops & inLine) return false;
  const std::uint64_t inField = inLine & ~blank;
  std::uint64_t firsts = inField & ~(inField << 1);
  std::uint64_t lasts = inField & ~(inField >> 1);
  int count = 0;
  for (; firsts; ++count) {
    start_[static_cast<std::size_t>(count)] = p + std::countr_zero(firsts);
    end_[static_cast<std::size_t>(count)] = p + std::countr_zero(lasts) + 1;
    firsts &= firsts - 1;
    lasts &= lasts - 1;
  }
  // Blanks at the end open one more field, empty; a line of blanks holds
  // one empty field.
  if ((blank >> (size - 1)) & 1) {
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

template class jww::FieldsOf<char>;
template <>
bool jww::FieldsOf<char16_t>::SplitShortInPlace(std::span<char16_t>) {
  return false;
}
template class jww::FieldsOf<char16_t>;
