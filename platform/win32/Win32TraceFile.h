// The trace written to a file: one line a step, "SECONDS +MS STEP", SECONDS
// the wall-clock time since 1970 to the microsecond (so that it lines up
// with other programs' logs), MS the milliseconds since the step before.
// Each line is written through at once, so that a trace survives a kill.
#pragma once

#include <memory>
#include <string>

#include "platform/Trace.h"
#include "platform/win32/Win32Handle.h"

namespace platform::win32 {

class Win32TraceFile : public TraceLog {
 public:
  // Appends to `path`; writes nothing when it cannot be opened.
  explicit Win32TraceFile(const std::u16string& path);
  void Step(std::string_view what) override;

 private:
  ScopedHandle file_;
  long long previousMicroseconds_ = 0;
};

// The wall-clock time in microseconds since 1970, as the trace writes it.
long long MicrosecondsSince1970();

// The trace the environment asks for: beside the executable `exePath`, with
// the extension ".log", when TOLVAR_TRACE is set and not empty; else none.
std::unique_ptr<TraceLog> TraceFromEnvironment(const std::u16string& exePath);

}  // namespace platform::win32
