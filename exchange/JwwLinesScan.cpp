// Lines of numbers read as they are scanned. A segment line of four short
// decimals, the most common line of a drawing, is taken whole: the classes of
// its bytes are found sixteen at a time, which gives every field's bounds at
// once, and the four numbers are then read side by side. Anything that line
// does not look like goes the general way, field after field.
#include <bit>
#include <cstdint>

#include "common/DecimalScan.h"
#include "common/TextLines.h"
#include "exchange/JwwLinesScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Processors with AVX2 and BMI2 take a segment line 32 bytes at a time and
// read its four numbers side by side; the choice is made as the program
// starts.
#if defined(__GNUC__) && defined(__x86_64__)
#define TOLVAR_WIDE_SEGMENT_SCAN 1
#include <immintrin.h>
#endif
// The shared steps are inlined into either path, whatever its instructions.
#if defined(__GNUC__)
#define TOLVAR_INLINED __attribute__((always_inline)) inline
#else
#define TOLVAR_INLINED inline
#endif

namespace {

bool StartsLikeNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+';
}

}  // namespace

jww::NumberLine jww::ScanNumberLineFieldByField(const char* p, const char* const end,
                                                double (&v)[4]) {
  v[0] = v[1] = v[2] = v[3] = 0;
  int count = 0;
  for (;;) {
    if (count == 4) return NumberLine::kNothing;  // a fifth field: no segment
    const char* after = ScanDecimal(p, end, v[count]);
    if (!after || (after < end && *after != ' ' && *after != '\t')) return NumberLine::kOther;
    ++count;
    p = after;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end) {
      // Blanks after the last value open one more field, empty, and it counts.
      const int n = count + (p > after ? 1 : 0);
      return n == 4 ? NumberLine::kSegment : NumberLine::kNothing;
    }
  }
}

namespace {

using decimal_scan::EightDigits;
using decimal_scan::Word;
constexpr const auto& kLow = decimal_scan::kLowBytes;
constexpr const auto& kDivisors = decimal_scan::kWholeDivisors;

// One bit per byte of a line's first 64 bytes: blanks, full stops, minus
// signs, and every byte that is one of those or a digit.
struct ByteClasses {
  std::uint64_t blank = 0, stop = 0, minus = 0, known = 0;
};

// The lowest set bit of a word that has one.
TOLVAR_INLINED unsigned LowestBit(std::uint64_t x) {
  return static_cast<unsigned>(std::countr_zero(x | (1ull << 63)));
}

// What a segment line's four fields hold: each field's digit values (its
// digits with the fraction's moved up over the stop, the bytes after them
// cleared), which read as eight digits make its number times the divisor.
struct SegmentDigits {
  std::uint64_t digits[4];
  double divisors[4];
};

// The fields of a segment line of `n` bytes (9 to 64, the reader's
// read-ahead after them) from its first field and the classes of its bytes:
// four fields between runs of blanks, nothing after the last, each an
// optional minus sign and one to eight digits with one full stop among them.
// False for any other line, which the general way then reads; it gives the
// same numbers for a line taken here.
TOLVAR_INLINED bool SegmentDigitsOf(const char* p, std::ptrdiff_t n, const ByteClasses& c,
                                    SegmentDigits& s) {
  const std::uint64_t inLine = ~0ull >> (64 - n);
  const std::uint64_t blank = c.blank & inLine;
  const std::uint64_t inField = inLine & ~blank;
  std::uint64_t firsts = inField & ~(inField << 1);
  std::uint64_t lasts = inField & ~(inField >> 1);
  std::uint64_t stops = c.stop & inLine;
  // Anything else in the line, a blank at its end, or a minus sign inside a
  // field: the general way.
  if ((~c.known & inLine) | (blank >> (n - 1)) | (c.minus & inLine & ~firsts)) return false;
  unsigned bad = 0;
  for (int k = 0; k < 4; ++k) {
    const unsigned first = LowestBit(firsts);
    const unsigned last = LowestBit(lasts);
    const unsigned stop = LowestBit(stops);
    firsts &= firsts - 1;
    lasts &= lasts - 1;
    stops &= stops - 1;
    const unsigned negative = (c.minus >> first) & 1;
    const unsigned digitsFrom = first + negative;
    const unsigned whole = stop - digitsFrom;  // wraps when the stop comes first
    const unsigned fraction = last - stop;     // wraps when it comes after
    const unsigned digits = last - digitsFrom;
    // The k-th full stop lies in the k-th field (so each field holds one),
    // and there are one to eight digits.
    bad |= ((whole | fraction) >> 4) | ((digits - 1) >> 3);
    const std::uint64_t w0 = Word(p + digitsFrom), w1 = Word(p + digitsFrom + 1);
    const std::uint64_t joined = ((w0 ^ w1) & kLow[whole & 15]) ^ w1;
    s.digits[k] = (joined - 0x3030303030303030ull) & kLow[digits & 15];
    // The digits read as eight are 10^(8 - digits) times the number they
    // make, so the divisor is 10^(8 - whole), with the sign.
    s.divisors[k] = kDivisors[(negative << 4) | (whole & 15)];
  }
  // Four fields, no more, and four stops, no more.
  return !(bad | firsts | lasts | stops);
}

#if defined(__SSE2__)

template <int kChunks>
void AddClasses(const char* p, ByteClasses& c) {
  for (int k = 0; k < kChunks; ++k) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    auto bits = [k](__m128i set) {
      return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(set))} << (16 * k);
    };
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\t')));
    const __m128i stop = _mm_cmpeq_epi8(b, _mm_set1_epi8('.'));
    const __m128i minus = _mm_cmpeq_epi8(b, _mm_set1_epi8('-'));
    const __m128i fromZero = _mm_sub_epi8(b, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
    c.blank |= bits(blank);
    c.stop |= bits(stop);
    c.minus |= bits(minus);
    c.known |= bits(_mm_or_si128(_mm_or_si128(blank, stop), _mm_or_si128(minus, digit)));
  }
}

