#include "platform/sim/SimPlatform.h"

#include <algorithm>

namespace platform::sim {

void SimClock::Wait(double seconds) {
  log_.push_back(SimEvent::WaitOf(seconds));
  if (seconds > 0) now_ += seconds;
}

bool SimClock::WaitUnless(double seconds, const std::function<bool()>& stop) {
  log_.push_back(SimEvent::WaitOf(seconds));
  if (stop()) return false;
  if (seconds > 0) now_ += seconds;
  return true;
}

void SimKeyboard::SendKeyEvent(std::uint8_t virtualKey, bool keyUp) {
  const WindowHandle front = desktop_.InFront();
  log_.push_back(keyUp ? SimEvent::Up(virtualKey, front) : SimEvent::Down(virtualKey, front));
  const Pending event{virtualKey, !keyUp, target.takeAfterLooks};
  if (!watched_) {
    keyDown_[virtualKey] = lastTakenDown_[virtualKey] = !keyUp;
  } else if (!keyUp && target.dropsEarlyKeyDowns &&
             std::any_of(pending_.begin(), pending_.end(),
                         [&](const Pending& e) { return ChangesState(e); })) {
    dropped.push_back(log_.size() - 1);
    return;
  } else {
    pending_.push_back(event);
    if (target.takeAfterLooks == 0) Take();
  }
  if (onEvent_) onEvent_(log_.back());
}

bool SimKeyboard::WatchKeysOf(WindowHandle window) {
  watched_ = window;
  if (window) watchedWindows.push_back(window);
  // What the target has not taken yet, it takes after the watch.
  if (!window) {
    for (const Pending& e : pending_) keyDown_[e.key] = lastTakenDown_[e.key] = e.down;
    pending_.clear();
  }
  return true;
}

// Takes the events whose looks have run out, in order.
void SimKeyboard::Take() {
  while (!pending_.empty() && pending_.front().looksLeft <= 0 && target.takeAfterLooks >= 0) {
    keyDown_[pending_.front().key] = lastTakenDown_[pending_.front().key] = pending_.front().down;
    pending_.erase(pending_.begin());
  }
}

bool SimKeyboard::KeyTaken(std::uint8_t virtualKey, bool down) {
  if (!watched_) return true;
  if (!pending_.empty()) --pending_.front().looksLeft;
  Take();
  // A key-down is known exactly, as the real key state's toggle tells it; a
  // key-up by the key reading up.
  return down ? lastTakenDown_[virtualKey] : !keyDown_[virtualKey];
}

bool SimKeyboard::EscHeld() {
  ++escPolls_;
  return escRule_ ? escRule_(escPolls_) : escHeld_;
}

ScreenRect SimGui::WorkAreaNearest(const ScreenRect& w) {
  auto overlap = [&](const ScreenRect& m) {
    // In long long, so that the product of the sides does not overflow an int.
    const long long x =
        std::max(0LL, std::min<long long>(w.right, m.right) - std::max<long long>(w.left, m.left));
    const long long y =
        std::max(0LL, std::min<long long>(w.bottom, m.bottom) - std::max<long long>(w.top, m.top));
    return x * y;
  };
  auto distance = [&](const ScreenRect& m) {
    const long long dx = std::max(
        {0LL, static_cast<long long>(m.left) - w.right, static_cast<long long>(w.left) - m.right});
    const long long dy = std::max(
        {0LL, static_cast<long long>(m.top) - w.bottom, static_cast<long long>(w.top) - m.bottom});
    return dx * dx + dy * dy;
  };
  const ScreenRect* best = &monitors.front();
  for (const ScreenRect& m : monitors) {
    // Strict comparisons keep the earlier monitor on a tie. Distance decides only when neither
    // overlaps the window.
    if (overlap(m) > overlap(*best) ||
        (overlap(*best) == 0 && overlap(m) == 0 && distance(m) < distance(*best)))
      best = &m;
  }
  return *best;
}

// The members' declaration order matters: log precedes those that refer to it, and scope_,
// declared last, is destroyed before the services it points to.
SimPlatform::SimPlatform()
    : clock(log),
      desktop(log),
      keyboard(log, desktop),
      scope_(Services{&clock, &keyboard, nullptr, nullptr, &desktop, &gui}) {}

}  // namespace platform::sim
