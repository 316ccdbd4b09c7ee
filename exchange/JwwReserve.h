// Sizing the entity arrays ahead while a large exchange file is read: once
// a good part of the file has been read, each array is given room for what
// the rest of the file should bring at the rate the entities came so far
// (the header, in the first block, left out), so that it is neither copied
// again nor left with much room to spare; large arrays are filled in large
// pages where the system offers them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "exchange/JwwGaibu.h"

namespace jww {

class Reserve {
 public:
  // The room given to an array goes to `makeReady`, when there is one, to
  // have its pages made ready while the array is filled.
  using MakeReady = std::function<void(void* room, std::size_t bytes)>;
  explicit Reserve(TJGdata& jg, MakeReady makeReady = {})
      : jg_(jg), makeReady_(std::move(makeReady)) {}
  // After each block of lines: `taken` bytes read of `size` (-1 when not
  // known).
  void Progress(long long taken, long long size);

 private:
  static constexpr int kArrays = 16;  // the drawing order and the 15 kinds
  std::array<std::int32_t, kArrays> Counts() const;
  // Room for the rest of the file in every array that needs it; `firstTime`
  // sizes every array, afterwards only those about to run out of room.
  void SizeAll(double restPerByte, bool firstTime);
  TJGdata& jg_;
  MakeReady makeReady_;
  bool based_ = false, sized_ = false;
  long long baseTaken_ = 0;
  std::array<std::int32_t, kArrays> base_{};
};

}  // namespace jww
