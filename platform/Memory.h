// What the program tells the system about memory it is about to fill.
#pragma once

#include <cstddef>

namespace platform {

// The `bytes` at `data`, not yet touched, are about to be filled from start
// to end: where the system gives large pages on request, it is asked for
// them, so that filling takes one fault per large page, not one per small
// page. Nothing happens elsewhere, or when the system refuses.
void AdviseLargeFill(void* data, std::size_t bytes);

}  // namespace platform
