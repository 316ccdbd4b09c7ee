// The exchange file read on several threads, into exactly the model the
// one-thread reader makes. The file is taken a window at a time and each
// window is cut at line ends into pieces; on a thread of its own each piece
// is split into lines and decoded, its segments' numbers read and every
// other line set aside as it stands: nothing of that needs the model. Then,
// on the calling thread and in file order, the segments are stored and the
// other lines read as the one-thread reader reads them, while the threads
// already work on the next window. Reading a segment is the bulk of the
// work; storing it, and the state every line depends on (the working
// attributes, curves, dimensions, blocks), stay in order.
#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "common/TextFile.h"
#include "common/TextLines.h"
#include "exchange/JwwFields.h"
#include "exchange/JwwLinesScan.h"
#include "exchange/JwwParallelRead.h"
#include "exchange/JwwReadGrowth.h"
#include "exchange/JwwReaderPart.h"
#include "exchange/JwwReserve.h"
#include "platform/Memory.h"

// What a thread made of one piece, in file order: a kind for each line
// that counts, the four numbers of each segment, and the fields of every
// other line as the reader splits them: a line of ASCII bytes is split over
// itself in the window (a line of a wide file, narrowed, over its copy in
// the piece), a decoded line into the piece's own text, each with the
// read-ahead after it. For each line a word with its field count and,
// above, whether field 0 may hold "="; where each field starts and how long
// it is; and each field read as a number.
struct jww::ParsedPiece {
  enum Kind : std::uint8_t { kSegment, kAsciiFields, kNarrowedFields, kWideFields };
  static constexpr std::uint32_t kFirstUnsplit = 1u << 16;
  std::vector<Kind> kinds;
  std::vector<double> numbers, fieldNumbers;
  std::vector<std::uint32_t> fields;
  std::string narrowed;
  std::u16string wide;
  bool failed = false;

  void Clear() {
    kinds.clear(), numbers.clear(), fieldNumbers.clear(), fields.clear();
    narrowed.clear(), wide.clear();
    failed = false;
  }
  // Room to read ahead after the last decoded field.
  void Close() { wide.append(kDecimalReadAhead, u'\0'); }
};

namespace {

using Piece = jww::ParsedPiece;

// The lines of a piece as the pipeline hands them, recorded; the offsets
// of the fields of an ASCII line count from the start of `window`.
class Recorder : public LineSink {
 public:
  Recorder(Piece& piece, std::span<const char> window) : piece_(piece), window_(window) {}

  bool TakeAscii(std::span<char> line) override {
    double v[4];
    switch (jww::ScanAsciiLine(line.data(), line.data() + line.size(), v)) {
      case jww::NumberLine::kSegment:
        piece_.kinds.push_back(Piece::kSegment);
        piece_.numbers.insert(piece_.numbers.end(), v, v + 4);
        return true;
      case jww::NumberLine::kNothing:
        return true;
      case jww::NumberLine::kOther:
        break;
    }
    // A line of a wide file comes narrowed into a buffer of the moment: it
    // is split over a copy of its own. The copies follow one another, with
    // the read-ahead after the last.
    if (line.data() < window_.data() ||
        line.data() + line.size() > window_.data() + window_.size()) {
      if (!piece_.narrowed.empty()) piece_.narrowed.resize(piece_.narrowed.size() - kLineReadAhead);
      const std::size_t at = piece_.narrowed.size();
      piece_.narrowed.append(line.data(), line.size());
      piece_.narrowed.append(kLineReadAhead, '\0');
      ascii_.SplitInPlace(std::span<char>(piece_.narrowed.data() + at, line.size()));
      Keep(ascii_, Piece::kNarrowedFields, piece_.narrowed.data());
      return true;
    }
    ascii_.SplitInPlace(line);
    Keep(ascii_, Piece::kAsciiFields, window_.data());
    return true;
  }
  bool TakesUtf8AsBytes(std::string_view line) const override {
    return jww::Utf8LineSplitsAsBytes(line);
  }
  void Take(std::span<char16_t> line) override {
    wide_.Split(std::u16string_view(line.data(), line.size()));
    if (Empty(wide_)) return;
    const std::size_t at = piece_.wide.size();
    for (int k = 0; k < wide_.n; ++k) piece_.wide.append(wide_[k]);
    // The fields again, now where they stay.
    const char16_t* base = piece_.wide.data() + at;
    for (int k = 0; k < wide_.n; ++k) {
      const std::size_t length = wide_[k].size();
      placed_[static_cast<std::size_t>(k)] = std::u16string_view(base, length);
      base += length;
    }
    Keep(wide_, Piece::kWideFields, piece_.wide.data(), placed_.data());
  }
  void Progress(long long, long long) override {}

