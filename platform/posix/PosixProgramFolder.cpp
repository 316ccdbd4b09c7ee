// The running program's folder from the link the kernel keeps for it.
#include <unistd.h>

#include <string>

#include "platform/Encoding.h"
#include "platform/ProgramFolder.h"

namespace platform {

std::u16string ProgramFolder() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);  // the name may have been cut: try again with more room
  }
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::u16string() : Utf8ToUtf16(path.substr(0, cut + 1));
}

}  // namespace platform
