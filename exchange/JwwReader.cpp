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

// The reader's end of the line pipeline: lines of ASCII, and of UTF-8 whose
// first field is ASCII, straight from their bytes; every other line split where
// it lies; the entity arrays sized ahead as the file goes.
class Reader::Sink : public LineSink {
 public:
  explicit Sink(Reader& reader) : reader_(reader), reserve_(reader.jg) {}
  bool TakeAscii(std::span<char> line) override {
    reader_.ParseAsciiLine(ascii_, line);
    return true;
  }
  bool TakesUtf8AsBytes(std::string_view line) const override {
    return jww::Utf8LineSplitsAsBytes(line);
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
        jww::ReadGrowth growth(jg);
        Sink sink(*this);
        const bool done = source(sink);
        growth.Finish();  // what was read before a failing read is kept
        return done;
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
