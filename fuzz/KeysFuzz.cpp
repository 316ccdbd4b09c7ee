// Fuzz target: any text as a key string, played on the recording keyboard.
// Whatever the string, no key stays down (modifiers included), every
// key-down has its key-up, and the virtual time is bounded by the groups.
// The user's Esc ends a playback after some thousands of waits, as a repeat
// count of two thousand million would otherwise run for ever.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string keys;
  for (std::size_t k = 0; k + 1 < size; k += 2)
    keys += static_cast<char16_t>(data[k] | (data[k + 1] << 8));
  platform::sim::SimPlatform sim;
  constexpr int kEscAfterPolls = 2000;
  sim.keyboard.EscRule([](int poll) { return poll > kEscAfterPolls; });
  {
    ScopedKeyWait wait(0.01);
    PlayKeyString(keys);
  }
  std::array<int, 256> down{};
  double seconds = 0;
  int waits = 0;
  for (const platform::sim::SimEvent& e : sim.log) {
    if (e.kind == platform::sim::SimEvent::Kind::Wait) {
      seconds += e.seconds;
      ++waits;
    } else if (e.kind == platform::sim::SimEvent::Kind::KeyDown) {
      ++down[e.key];
    } else if (e.kind == platform::sim::SimEvent::Kind::KeyUp) {
      down[e.key] = 0;
    }
  }
  for (int k = 0; k < 256; ++k) Check(down[k] == 0);
  // A pause is at most 2147483647 tenths of a second; each wait at most that.
  Check(waits <= kEscAfterPolls + 1);
  Check(seconds <= (waits + 1) * 214748364.8);
  return 0;
}
