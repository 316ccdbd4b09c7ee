#include "platform/Clock.h"

namespace platform {

void Clock::Wait(double seconds) {
  const double end = NowSeconds() + seconds;
  while (NowSeconds() <= end) Relax();
}

}  // namespace platform
