/*
 * Passes the Esc query and the wait to the current platform's services.
 */
#include "common/ProcessState.h"

#include "platform/Services.h"

bool EscPressed() {
  return platform::Current().keyboard->EscHeld();
}

void WaitSec(double seconds) {
  platform::Current().clock->Wait(seconds);
}
