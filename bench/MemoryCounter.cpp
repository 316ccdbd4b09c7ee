/*
 * Routes the replaced global operator new and delete through one pair of functions that add and
 * subtract malloc_usable_size, so that a block leaves the total by the amount it entered.
 */
#include "bench/MemoryCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would be taken for exhausted memory.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = current += malloc_usable_size(p);
  std::size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop also ends when another thread has stored a higher
  // peak.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void Free(void* p) {
  if (!p) return;
  current -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

namespace memory {

std::size_t Current() {
  return current.load();
}
std::size_t Peak() {
  return peak.load();
}
void ResetPeak() {
  peak.store(current.load());
}

}  // namespace memory

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}
