// The trace of the flows that wait (a click on a purpose: its notification,
// the activation, the wait for the front, each key sent and taken, the dialog
// found and closed), each step with its time, so that a delay is measured
// before it is explained. Off unless a log is installed: the tool installs
// one beside itself when the environment asks for it.
#pragma once

#include <string_view>

namespace platform {

class TraceLog {
 public:
  virtual ~TraceLog() = default;
  // One step, written at once with the time it happened.
  virtual void Step(std::string_view what) = 0;
};

}  // namespace platform