 private:
  template <class Char>
  static bool Empty(const jww::FieldsOf<Char>& f) {
    return f.n == 1 && f[0].empty();  // nothing in the line
  }
  // Field k lies at `placed[k]` (by default where the split left it),
  // counted from `base`.
  template <class Char>
  void Keep(const jww::FieldsOf<Char>& f, Piece::Kind kind, const Char* base,
            const std::basic_string_view<Char>* placed = nullptr) {
    if (kind != Piece::kWideFields && Empty(f)) return;
    piece_.kinds.push_back(kind);
    piece_.fields.push_back(static_cast<std::uint32_t>(f.n) |
                            (f.FirstMayHoldEquals() ? Piece::kFirstUnsplit : 0));
    const std::size_t places = piece_.fields.size();
    piece_.fields.resize(places + 2 * static_cast<std::size_t>(f.n));
    for (int k = 0; k < f.n; ++k) {
      const std::basic_string_view<Char> field = placed ? placed[k] : f[k];
      const std::size_t at = static_cast<std::size_t>(field.data() - base);
      // Offsets count in 32 bits: a window of 4 GB is more than can be held.
      if (at + field.size() > UINT32_MAX) throw std::bad_alloc();
      piece_.fields[places + k] = static_cast<std::uint32_t>(at);
      piece_.fields[places + f.n + k] = static_cast<std::uint32_t>(field.size());
      piece_.fieldNumbers.push_back(f.R(k));
    }
  }
  Piece& piece_;
  std::span<const char> window_;
  jww::FieldsOf<char> ascii_;
  jww::Fields wide_;
  std::array<std::u16string_view, jww::Fields::kMaxFields> placed_;
};

// Threads that run the jobs 0 to count - 1 of one batch at a time.
class Workers {
 public:
  explicit Workers(int threads) {
    for (int k = 0; k < threads; ++k) threads_.emplace_back([this] { Run(); });
  }
  ~Workers() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Start(int count, std::function<void(int)> job) {
    {
      const std::lock_guard<std::mutex> lock(m_);
      job_ = std::move(job);
      count_ = count, next_ = 0, pending_ = count;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || next_ < count_; });
      if (stop_) return;
      const int k = next_++;
      lock.unlock();
      job_(k);
      lock.lock();
      if (--pending_ == 0) done_.notify_all();
    }
  }
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::function<void(int)> job_;
  int count_ = 0, next_ = 0, pending_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// A thread that makes the pages of the model's arrays ready, in the order
// the arrays were given room, while the calling thread fills them.
class PageReadier {
 public:
  PageReadier() : thread_([this] { Run(); }) {}
  ~PageReadier() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PageReadier(const PageReadier&) = delete;
  PageReadier& operator=(const PageReadier&) = delete;

  void Add(void* room, std::size_t bytes) {
    {
      const std::lock_guard<std::mutex> lock(m_);
      rooms_.emplace_back(room, bytes);
    }
    wake_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !rooms_.empty(); });
      if (stop_) return;
      const auto [room, bytes] = rooms_.front();
      rooms_.pop_front();
      lock.unlock();
      // An array given room again meanwhile has left this room to the
      // allocator: making its pages ready still changes nothing in them.
      platform::PopulateForFill(room, bytes);
      lock.lock();
    }
  }
  std::mutex m_;
  std::condition_variable wake_;
  std::deque<std::pair<void*, std::size_t>> rooms_;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

