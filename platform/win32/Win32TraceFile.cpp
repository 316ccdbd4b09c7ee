/*
 * Appends time-stamped steps to a log file when an environment variable asks for it.
 * TraceFromEnvironment derives the path and makes the trace; each Step then takes its time from
 * MicrosecondsSince1970 and hands its line over in one WriteFile. The time origin is shared by the
 * whole process, the time of the previous step kept per trace.
 */
#include "platform/win32/Win32TraceFile.h"

#include <cstdio>

#include "platform/win32/Win32Text.h"

namespace platform::win32 {
namespace {

long long PerformanceCount() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

}  // namespace

// The wall clock read once, the steps timed from there by the performance
// counter: as fine as the counter on every Windows version.
long long MicrosecondsSince1970() {
  // Set on the first call only, so a later change of the system clock does not make the times
  // jump.
  static const struct Origin {
    long long wall, count, frequency;
  } origin = [] {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr unsigned long long k1601To1970 = 116444736000000000ULL;  // in 100 ns
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return Origin{static_cast<long long>((ticks - k1601To1970) / 10), PerformanceCount(),
                  f.QuadPart};
  }();
  const long long elapsed = PerformanceCount() - origin.count;
  // Whole seconds and remainder are scaled apart so that the product does not overflow: 25000000
  // counts at 10000000 a second give 2000000 + 500000.
  return origin.wall + elapsed / origin.frequency * 1000000 +
         elapsed % origin.frequency * 1000000 / origin.frequency;
}

// FILE_APPEND_DATA without FILE_WRITE_DATA puts every write at the file's current end, even with
// another writer.
Win32TraceFile::Win32TraceFile(const std::u16string& path)
    : file_(CreateFileW(Wide(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

void Win32TraceFile::Step(std::string_view what) {
  if (!file_.Valid()) return;
  const long long now = MicrosecondsSince1970();
  const double sincePrevious =
      previousMicroseconds_ ? static_cast<double>(now - previousMicroseconds_) / 1000.0 : 0;
  previousMicroseconds_ = now;
  char stamp[64];
  const int n = std::snprintf(stamp, sizeof stamp, "%lld.%06lld +%.1f ", now / 1000000,
                              now % 1000000, sincePrevious);
  std::string line(stamp, static_cast<std::size_t>(n > 0 ? n : 0));
  line.append(what).push_back('\n');
  DWORD written = 0;
  WriteFile(file_.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::unique_ptr<TraceLog> TraceFromEnvironment(const std::u16string& exePath) {
  wchar_t value[8];
  // Only set or empty matters: a value too long for the buffer returns the size it needs, which is
  // not 0 either.
  const DWORD n = GetEnvironmentVariableW(L"TOLVAR_TRACE", value, 8);
  if (n == 0) return nullptr;
  const std::size_t slash = exePath.find_last_of(u"\\/");
  const std::size_t dot = exePath.find_last_of(u'.');
  // A dot in a folder name is no extension: C:\a.b\tool becomes C:\a.b\tool.log.
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  return std::make_unique<Win32TraceFile>((hasExtension ? exePath.substr(0, dot) : exePath) +
                                          u".log");
}

}  // namespace platform::win32
