// Reading the exchange file: the file, the splitting into fields, and the
// classification of every line in its fixed order.
#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <type_traits>

#include "common/TextFile.h"
#include "common/TextLines.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwLinesScan.h"
#include "exchange/JwwParallelRead.h"
#include "exchange/JwwReaderPart.h"
#include "exchange/JwwReserve.h"
#include "platform/Services.h"

using Reader = TJGdata::Inside<jww::Reader>;

static_assert(kLineReadAhead >= kDecimalReadAhead);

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
  SplitInto(View(line.data(), line.size()), line.data());
}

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
template class jww::FieldsOf<char16_t>;

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  TextEncoding encoding;
  return OpenTempFile(fn, encoding);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, TextEncoding& detected) {
  detected = TextEncoding::Ansi;
  MojiCode = false;
  if (!SafeFileExists(fn)) return false;
  const int threads = ReadThreadsFor(fn);
  if (threads > 1)
    return ReadGuarded(
        [&] { return Inside<jww::ParallelRead>::ReadFile(*this, fn, detected, threads); },
        detected);
  return Reader{*this}.ReadLines(
      [&](LineSink& sink) { return ForEachFileLine(fn, detected, sink); }, detected);
}

// The threads that help to read the file: one for a small file or when the
// caller asked for one; else as many as asked, or those of the machine up
// to the count beyond which another brings little (measured).
int TJGdata::ReadThreadsFor(const std::u16string& fn) const {
  if (readThreads_ == 1) return 1;
  platform::Files& files = *platform::Current().files;
  const platform::FileHandle file = files.OpenRead(fn);
  if (file == platform::kNoFile) return 1;
  const long long size = files.SizeOf(file);
  files.Close(file);
  if (size >= 0 && size < parallelFrom_) return 1;
  if (readThreads_ > 1) return readThreads_;
  const int machine = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(machine, 1, kMostReadThreads);
}

bool TJGdata::OpenTempFile(const std::u16string& fn, std::u16string& reason) {
  TextEncoding detected;
  reason.clear();
  if (OpenTempFile(fn, detected)) return true;
  reason = WhyUnreadable(fn);
  return false;
}

bool TJGdata::OpenTempBytes(std::string_view bytes) {
  TextEncoding detected = TextEncoding::Ansi;
  MojiCode = false;
  return Reader{*this}.ReadLines(
      [&](LineSink& sink) {
        ForEachLineOfBytes(bytes, detected, sink);
        return true;
      },
      detected);
}

// The reader's end of the line pipeline: lines of ASCII straight from their
// bytes, every other line split where it lies; the entity arrays sized ahead
// as the file goes.
class Reader::Sink : public LineSink {
 public:
  explicit Sink(Reader& reader) : reader_(reader), reserve_(reader.jg) {}
  bool TakeAscii(std::span<char> line) override {
    reader_.ParseAsciiLine(ascii_, line);
    return true;
  }
  void Take(std::span<char16_t> line) override { reader_.ParseLine(fields_, line); }
  void Progress(long long taken, long long size) override { reserve_.Progress(taken, size); }

 private:
  Reader& reader_;
  jww::Reserve reserve_;
  FieldsOf<char> ascii_;
  Fields fields_;
};

bool Reader::ReadLines(const std::function<bool(LineSink&)>& source, const TextEncoding& detected) {
  return jg.ReadGuarded(
      [&] {
        Sink sink(*this);
        return source(sink);
      },
      detected);
}

bool TJGdata::ReadGuarded(const std::function<bool()>& read, const TextEncoding& detected) {
  try {
    const bool done = read();
    if (done && detected == TextEncoding::Utf8) MojiCode = true;
    return done;
  } catch (const std::bad_alloc&) {
    // Too large for the memory at hand: nothing half read stays.
    DataFree();
    RGB.Fill(0);
    DataInit();
    return false;
  }
}

void Reader::ParseLine(std::u16string_view line) {
  Fields fields;
  ParseLine(fields, line);
}

// With the fields of the caller, reused from line to line.
void Reader::ParseLine(Fields& fields, std::u16string_view line) {
  fields.Split(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// A line of the reader's own, split where it lies.
void Reader::ParseLine(Fields& fields, std::span<char16_t> line) {
  fields.SplitInPlace(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// A line of numbers read as it is scanned; any other line split where it lies.
void Reader::ParseAsciiLine(FieldsOf<char>& fields, std::span<char> line) {
  double v[4];
  switch (jww::ScanAsciiLine(line.data(), line.data() + line.size(), v)) {
    case jww::NumberLine::kSegment:
      ReadSegment(v[0], v[1], v[2], v[3]);
      return;
    case jww::NumberLine::kNothing:
      return;
    case jww::NumberLine::kOther:
      break;
  }
  fields.SplitInPlace(line);
  if (fields.n == 1 && fields[0].empty()) return;
  ApplyLine(fields);
}

// The rows are tried in order and the first that holds is applied; a row
// whose word matches but whose field count does not lets the later rows try.
template <class Char>
void Reader::ApplyLine(const FieldsOf<Char>& f) {
  // Every command word starts with a letter or "#", and only row 1 looks
  // inside the first field (for "file="): a first field that starts like a
  // number and holds no "=" can only be a line segment.
  const auto f0 = f[0];
  const Char first = f0[0];
  const bool numeric =
      (first >= '0' && first <= '9') || first == '-' || first == '.' || first == '+';
  if (numeric && (!f.FirstMayHoldEquals() || f0.find('=') == f0.npos)) {
    if (f.n == 4) ReadSegment(f.R(0), f.R(1), f.R(2), f.R(3));
    return;
  }
  if (ApplyHeaderLine(f) || ApplyAttributeLine(f) || ApplyMarkerLine(f)) return;
  ApplyEntityLine(f);
}

template void Reader::ApplyLine(const FieldsOf<char>&);
template void Reader::ApplyLine(const FieldsOf<char16_t>&);
