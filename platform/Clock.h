// The clock that the waits of key playback and of the click flow poll.
#pragma once

#include <functional>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock: it never runs backwards, so a change of the
  // wall-clock time cannot stretch or cut short a wait.
  virtual double NowSeconds() = 0;
  // Waits until the clock reads later than its start plus `seconds`,
  // without pumping messages. Between its looks at the clock the processor
  // is given away, a millisecond at a time while the end is far, so a long
  // wait costs next to no processor time. Virtual so that a test clock can
  // record the wait and return at once.
  virtual void Wait(double seconds);
  // The same wait, ended early when `stop` (asked first and between polls)
  // says so: false when it was cut short.
  virtual bool WaitUnless(double seconds, const std::function<bool()>& stop);
  // Sleeps about `seconds`, maybe longer (the system's sleep may last a tick
  // of its timer): the pause between two looks of a poll, whose timing need
  // not be exact and which must cost no processor time.
  virtual void Pause(double seconds) { Wait(seconds); }

 protected:
  // Called between two looks at the clock, `remaining` seconds before the
  // end: sleeps a millisecond while the end is further off than that, else
  // gives the processor away for a moment.
  virtual void Relax(double /*remaining*/) {}
};

}  // namespace platform
