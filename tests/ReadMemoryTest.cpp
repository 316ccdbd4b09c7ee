// The reader's memory: the peak heap of reading 10^6 generated entities from
// a file, per entity, held to the read benchmark's goal at the size the
// benchmark measures it (a smaller file costs more an entity: the arrays'
// first room and their one move weigh more; 10^5 entities take about 104
// bytes each). The executable counts every allocation through
// bench/MemoryCounter, so it is a test of its own. A ratio of bytes, not a
// time; the sanitizers' build counts the same bytes as an optimised one,
// within half a percent.
#include <gtest/gtest.h>

#include <memory>

#include "bench/MemoryCounter.h"
#include "common/FileSave.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "tests/TestSupport.h"

namespace {

constexpr std::int64_t kEntities = 1000000;
// bench_read's goal for the peak heap of a read, per entity.
constexpr double kGoalBytesPerEntity = 90;

class ReadMemory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const GeneratedExchange file = GenerateExchange(kEntities);
    entities_ = file.entities;
    path_ = folder_->File(u"JWC_TEMP.TXT");
    ASSERT_TRUE(ReplaceFileAtomically(path_, EncodeLines(file.lines, TextEncoding::Utf8)));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The peak heap of one read into a fresh model over what was held before,
  // per entity read.
  static double PeakBytesPerEntity(int threads) {
    memory::ResetPeak();
    const std::size_t before = memory::Current();
    auto jg = std::make_unique<TJGdata>();
    if (threads >= 0) jg->SetReadThreads(threads);
    EXPECT_TRUE(jg->OpenTempFile(path_));
    EXPECT_EQ(jg->EntN, entities_);
    return static_cast<double>(memory::Peak() - before) / static_cast<double>(entities_);
  }

  static TempFolder* folder_;
  static std::u16string path_;
  static std::int64_t entities_;
};

TempFolder* ReadMemory::folder_ = nullptr;
std::u16string ReadMemory::path_;
std::int64_t ReadMemory::entities_ = 0;

TEST_F(ReadMemory, TheOneThreadReaderKeepsToTheGoal) {
  const double perEntity = PeakBytesPerEntity(1);
  RecordProperty("peak_bytes_per_entity", std::to_string(perEntity));
  std::printf("one thread: peak %.1f B/entity (goal <= %.0f)\n", perEntity, kGoalBytesPerEntity);
  EXPECT_LE(perEntity, kGoalBytesPerEntity);
  EXPECT_GT(perEntity, 0);  // the counter sees the reader's allocations
}

// The parallel reader holds two windows and what its threads made of them
// until they are placed, on as many threads as the machine gives it.
TEST_F(ReadMemory, TheDefaultReaderKeepsToTheGoal) {
  const double perEntity = PeakBytesPerEntity(-1);
  RecordProperty("peak_bytes_per_entity", std::to_string(perEntity));
  std::printf("default: peak %.1f B/entity (goal <= %.0f)\n", perEntity, kGoalBytesPerEntity);
  EXPECT_LE(perEntity, kGoalBytesPerEntity);
}

}  // namespace
