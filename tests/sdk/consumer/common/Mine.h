// A header of the consumer's own, in a folder named as one of Tolvar's.
#pragma once

namespace mine {
inline const char* Greeting() {
  return "the consumer's own common/ too";
}
}  // namespace mine
