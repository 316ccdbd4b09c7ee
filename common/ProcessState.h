// What the process sees of its user and its clock, through the platform:
// whether Esc is held down (every long loop of the tool and the class stops
// on it), and a wait on the process's clock. Not installed.
#pragma once

// True while Esc is held down.
bool EscPressed();

// Busy-waits the given seconds without pumping messages.
void WaitSec(double seconds);
