// A scoped owner for a kernel handle: closed however the scope is left.
// Both of the system's "no handle" values (NULL from most calls,
// INVALID_HANDLE_VALUE from CreateFileW and FindFirstFileW) mean none.
#pragma once

#include <utility>

#include "platform/win32/Win32Headers.h"

namespace platform::win32 {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE h) : handle_(h) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  bool Valid() const { return Valid(handle_); }
  HANDLE Get() const { return handle_; }
  // Gives the handle up to the caller, who closes it.
  HANDLE Release() { return std::exchange(handle_, nullptr); }
  void Reset(HANDLE h = nullptr) {
    if (Valid(handle_)) CloseHandle(handle_);
    handle_ = h;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace platform::win32
