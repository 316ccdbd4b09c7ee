// An in-memory desktop: windows with a handle, title, owner, parent,
// visibility, minimised state and place, enumerated in the order they were
// added. Activation calls are recorded in the event log and move the
// foreground, at once or after some looks at it.
#pragma once

#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/sim/SimEvents.h"

namespace platform::sim {

struct SimWindow {
  std::u16string title;
  WindowHandle owner = 0;
  WindowHandle parent = 0;  // 0 for a top-level window
  bool visible = true;
  bool minimised = false;
  ScreenRect bounds{};
  WindowHandle handle = 0;  // given by Add
};

class SimDesktop : public Desktop {
 public:
  explicit SimDesktop(SimEventLog& log) : log_(log) {}

  // Adds a window after all others; returns its handle (never 0).
  WindowHandle Add(SimWindow window);
  // Closes a window and its descendants; their handles no longer exist.
  void Close(WindowHandle window);
  SimWindow* Find(WindowHandle window);
  // The window in front now, without counting as a look.
  WindowHandle InFront() const { return foreground_; }
  // A window brought to the front gets there only at this many-th look at
  // the foreground (another program's window comes asynchronously); 0 for
  // at once, a negative number for never.
  int frontAfterLooks = 0;
  int ForegroundLooks() const { return looks_; }
  // The windows of one thread are a top-level window and those it owns or
  // holds. A window's thread takes in that it lost the front only at this
  // many-th look at its active window; 0 for at once.
  int deactivationAfterLooks = 0;
  // The window in front loses the front to `to` (0: to no window) at the
  // `look`-th look at the foreground (counted as ForegroundLooks counts), or
  // at the next one: another thread undoes the activation, as one can under
  // Wine.
  void LoseFrontAtLook(int look, WindowHandle to) { loseFrontAt_ = look, loseFrontTo_ = to; }
  void LoseFrontOnce(WindowHandle to) { LoseFrontAtLook(looks_ + 1, to); }

  void ForEachTopLevel(const WindowVisitor& visit) override;
  void ForEachDescendant(WindowHandle parent, const WindowVisitor& visit) override;
  WindowHandle OwnerOf(WindowHandle window) override;
  bool IsVisible(WindowHandle window) override;
  std::u16string Title(WindowHandle window) override;
  bool Exists(WindowHandle window) override;
  void Show(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  void Restore(WindowHandle window) override;
  void BringToFront(WindowHandle window) override;
  WindowHandle Foreground() override;
  WindowHandle ActiveOfThread(WindowHandle window) override;
  ScreenRect Bounds(WindowHandle window) override;

 private:
  bool VisitChildren(WindowHandle parent, const WindowVisitor& visit);
  // The top-level window at the root of `window`'s owners and parents.
  WindowHandle ThreadRoot(WindowHandle window);

  SimEventLog& log_;
  std::vector<SimWindow> windows_;
  WindowHandle nextHandle_ = 0x100;
  WindowHandle foreground_ = 0;
  WindowHandle coming_ = 0;  // brought to the front, not there yet
  int looksUntilFront_ = 0;
  int looks_ = 0;
  WindowHandle lingering_ = 0;  // lost the front, its thread not told yet
  int lingeringLooks_ = 0;
  WindowHandle loseFrontTo_ = 0;
  int loseFrontAt_ = 0;
};

}  // namespace platform::sim
