#include "platform/sim/SimPlatform.h"

namespace platform::sim {

void SimClock::Wait(double seconds) {
  log_.push_back(SimEvent::WaitOf(seconds));
  if (seconds > 0) now_ += seconds;
}

void SimKeyboard::SendKeyEvent(std::uint8_t virtualKey, bool keyUp) {
  const WindowHandle front = desktop_.Foreground();
  log_.push_back(keyUp ? SimEvent::Up(virtualKey, front) : SimEvent::Down(virtualKey, front));
  if (onEvent_) onEvent_(log_.back());
}

bool SimKeyboard::EscHeld() {
  ++escPolls_;
  return escRule_ ? escRule_(escPolls_) : escHeld_;
}

SimPlatform::SimPlatform()
    : clock(log),
      desktop(log),
      keyboard(log, desktop),
      scope_(Services{&clock, &keyboard, nullptr, nullptr, &desktop, &gui}) {}

}  // namespace platform::sim
