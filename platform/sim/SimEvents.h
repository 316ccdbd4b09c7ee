// What the simulated platform saw, in order: key events, waits and the
// activation calls on windows (show, restore, bring to the front).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace platform::sim {

// Key events carry the window in front when they were sent (0 for none);
// Show, Restore and Foreground are the activation calls on a window.
struct SimEvent {
  enum class Kind { KeyDown, KeyUp, Wait, Show, Restore, Foreground };
  Kind kind;
  std::uint8_t key = 0;     // for key events
  double seconds = 0;       // for waits
  WindowHandle window = 0;  // for key events and activation calls
  // In an expected log: an entry the platform may or may not send, which is
  // no difference when it is absent.
  bool optional = false;

  static SimEvent Down(std::uint8_t key, WindowHandle w = 0) { return {Kind::KeyDown, key, 0, w}; }
  static SimEvent Up(std::uint8_t key, WindowHandle w = 0) { return {Kind::KeyUp, key, 0, w}; }
  static SimEvent WaitOf(double seconds) { return {Kind::Wait, 0, seconds, 0}; }
  static SimEvent Activation(Kind kind, WindowHandle w) { return {kind, 0, 0, w}; }
  // The same entry, marked as one the platform decides to send or not.
  SimEvent Optional() const {
    SimEvent e = *this;
    e.optional = true;
    return e;
  }
  bool operator==(const SimEvent&) const = default;
};

using SimEventLog = std::vector<SimEvent>;

// "down 12", "up 53", "wait 0.2": the form the dry run prints; a window, when
// there is one, follows as " @N".
std::string Describe(const SimEvent& event);
// "down Alt", "up S", "wait 0.2": the form for people, in test messages.
std::string Readable(const SimEvent& event);

// An expected key event's window that matches any window: where the
// platform decides (the key-ups after a dialog closed go wherever the focus
// lands).
inline constexpr WindowHandle kAnyWindow = ~WindowHandle{0};

// Empty when both lists agree. Otherwise every entry of both, aligned, with
// key names (Alt, Tab, S): "  " where they agree, "- ... missing" for an
// expected entry that did not come, "+ ... spurious" for one that came
// unexpected. An optional expected entry that did not come is no difference.
std::string Differences(const SimEventLog& expected, const SimEventLog& actual);

// The keys still held down at the end of a log, by name; empty when none.
std::string KeysHeld(const SimEventLog& log);

}  // namespace platform::sim
