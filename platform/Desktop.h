// The desktop's windows as the window search and the activation see them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ScreenRect.h"

namespace platform {

// A window handle; 0 is no window.
using WindowHandle = std::uintptr_t;

// Called once per window in the system's order; returning false stops.
using WindowVisitor = std::function<bool(WindowHandle)>;

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void ForEachTopLevel(const WindowVisitor& visit) = 0;
  // Every descendant of `parent`, at every depth.
  virtual void ForEachDescendant(WindowHandle parent, const WindowVisitor& visit) = 0;
  virtual WindowHandle OwnerOf(WindowHandle window) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  // The title as read into a buffer of 255 units: at most 254 characters.
  virtual std::u16string Title(WindowHandle window) = 0;
  virtual bool Exists(WindowHandle window) = 0;
  virtual void Show(WindowHandle window) = 0;
  virtual bool IsMinimised(WindowHandle window) = 0;
  virtual void Restore(WindowHandle window) = 0;
  virtual void BringToFront(WindowHandle window) = 0;
  // The window the user works in now, once keyboard input reaches it (its
  // thread has made it its active window and given the focus to it or to
  // one of its controls); 0 for none. Another program's window comes to the
  // front some time after it was brought there.
  virtual WindowHandle Foreground() = 0;
  // The window that `window`'s thread counts as its active one: 0 once it
  // has taken in that it lost the front to another program's window (it
  // takes that in some time after the other window came to the front).
  virtual WindowHandle ActiveOfThread(WindowHandle window) = 0;
  // Waits until `window`'s thread has answered two messages sent to it a
  // moment apart (a second at most): by then it has taken in what its
  // window system told it of its activation. Under Wine that includes the X
  // focus, on which it resets its key state, which would let go of a key
  // the playback holds.
  virtual void Settle(WindowHandle /*window*/) {}
  // The window's outer rectangle on the screen; empty when it is gone.
  virtual ScreenRect Bounds(WindowHandle window) = 0;
};

// A desktop with no windows: every search finds nothing.
class EmptyDesktop : public Desktop {
 public:
  void ForEachTopLevel(const WindowVisitor&) override {}
  void ForEachDescendant(WindowHandle, const WindowVisitor&) override {}
  WindowHandle OwnerOf(WindowHandle) override { return 0; }
  bool IsVisible(WindowHandle) override { return false; }
  std::u16string Title(WindowHandle) override { return {}; }
  bool Exists(WindowHandle) override { return false; }
  void Show(WindowHandle) override {}
  bool IsMinimised(WindowHandle) override { return false; }
  void Restore(WindowHandle) override {}
  void BringToFront(WindowHandle) override {}
  WindowHandle Foreground() override { return 0; }
  WindowHandle ActiveOfThread(WindowHandle) override { return 0; }
  ScreenRect Bounds(WindowHandle) override { return {}; }
};

}  // namespace platform
