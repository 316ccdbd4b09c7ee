// The one accessor through which the code above reaches the platform. The
// build's native services are in force unless a scope installs others.
#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Gui.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"
#include "platform/Trace.h"

namespace platform {

struct Services {
  Clock* clock;
  Keyboard* keyboard;
  Locale* locale;
  Files* files;
  Desktop* desktop;
  Gui* gui = nullptr;
  // Null while nothing is traced.
  TraceLog* trace = nullptr;
};

Services& Current();

// The build's own services: the real calls on Windows; on Linux the same
// behaviour without a desktop behind it.
Services& Native();

// Installs every non-null member of `replacement` for the lifetime of the
// object; the previous services come back afterwards.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& replacement);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

}  // namespace platform
