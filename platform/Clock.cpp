#include "platform/Clock.h"

namespace platform {

void Clock::Wait(double seconds) {
  const double end = NowSeconds() + seconds;
  for (double now = NowSeconds(); now <= end; now = NowSeconds()) Relax(end - now);
}

bool Clock::WaitUnless(double seconds, const std::function<bool()>& stop) {
  const double end = NowSeconds() + seconds;
  for (;;) {
    if (stop()) return false;
    const double now = NowSeconds();
    if (now > end) return true;
    Relax(end - now);
  }
}

}  // namespace platform
