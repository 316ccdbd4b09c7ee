// Pieces made on worker threads and taken in order: the same sequence for
// any number of threads, never more than `ahead` results waiting, and a
// failure of one piece reaching the caller once every worker has stopped.
#include "support/exchange-views/InOrderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(InOrderWorkers, PiecesAreTakenInOrderWithFewWaiting) {
  for (int threads : {1, 2, 3, 8}) {
    for (std::size_t ahead : {1u, 2u, 5u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(ahead) + " ahead");
      std::atomic<std::size_t> made = 0;
      std::vector<std::size_t> taken;
      std::size_t mostWaiting = 0;
      support::MakeInOrder<std::size_t>(
          100, threads, ahead,
          [&](std::size_t i) {
            ++made;
            return i * i;
          },
          [&](std::size_t& r) {
            // Made but not yet taken, this one included.
            mostWaiting = std::max(mostWaiting, made.load() - taken.size());
            taken.push_back(r);
          });
      ASSERT_EQ(taken.size(), 100u);
      for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i * i) << i;
      EXPECT_LE(mostWaiting, threads == 1 ? 1 : ahead + 1);
    }
  }
}

TEST(InOrderWorkers, AFailureReachesTheCallerAfterTheWorkersStop) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> taken;
    EXPECT_THROW(support::MakeInOrder<std::size_t>(
                     50, threads, 4,
                     [](std::size_t i) {
                       if (i == 20) throw std::runtime_error("piece 20");
                       return i;
                     },
                     [&](std::size_t& r) { taken.push_back(r); }),
                 std::runtime_error);
    ASSERT_EQ(taken.size(), 20u);  // every piece before the failing one, none after
    EXPECT_EQ(taken.back(), 19u);
  }
}

TEST(InOrderWorkers, NothingToDoTakesNothing) {
  int calls = 0;
  support::MakeInOrder<int>(
      0, 4, 2, [&](std::size_t) { return ++calls; }, [&](int&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(support::WorkerThreads(3, 8), 3);
  EXPECT_GE(support::WorkerThreads(0, 8), 1);
  EXPECT_LE(support::WorkerThreads(0, 8), 8);
}

}  // namespace
