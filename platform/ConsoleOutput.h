// What each platform does before the first console write.
#pragma once

namespace platform {

// Makes the console show UTF-8 (Windows); nothing elsewhere.
void PrepareConsoleOutput();

}  // namespace platform
