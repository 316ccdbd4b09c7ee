// Counts the bytes the program holds on the heap, and their peak, by
// replacing the global allocation functions of the benchmark executable.
#pragma once

#include <cstddef>

namespace memory {

std::size_t Current();
std::size_t Peak();
// Starts a new peak from the current level.
void ResetPeak();

}  // namespace memory
