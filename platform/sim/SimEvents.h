// What the simulated platform saw, in order: key events and waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sim {

struct SimEvent {
  enum class Kind { KeyDown, KeyUp, Wait };
  Kind kind;
  std::uint8_t key = 0;  // for key events
  double seconds = 0;    // for waits

  static SimEvent Down(std::uint8_t key) { return {Kind::KeyDown, key, 0}; }
  static SimEvent Up(std::uint8_t key) { return {Kind::KeyUp, key, 0}; }
  static SimEvent WaitOf(double seconds) { return {Kind::Wait, 0, seconds}; }
  bool operator==(const SimEvent&) const = default;
};

using SimEventLog = std::vector<SimEvent>;

// "down 12", "up 53", "wait 0.2": the form the dry run prints.
std::string Describe(const SimEvent& event);

// Empty when both lists agree; otherwise names the first index where they
// part and what each side holds there.
std::string FirstDifference(const SimEventLog& expected, const SimEventLog& actual);

}  // namespace platform::sim
