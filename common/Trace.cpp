/*
 * Passes steps to the current platform's trace log; while that pointer is null, steps are silently
 * dropped.
 */
#include "common/Trace.h"

#include "platform/Encoding.h"
#include "platform/Services.h"

bool Tracing() {
  return platform::Current().trace != nullptr;
}

void TraceStep(std::string_view step) {
  if (platform::TraceLog* trace = platform::Current().trace) trace->Step(step);
}

std::string TraceText(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}
