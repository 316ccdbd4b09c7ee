// Synthesised keyboard events and the asynchronous state of the Esc key.
#pragma once

#include <cstdint>

namespace platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key event for a virtual-key code: no scan code, no extended flag.
  virtual void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) = 0;
  // True while Esc is held down at the moment of the call.
  virtual bool EscHeld() = 0;
};

}  // namespace platform
