#include "platform/sim/SimDesktop.h"

namespace platform::sim {

WindowHandle SimDesktop::Add(SimWindow window) {
  window.handle = nextHandle_++;
  windows_.push_back(window);
  return window.handle;
}

void SimDesktop::Close(WindowHandle window) {
  std::vector<WindowHandle> closing{window};
  // An index, since closing grows while it is walked: 0x100 with child 0x101 and grandchild 0x102
  // ends as all three.
  for (std::size_t k = 0; k < closing.size(); ++k)
    for (const SimWindow& w : windows_)
      if (w.parent == closing[k]) closing.push_back(w.handle);
  for (WindowHandle h : closing) {
    std::erase_if(windows_, [h](const SimWindow& w) { return w.handle == h; });
    if (foreground_ == h) foreground_ = 0;
    if (coming_ == h) coming_ = 0;
  }
}

// The pointer leads into windows_, so a later Add or Close may leave it dangling.
SimWindow* SimDesktop::Find(WindowHandle window) {
  for (SimWindow& w : windows_)
    if (w.handle == window) return &w;
  return nullptr;
}

void SimDesktop::ForEachTopLevel(const WindowVisitor& visit) {
  // A copy, so that a visitor may add or close windows.
  const std::vector<SimWindow> now = windows_;
  for (const SimWindow& w : now)
    if (w.parent == 0 && !visit(w.handle)) return;
}

bool SimDesktop::VisitChildren(WindowHandle parent, const WindowVisitor& visit) {
  const std::vector<SimWindow> now = windows_;
  for (const SimWindow& w : now) {
    if (w.parent != parent) continue;
    // A visitor's false travels up through every level and ends the whole walk.
    if (!visit(w.handle) || !VisitChildren(w.handle, visit)) return false;
  }
  return true;
}

void SimDesktop::ForEachDescendant(WindowHandle parent, const WindowVisitor& visit) {
  // Parent 0 marks top-level windows, so without this test 0 would walk the whole desktop.
  if (parent) VisitChildren(parent, visit);
}

WindowHandle SimDesktop::OwnerOf(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->owner : 0;
}

bool SimDesktop::IsVisible(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w && w->visible;
}

std::u16string SimDesktop::Title(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->title.substr(0, 254) : std::u16string();
}

bool SimDesktop::Exists(WindowHandle window) {
  return Find(window) != nullptr;
}

void SimDesktop::Show(WindowHandle window) {
  log_.push_back(SimEvent::Activation(SimEvent::Kind::Show, window));
  if (SimWindow* w = Find(window)) w->visible = true;
}

bool SimDesktop::IsMinimised(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w && w->minimised;
}

void SimDesktop::Restore(WindowHandle window) {
  log_.push_back(SimEvent::Activation(SimEvent::Kind::Restore, window));
  if (SimWindow* w = Find(window)) w->minimised = false;
}

void SimDesktop::BringToFront(WindowHandle window) {
  log_.push_back(SimEvent::Activation(SimEvent::Kind::Foreground, window));
  if (!Find(window)) return;
  if (foreground_ && ThreadRoot(foreground_) != ThreadRoot(window) && deactivationAfterLooks > 0) {
    lingering_ = foreground_;
    lingeringLooks_ = deactivationAfterLooks;
  }
  if (frontAfterLooks == 0) {
    foreground_ = window;
    return;
  }
  coming_ = window;
  looksUntilFront_ = frontAfterLooks;
}

WindowHandle SimDesktop::Foreground() {
  ++looks_;
  if (coming_ && looksUntilFront_ > 0 && --looksUntilFront_ == 0) {
    if (Find(coming_)) foreground_ = coming_;
    coming_ = 0;
  }
  if (loseFrontAt_ == looks_) foreground_ = loseFrontTo_;
  return foreground_;
}

WindowHandle SimDesktop::ActiveOfThread(WindowHandle window) {
  const WindowHandle root = ThreadRoot(window);
  if (lingering_ && ThreadRoot(lingering_) == root) {
    if (--lingeringLooks_ > 0) return lingering_;
    lingering_ = 0;
  }
  return foreground_ && ThreadRoot(foreground_) == root ? foreground_ : 0;
}

WindowHandle SimDesktop::ThreadRoot(WindowHandle window) {
  for (int depth = 0; depth < 64; ++depth) {
    const SimWindow* w = Find(window);
    if (!w) return window;
    const WindowHandle up = w->owner ? w->owner : w->parent;
    if (!up) return window;
    window = up;
  }
  return window;
}

ScreenRect SimDesktop::Bounds(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->bounds : ScreenRect{};
}

}  // namespace platform::sim
