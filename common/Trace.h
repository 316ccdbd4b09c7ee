// Steps of the flows that wait, written to the platform's trace when one is
// on (see platform/Trace.h).
#pragma once

#include <string>
#include <string_view>

// Whether a trace is on: a step that costs something to describe is
// described only then.
bool Tracing();
void TraceStep(std::string_view step);
// The UTF-16 text as UTF-8, for a step that names a window or a key string.
std::string TraceText(std::u16string_view text);
