// Large pages need a privilege an ordinary user lacks: nothing is asked.
#include "platform/Memory.h"

namespace platform {

void AdviseLargeFill(void*, std::size_t) {}

}  // namespace platform
