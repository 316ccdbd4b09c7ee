#include "exchange/JwwReserve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "exchange/JwwReadGrowth.h"
#include "platform/Memory.h"

namespace jww {
namespace {

// How much of the file is read, after its first block, before the arrays
// are first sized: enough entities that the mix of kinds is known to a few
// percent, and little enough that moving them costs little.
constexpr long long kFirstSizing = 4 << 20;
constexpr double kFirstShare = 0.125;

// An array worth filling in large pages.
constexpr std::size_t kLargeArray = std::size_t{4} << 20;

// Room for `wanted` elements, moved into storage that nothing has touched
// yet, so that it is asked for large pages before it is filled.
template <class T>
void MoveInto(std::vector<T>& array, std::size_t wanted, const Reserve::MakeReady& makeReady) {
  std::vector<T> grown;
  grown.reserve(wanted);
  if (wanted * sizeof(T) >= kLargeArray)
    platform::AdviseLargeFill(grown.data(), wanted * sizeof(T));
  if (makeReady) makeReady(grown.data(), wanted * sizeof(T));
  grown.insert(grown.end(), std::make_move_iterator(array.begin()),
               std::make_move_iterator(array.end()));
  array.swap(grown);
}

}  // namespace

std::array<std::int32_t, Reserve::kArrays> Reserve::Counts() const {
  std::array<std::int32_t, kArrays> counts{};
  int k = 0;
  ForEachEntityArray(jg_, [&](auto&, std::int32_t count) { counts[k++] = count; });
  return counts;
}

void Reserve::Progress(long long taken, long long size) {
  if (size <= 0 || taken >= size) return;
  const double firstSizing =
      std::min(static_cast<double>(kFirstSizing), kFirstShare * static_cast<double>(size));
  if (!based_) {
    if (jg_.EntN == 0) return;
    based_ = true;
    baseTaken_ = taken;
    base_ = Counts();
    // Until the first sizing the arrays grow at the rate of the first block,
    // in room given once rather than by doubling.
    ForEachEntityArray(jg_, [&](auto& array, std::int32_t count) {
      const double wanted = std::ceil(count * (1.5 * firstSizing / static_cast<double>(taken) + 1));
      if (count > 0 && wanted > static_cast<double>(array.capacity()) && wanted < 2e9) {
        array.reserve(static_cast<std::size_t>(wanted));
        if (makeReady_) makeReady_(array.data(), array.capacity() * sizeof(*array.data()));
      }
    });
    return;
  }
  const double read = static_cast<double>(taken - baseTaken_);
  if (!sized_) {
    if (read < firstSizing) return;
    sized_ = true;
    SizeAll(static_cast<double>(size - taken) / read, true);
    return;
  }
  SizeAll(static_cast<double>(size - taken) / read, false);
}

void Reserve::SizeAll(double restPerByte, bool firstTime) {
  // Arrays grow in blocks of 1000.
  auto blocks = [](double count) { return std::ceil(count / 1000) * 1000; };
  int k = 0;
  ForEachEntityArray(jg_, [&](auto& array, std::int32_t count) {
    const double added = count - base_[k++];
    if (count <= 0) return;
    // What the rest should bring at the rate so far; after the first sizing
    // an array is sized again only when that no longer fits.
    const double rest = added * restPerByte;
    const double capacity = static_cast<double>(array.capacity());
    if (!firstTime && blocks(count + rest) <= capacity) return;
    // A margin of two and a half standard deviations of the estimate.
    const double margin = added > 0 ? 1.002 + 2.5 / std::sqrt(added) : 1;
    const double wanted = blocks(count + rest * margin);
    if (wanted <= capacity || wanted > 2e9) return;
    MoveInto(array, static_cast<std::size_t>(wanted), makeReady_);
  });
}

}  // namespace jww