// A window of the file: its bytes (with the reader's read-ahead after
// them), the complete lines [begin, cut) to read, the pieces they were cut
// into and what the threads made of each.
struct Window {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0, size = 0, begin = 0, cut = 0;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::vector<Piece> pieces;
  long long taken = 0;  // bytes of the file read up to the end of this window
  bool last = false;

  void Hold(std::size_t wanted) {
    if (wanted <= capacity) return;
    std::unique_ptr<char[]> grown(new char[wanted + kLineReadAhead]);
    if (size) std::memcpy(grown.get(), bytes.get(), size);
    bytes = std::move(grown);
    capacity = wanted;
  }
};

// Cuts the lines [begin, cut) of a window at line ends into at most `count`
// pieces of about equal size.
void CutIntoPieces(Window& w, int count, TextEncoding encoding) {
  w.ranges.clear();
  std::size_t from = w.begin;
  for (int k = 1; k <= count && from < w.cut; ++k) {
    std::size_t to = w.cut;
    if (k < count) {
      const std::size_t target = w.begin + (w.cut - w.begin) * static_cast<std::size_t>(k) / count;
      to = LastLineEndOf(std::string_view(w.bytes.get(), target), from, encoding);
      if (to == std::string_view::npos || to <= from) continue;
    }
    w.ranges.emplace_back(from, to);
    from = to;
  }
  if (w.pieces.size() < w.ranges.size()) w.pieces.resize(w.ranges.size());
}

}  // namespace

void TJGdata::SetReadThreads(std::int32_t threads) {
  readThreads_ = threads < 0 ? 0 : threads;
}

using ParallelRead = TJGdata::Inside<jww::ParallelRead>;
using Reader = TJGdata::Inside<jww::Reader>;

void ParallelRead::ApplyParsed(TJGdata& g, const Piece& piece, const char* window,
                               jww::FieldsOf<char>& ascii, jww::Fields& wide) {
  const double* v = piece.numbers.data();
  const double* r = piece.fieldNumbers.data();
  const std::uint32_t* f = piece.fields.data();
  auto adopt = [&f, &r](auto& fields, const auto* base) {
    const int n = static_cast<int>(f[0] & (Piece::kFirstUnsplit - 1));
    fields.Adopt(base, f + 1, f + 1 + n, r, n, (f[0] & Piece::kFirstUnsplit) != 0);
    f += 1 + 2 * n;
    r += n;
  };
  for (const Piece::Kind kind : piece.kinds) {
    switch (kind) {
      case Piece::kSegment:
        Reader{g}.ReadSegment(v[0], v[1], v[2], v[3]);
        v += 4;
        break;
      case Piece::kAsciiFields:
        adopt(ascii, window);
        Reader{g}.ApplyLine(ascii);
        break;
      case Piece::kNarrowedFields:
        adopt(ascii, piece.narrowed.data());
        Reader{g}.ApplyLine(ascii);
        break;
      case Piece::kWideFields:
        adopt(wide, piece.wide.data());
        Reader{g}.ApplyLine(wide);
        break;
    }
  }
}

bool ParallelRead::ReadFile(TJGdata& g, const std::u16string& fn, TextEncoding& detected,
                            int threads) {
  return WithFileOpen(fn, [&](const PieceReader& read, long long size) {
    return Read(g, read, size, detected, threads);
  });
}

