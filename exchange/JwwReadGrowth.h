// The entity arrays while a file is read: each record is appended once,
// written where it stays, and only when the read ends do the arrays that grew
// take the length of the model's growth rule (the smallest multiple of 1000
// not below the count, the new elements zero-filled). An array filled by the
// rule's blocks instead would have each record's memory written twice: zeros
// first, then the record.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace jww {

// `f(array, count)` for the drawing order and each of the 15 kinds.
template <class F>
void ForEachEntityArray(TJGdata& g, F f) {
  f(g.EntNo, g.EntN);
  f(g.EntLine, g.EntLineN), f(g.EntCirc, g.EntCircN), f(g.EntArc, g.EntArcN);
  f(g.EntText, g.EntTextN), f(g.EntPnt, g.EntPntN), f(g.EntMark, g.EntMarkN);
  f(g.EntDim, g.EntDimN), f(g.EntBlk, g.EntBlkN), f(g.EntSld2, g.EntSld2N);
  f(g.EntSld3, g.EntSld3N), f(g.EntSld4, g.EntSld4N), f(g.EntSldC, g.EntSldCN);
  f(g.EntSldE, g.EntSldEN), f(g.EntSldO, g.EntSldON), f(g.EntSldG, g.EntSldGN);
}

// One element appended while reading: at the end of an array that holds
// exactly its count, else by the growth rule itself.
template <class T>
T& AppendOnce(std::vector<T>& array, std::int32_t& count) {
  if (array.size() == static_cast<std::size_t>(count) &&
      count < std::numeric_limits<std::int32_t>::max()) {
    ++count;
    return array.emplace_back();
  }
  return GrowAppend(array, count);
}

// The counts as a read begins; Finish gives every array that grew by
// AppendOnce its length by the growth rule.
class ReadGrowth {
 public:
  explicit ReadGrowth(TJGdata& jg);
  void Finish();

 private:
  static constexpr int kArrays = 16;
  TJGdata& jg_;
  std::array<std::int32_t, kArrays> before_{};
};

}  // namespace jww
