// The security of a file only the user may open: an access list with the
// user alone on it. Under Wine it makes the file's Unix mode 0600.
#pragma once

#include <vector>

#include "platform/win32/Win32Headers.h"

namespace platform::win32 {

class PrivateSecurity {
 public:
  PrivateSecurity();
  PrivateSecurity(const PrivateSecurity&) = delete;
  PrivateSecurity& operator=(const PrivateSecurity&) = delete;
  // For CreateFileW; null when the user's identity could not be read.
  SECURITY_ATTRIBUTES* Attributes() { return made_ ? &attributes_ : nullptr; }

 private:
  std::vector<BYTE> user_;  // the token's user, with the SID it points into
  std::vector<BYTE> list_;  // the access list
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
  bool made_ = false;
};

}  // namespace platform::win32
