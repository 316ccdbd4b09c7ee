// Large pages through transparent huge pages, asked for per region; pages
// made ready ahead through the kernel's populate advice.
#include <sys/mman.h>

#include <cstdint>

#include "platform/Memory.h"

namespace platform {

void AdviseLargeFill(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages inside the region can be given.
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data, (void)bytes;
#endif
}

void PopulateForFill(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  // Whole small pages inside the region; an older kernel refuses, harmlessly.
  constexpr std::uintptr_t kPage = 4096;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data, (void)bytes;
#endif
}

}  // namespace platform
