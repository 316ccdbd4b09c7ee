// The Win32 peers of our toolkit: real windows for a form and its controls.
// Each peer renders its control's state and feeds what the user does back
// into the control, whose handlers then run as they do headless.
#pragma once

#include "ui/Controls.h"

namespace ui::win32 {

// Creates the windows, raises the form's show event, shows the form and runs
// the message loop until it is closed. Returns the loop's exit code.
int RunForm(Form& form, void* instance, int iconResource);

}  // namespace ui::win32
