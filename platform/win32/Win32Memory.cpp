// Large pages need a privilege an ordinary user lacks: nothing is asked.
// The system has no way to make pages ready without touching them.
#include "platform/Memory.h"

namespace platform {

void AdviseLargeFill(void*, std::size_t) {}
void PopulateForFill(void*, std::size_t) {}

}  // namespace platform