bool ParallelRead::Read(TJGdata& g, const std::function<long long(char*, std::size_t)>& read,
                        long long size, TextEncoding& detected, int threads) {
  // The windows outlive the threads that work on them.
  Window windows[2];
  Workers workers(threads);
  Workers ahead(1);  // reads and cuts the next window
  PageReadier readier;
  jww::Reserve reserve(g, [&readier](void* room, std::size_t bytes) { readier.Add(room, bytes); });
  jww::FieldsOf<char> asciiFields;
  jww::Fields wideFields;
  jww::ReadGrowth growth(g);
  // What was read before a failing read is kept.
  auto finish = [&growth](bool done) {
    growth.Finish();
    return done;
  };
  bool markSeen = false, end = false;
  long long taken = 0;
  const std::size_t step = g.readWindow_ > 0 ? g.readWindow_ : 1;

  // Fills `w` with the bytes `carry` left by the window before and as much
  // of the file as a window takes, up to its last complete line (more when
  // no line ends in it). False when the file cannot be read.
  auto fill = [&](Window& w, const char* carry, std::size_t carried) {
    w.size = w.begin = 0;
    // A wide file's window holds as many characters as another's.
    const bool wide =
        markSeen && (detected == TextEncoding::Utf16LE || detected == TextEncoding::Utf16BE);
    w.Hold(carried + (wide ? 2 * step : step));
    if (carried) std::memmove(w.bytes.get(), carry, carried);
    w.size = carried;
    for (;;) {
      while (!end && w.size < w.capacity) {
        const long long got = read(w.bytes.get() + w.size, w.capacity - w.size);
        if (got < 0) return false;
        taken += got;
        w.size += static_cast<std::size_t>(got);
        end = got == 0;
      }
      std::memset(w.bytes.get() + w.size, 0, kLineReadAhead);
      const std::string_view view(w.bytes.get(), w.size);
      if (!markSeen) {
        if (w.size < 3 && !end) {
          w.Hold(2 * w.capacity);
          continue;
        }
        // The mark is skipped in the first window alone.
        detected = EncodingOfBytes(view);
        w.begin = std::min(MarkLengthOf(detected), w.size);
        markSeen = true;
      }
      w.cut = end ? w.size : LastLineEndOf(view, w.begin, detected);
      if (w.cut != std::string_view::npos && w.cut > w.begin) break;
      if (end) {
        w.cut = w.begin;  // nothing but the mark
        break;
      }
      // A line longer than the window: room for more of it.
      w.Hold(2 * w.capacity);
    }
    w.taken = taken;
    w.last = end && w.cut == w.size;
    return true;
  };
  auto parse = [&](Window& w) {
    CutIntoPieces(w, threads, detected);
    const TextEncoding encoding = detected;
    workers.Start(static_cast<int>(w.ranges.size()), [&w, encoding](int k) {
      Piece& piece = w.pieces[static_cast<std::size_t>(k)];
      piece.Clear();
      try {
        Recorder recorder(piece, std::span<const char>(w.bytes.get(), w.size));
        const auto [from, to] = w.ranges[static_cast<std::size_t>(k)];
        VisitLinesOfBlock(std::span<char>(w.bytes.get() + from, to - from), encoding, recorder);
        piece.Close();
      } catch (...) {
        piece.failed = true;
      }
    });
  };
  auto failed = [](const Window& w) {
    for (std::size_t k = 0; k < w.ranges.size(); ++k)
      if (w.pieces[k].failed) return true;
    return false;
  };

  if (!fill(windows[0], nullptr, 0)) return finish(false);
  parse(windows[0]);
  workers.Wait();
  for (int current = 0;; current = 1 - current) {
    Window& w = windows[current];
    Window& next = windows[1 - current];
    if (failed(w)) throw std::bad_alloc();
    const bool more = !w.last;
    // The next window is read and parsed, on a thread of its own, while
    // this one is applied; what was read before a failing read is kept, as
    // the one-thread reader keeps it.
    bool readable = true;
    std::exception_ptr lost;
    if (more) {
      ahead.Start(1, [&](int) {
        try {
          readable = fill(next, w.bytes.get() + w.cut, w.size - w.cut);
          if (readable) parse(next);
        } catch (...) {
          readable = false;
          lost = std::current_exception();
        }
      });
    }
    auto finishReading = [&] {
      if (!more) return;
      ahead.Wait();
      if (readable) workers.Wait();
    };
    try {
      for (std::size_t k = 0; k < w.ranges.size(); ++k)
        ApplyParsed(g, w.pieces[k], w.bytes.get(), asciiFields, wideFields);
      reserve.Progress(w.taken, size);
    } catch (...) {
      finishReading();
      throw;
    }
    finishReading();
    if (lost) std::rethrow_exception(lost);
    if (!readable) return finish(false);
    if (!more) return finish(true);
  }
}
