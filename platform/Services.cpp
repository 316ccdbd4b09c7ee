/*
 * Holds one process-wide set of service pointers that scopes overwrite in place and restore, so
 * nested scopes must end in reverse order.
 */
#include "platform/Services.h"

namespace platform {

Services& Current() {
  // A copy, so overrides leave the set behind Native() untouched.
  static Services current = Native();
  return current;
}

ScopedServices::ScopedServices(const Services& replacement) : saved_(Current()) {
  Services& now = Current();
  if (replacement.clock) now.clock = replacement.clock;
  if (replacement.keyboard) now.keyboard = replacement.keyboard;
  if (replacement.locale) now.locale = replacement.locale;
  if (replacement.files) now.files = replacement.files;
  if (replacement.desktop) now.desktop = replacement.desktop;
  if (replacement.gui) now.gui = replacement.gui;
  if (replacement.trace) now.trace = replacement.trace;
}

ScopedServices::~ScopedServices() {
  // Puts back every member, even one changed directly through Current() meanwhile.
  Current() = saved_;
}

}  // namespace platform
