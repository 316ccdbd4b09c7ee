// What the program tells the system about memory it is about to fill.
#pragma once

#include <cstddef>

namespace platform {

// The `bytes` at `data`, not yet touched, are about to be filled from start
// to end: where the system gives large pages on request, it is asked for
// them, so that filling takes one fault per large page, not one per small
// page. Nothing happens elsewhere, or when the system refuses.
void AdviseLargeFill(void* data, std::size_t bytes);

// The pages of the `bytes` at `data` are made ready to be written (zeroed
// and mapped) now, where the system can do so without touching what they
// hold, so that a thread filling them later takes no faults. Safe while
// another thread writes the same pages; nothing happens elsewhere.
void PopulateForFill(void* data, std::size_t bytes);

}  // namespace platform
