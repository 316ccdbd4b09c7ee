// Short names for the entries of an expected event log, so that a table of
// key events reads as the keys do: {W(0.2), D(Alt), D('S'), U('S'), U(Alt)}.
#pragma once

#include <cstdint>

#include "platform/sim/SimEvents.h"

namespace key_events {

// A key-down, for any window.
inline platform::sim::SimEvent D(std::uint8_t key) {
  return platform::sim::SimEvent::Down(key);
}
// A key-up.
inline platform::sim::SimEvent U(std::uint8_t key) {
  return platform::sim::SimEvent::Up(key);
}
// A wait of the virtual clock.
inline platform::sim::SimEvent W(double seconds) {
  return platform::sim::SimEvent::WaitOf(seconds);
}

}  // namespace key_events
