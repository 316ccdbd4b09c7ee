// The clock that the busy waits of key playback poll.
#pragma once

#include <functional>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock: it never runs backwards, so a change of the
  // wall-clock time cannot stretch or cut short a wait.
  virtual double NowSeconds() = 0;
  // Busy-waits until the clock reads later than its start plus `seconds`,
  // without pumping messages. Virtual so that a test clock can record the
  // wait and return at once.
  virtual void Wait(double seconds);
  // The same wait, ended early when `stop` (asked first and between polls)
  // says so: false when it was cut short.
  virtual bool WaitUnless(double seconds, const std::function<bool()>& stop);

 protected:
  // Called between two polls; gives the processor away for a moment.
  virtual void Relax() {}
};

}  // namespace platform