// A short segment line, its classes sixteen bytes at a time and each number
// divided on its own.
bool ScanShortSegment(const char* p, const char* const end, double (&v)[4]) {
  const std::ptrdiff_t n = end - p;
  if (n > 64 || n < 9) return false;
  ByteClasses c;
  AddClasses<3>(p, c);
  if (n > 48) AddClasses<1>(p + 48, c);
  SegmentDigits s;
  if (!SegmentDigitsOf(p, n, c, s)) return false;
  // An integer below 10^8 and a power of ten up to 10^8 are exact, so the
  // one division gives the number rounded as the general reading does.
  for (int k = 0; k < 4; ++k) v[k] = static_cast<double>(EightDigits(s.digits[k])) / s.divisors[k];
  return true;
}

#endif

#if TOLVAR_WIDE_SEGMENT_SCAN

// The same with AVX2 and BMI2: the classes 32 bytes at a time, and the four
// fields' digits in the lanes of one register, read side by side (pairs,
// fours, eights of digits) and divided at once.
__attribute__((target("avx2,bmi,bmi2"))) bool ScanShortSegmentWide(const char* p,
                                                                   const char* const end,
                                                                   double (&v)[4]) {
  const std::ptrdiff_t n = end - p;
  if (n > 64 || n < 9) return false;
  ByteClasses c;
  for (int k = 0; k < 2; ++k) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(' ')),
                                          _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\t')));
    const __m256i stop = _mm256_cmpeq_epi8(b, _mm256_set1_epi8('.'));
    const __m256i sign = _mm256_cmpeq_epi8(b, _mm256_set1_epi8('-'));
    const __m256i fromZero = _mm256_sub_epi8(b, _mm256_set1_epi8('0'));
    const __m256i digit =
        _mm256_cmpeq_epi8(_mm256_min_epu8(fromZero, _mm256_set1_epi8(9)), fromZero);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(blank, stop), _mm256_or_si256(sign, digit));
    // (A lambda would not share the function's instruction set.)
    const int at = 32 * k;
    c.blank |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(blank))} << at;
    c.stop |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(stop))} << at;
    c.minus |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(sign))} << at;
    c.known |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(any))} << at;
  }
  alignas(32) SegmentDigits s;
  if (!SegmentDigitsOf(p, n, c, s)) return false;
  __m256i x =
      _mm256_setr_epi64x(static_cast<long long>(s.digits[0]), static_cast<long long>(s.digits[1]),
                         static_cast<long long>(s.digits[2]), static_cast<long long>(s.digits[3]));
  // Byte 0 is each lane's first digit: pairs, then fours, then eights.
  x = _mm256_maddubs_epi16(x, _mm256_set1_epi16(0x010A));
  x = _mm256_madd_epi16(x, _mm256_set1_epi32(0x00010064));
  x = _mm256_add_epi64(_mm256_mul_epu32(x, _mm256_set1_epi64x(10000)), _mm256_srli_epi64(x, 32));
  // Each lane's value, below 10^8, in the four low 32-bit places.
  const __m128i values = _mm256_castsi256_si128(
      _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
  _mm256_storeu_pd(v, _mm256_div_pd(_mm256_cvtepi32_pd(values), _mm256_loadu_pd(s.divisors)));
  return true;
}

const bool kWideSegmentScan = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}();

#endif

}  // namespace

jww::NumberLine jww::ScanAsciiLine(const char* p, const char* const end, double (&v)[4]) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p == end) return NumberLine::kNothing;  // a line of blanks holds nothing
  if (!StartsLikeNumber(*p)) return NumberLine::kOther;
  return ScanNumberLine(p, end, v);
}

jww::NumberLine jww::ScanNumberLine(const char* p, const char* const end, double (&v)[4]) {
  static_assert(kLineReadAhead >= 64, "a short segment line is read 64 bytes at a time");
#if TOLVAR_WIDE_SEGMENT_SCAN
  if (kWideSegmentScan) {
    if (ScanShortSegmentWide(p, end, v)) return NumberLine::kSegment;
    return ScanNumberLineFieldByField(p, end, v);
  }
#endif
  return ScanNumberLineBaseline(p, end, v);
}

jww::NumberLine jww::ScanNumberLineBaseline(const char* p, const char* const end, double (&v)[4]) {
#if defined(__SSE2__)
  if (ScanShortSegment(p, end, v)) return NumberLine::kSegment;
#endif
  return ScanNumberLineFieldByField(p, end, v);
}

bool jww::WideSegmentScanInUse() {
#if TOLVAR_WIDE_SEGMENT_SCAN
  return kWideSegmentScan;
#else
  return false;
#endif
}
