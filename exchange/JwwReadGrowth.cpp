#include "exchange/JwwReadGrowth.h"

namespace jww {

ReadGrowth::ReadGrowth(TJGdata& jg) : jg_(jg) {
  int k = 0;
  ForEachEntityArray(jg_, [&](auto&, std::int32_t count) { before_[k++] = count; });
}

void ReadGrowth::Finish() {
  int k = 0;
  ForEachEntityArray(jg_, [&](auto& array, std::int32_t count) {
    const std::int32_t before = before_[k++];
    // An array the rule itself grew already has its length; one that holds
    // exactly its count was appended to at its end.
    if (count > before && array.size() == static_cast<std::size_t>(count))
      array.resize(static_cast<std::size_t>(count) + 999 -
                   (static_cast<std::size_t>(count) - 1) % 1000);
  });
}

}  // namespace jww
