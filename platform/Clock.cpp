/*
 * Both waits poll the clock against a deadline fixed on entry.
 */
#include "platform/Clock.h"

namespace platform {

void Clock::Wait(double seconds) {
  const double end = NowSeconds() + seconds;
  while (NowSeconds() <= end) Relax();
}

bool Clock::WaitUnless(double seconds, const std::function<bool()>& stop) {
  const double end = NowSeconds() + seconds;
  for (;;) {
    // Asked before the time check, so even a zero wait can be cut short.
    if (stop()) return false;
    if (NowSeconds() > end) return true;
    Relax();
  }
}

}  // namespace platform
