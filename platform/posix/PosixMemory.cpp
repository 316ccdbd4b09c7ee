// Large pages through transparent huge pages, asked for per region; pages
// made ready ahead through the kernel's populate advice.
#include <sys/mman.h>

#include <cstdint>

#include "platform/Memory.h"

namespace platform {
namespace {

// Advice for the whole pages of `page` bytes inside the region.
[[maybe_unused]] void AdviseWholePages(void* data, std::size_t bytes, std::uintptr_t page,
                                       int advice) {
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

void AdviseLargeFill(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages inside the region can be given.
  AdviseWholePages(data, bytes, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
#else
  (void)data, (void)bytes;
#endif
}

void PopulateForFill(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  // Whole small pages inside the region; an older kernel refuses, harmlessly.
  AdviseWholePages(data, bytes, 4096, MADV_POPULATE_WRITE);
#else
  (void)data, (void)bytes;
#endif
}

}  // namespace platform
