// Synthesised keyboard events, what the window they go to has taken of them,
// and the asynchronous state of the Esc key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Desktop.h"

namespace platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key event for a virtual-key code: no scan code, no extended flag.
  virtual void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) = 0;
  // True while Esc is held down at the moment of the call.
  virtual bool EscHeld() = 0;

  // The keys sent from now on go to `window`'s thread, which is watched so
  // that KeyTaken can tell what it has taken from its queue; 0 ends the
  // watch. False when the thread cannot be watched (KeyTaken then knows
  // nothing and says yes).
  virtual bool WatchKeysOf(WindowHandle window) { return window == 0; }
  // Whether the watched thread has taken the events sent so far for
  // `virtualKey` from its queue: the last key-down (`down`), or the key-up
  // after it. A key-down is known exactly; a key-up may read as taken
  // before it is (a key-up of a key that was not down changes nothing, and
  // the system may clear a key's down state on its own), but the key-down
  // after it is taken only after it, since a thread takes its keys in order.
  virtual bool KeyTaken(std::uint8_t /*virtualKey*/, bool /*down*/) { return true; }
  // Whether the watched thread's key state has the key down now (true when
  // nothing is watched). Under Wine it can let go of a key held by the
  // playback on its own: a window that gets the X focus takes the key state
  // from what the X server sees pressed, which no synthesised key is.
  virtual bool KeyHeld(std::uint8_t /*virtualKey*/) { return true; }
  // What the watched thread's key state shows of the key, for the trace of
  // a key that was not taken.
  virtual std::string KeyStateInWords(std::uint8_t /*virtualKey*/) { return {}; }
};

}  // namespace platform
