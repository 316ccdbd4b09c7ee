// The desktop's windows through the Win32 window functions.
#pragma once

#include "platform/Desktop.h"

namespace platform {

// Finds, queries and activates windows by casting each WindowHandle to an HWND; it keeps no state,
// so every answer comes fresh from the system.
class Win32Desktop : public Desktop {
 public:
  void ForEachTopLevel(const WindowVisitor& visit) override;
  void ForEachDescendant(WindowHandle parent, const WindowVisitor& visit) override;
  WindowHandle OwnerOf(WindowHandle window) override;
  bool IsVisible(WindowHandle window) override;
  // Holds at most 254 characters, since the buffer of 255 includes the terminator.
  std::u16string Title(WindowHandle window) override;
  bool Exists(WindowHandle window) override;
  void Show(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  void Restore(WindowHandle window) override;
  void BringToFront(WindowHandle window) override;
  WindowHandle Foreground() override;
  WindowHandle ActiveOfThread(WindowHandle window) override;
  // Can block for about a second: two messages of up to 500 ms each.
  void Settle(WindowHandle window) override;
  ScreenRect Bounds(WindowHandle window) override;
};

}  // namespace platform
