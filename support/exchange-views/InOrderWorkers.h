// Work cut into numbered pieces, made on worker threads and taken on the
// calling thread one after the other in the pieces' order, so that what is
// taken is the same whatever the number of threads and however they run.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace support {

// The threads a job may use: `asked` when above 0, else what the machine
// offers, at most `most`.
inline int WorkerThreads(int asked, int most) {
  if (asked > 0) return asked;
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, most);
}

// Calls make(i) for every piece i from 0 to pieces - 1 on `threads` workers
// (none for 1: all on the calling thread) and take(result) on the calling
// thread for each in order. At most `ahead` results wait to be taken, which
// bounds the memory they hold. An exception of make reaches the caller
// after every worker has stopped.
template <class Result, class Make, class Take>
void MakeInOrder(std::size_t pieces, int threads, std::size_t ahead, Make make, Take take) {
  if (threads <= 1 || pieces <= 1) {
    for (std::size_t i = 0; i < pieces; ++i) {
      Result r = make(i);
      take(r);
    }
    return;
  }
  ahead = std::max<std::size_t>(ahead, 1);
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::vector<Slot> slots(ahead);
  std::mutex m;
  std::condition_variable made, taken;
  std::size_t next = 0, done = 0;  // the next piece to claim; the pieces taken
  bool stop = false;
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(m);
        taken.wait(lock, [&] { return stop || next >= pieces || next < done + ahead; });
        if (stop || next >= pieces) return;
        i = next++;
      }
      Slot slot;
      try {
        slot.result.emplace(make(i));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      std::lock_guard lock(m);
      slots[i % ahead] = std::move(slot);
      made.notify_all();
    }
  };
  std::vector<std::thread> workers;
  const auto count = static_cast<std::size_t>(threads);
  for (std::size_t t = 0; t < std::min(count, pieces); ++t) workers.emplace_back(work);
  auto finish = [&] {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    taken.notify_all();
    for (std::thread& w : workers) w.join();
  };
  try {
    for (std::size_t i = 0; i < pieces; ++i) {
      Slot slot;
      {
        std::unique_lock lock(m);
        Slot& waiting = slots[i % ahead];
        made.wait(lock, [&] { return waiting.result || waiting.failure; });
        slot = std::move(waiting);
        waiting = Slot{};
        ++done;
      }
      taken.notify_all();
      if (slot.failure) std::rethrow_exception(slot.failure);
      take(*slot.result);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace support
