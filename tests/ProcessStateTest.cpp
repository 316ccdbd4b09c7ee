#include "common/ProcessState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Services.h"
#include "platform/sim/SimPlatform.h"

namespace {

TEST(ProcessState, EscPressedReadsTheKeyState) {
  platform::sim::SimPlatform sim;
  EXPECT_FALSE(EscPressed());
  sim.keyboard.HoldEsc(true);
  EXPECT_TRUE(EscPressed());
}

// A clock that advances a fixed step at each reading, to see the poll loop.
class SteppingClock : public platform::Clock {
 public:
  explicit SteppingClock(double step) : step_(step) {}
  double NowSeconds() override { return now_ += step_; }
  int readings() const { return static_cast<int>(std::lround(now_ / step_)); }

 private:
  double step_, now_ = 0;
};

TEST(ProcessState, WaitSecPollsUntilTheClockIsPastTheEnd) {
  struct Case {
    double seconds;
    int readings;  // the start, then each poll until one is later than the end
  } cases[] = {{0, 2}, {0.5, 4}, {-1, 2}, {0.35, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    SteppingClock clock(0.25);
    platform::ScopedServices scope({&clock, nullptr, nullptr, nullptr, nullptr});
    WaitSec(c.seconds);
    EXPECT_EQ(clock.readings(), c.readings);
  }
}

TEST(ProcessState, WaitSecWaitsOnThePlatformClock) {
  platform::sim::SimPlatform sim;
  WaitSec(0.25);
  WaitSec(0);
  EXPECT_EQ(
      platform::sim::Differences(
          {platform::sim::SimEvent::WaitOf(0.25), platform::sim::SimEvent::WaitOf(0)}, sim.log),
      "");
}

}  // namespace
