// The simulated platform for tests and dry runs: a keyboard that records every
// event, a virtual clock that records every wait and returns at once, and an
// Esc key that a test can hold down. Installed for a scope.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimEvents.h"

namespace platform::sim {

class SimClock : public Clock {
 public:
  explicit SimClock(SimEventLog& log) : log_(log) {}
  double NowSeconds() override { return now_; }
  // Records the wait and moves the virtual time past its end.
  void Wait(double seconds) override;
  // Records the wait; `stop` is asked once, before the time moves on.
  bool WaitUnless(double seconds, const std::function<bool()>& stop) override;

 private:
  SimEventLog& log_;
  double now_ = 0;
};

// The thread that a watched playback types into, as a test plays it. It
// takes its key events in the order sent, each after `takeAfterLooks` looks
// at what it has taken (0: at once; a negative number: never). With
// `dropsEarlyKeyDowns` it loses a key-down sent while it has not yet taken
// an earlier event that changes its key state (a key-up of a key that is up
// changes nothing, as on the real desktop, where it cannot be seen).
struct SimKeyTarget {
  int takeAfterLooks = 0;
  bool dropsEarlyKeyDowns = false;
};

class SimKeyboard : public Keyboard {
 public:
  // Key events are recorded with the desktop's foreground window.
  SimKeyboard(SimEventLog& log, const SimDesktop& desktop) : log_(log), desktop_(desktop) {}
  void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) override;
  bool EscHeld() override;
  bool WatchKeysOf(WindowHandle window) override;
  bool KeyTaken(std::uint8_t virtualKey, bool down) override;
  bool KeyHeld(std::uint8_t virtualKey) override { return !watched_ || keyDown_[virtualKey]; }
  // The target's key state lets go of a key on its own, as Wine's does when
  // one of its windows gets the X focus.
  void LetGoOnItsOwn(std::uint8_t virtualKey) { keyDown_[virtualKey] = false; }

  SimKeyTarget target;
  // The window watched now (0 for none), and every window watched so far.
  WindowHandle Watched() const { return watched_; }
  std::vector<WindowHandle> watchedWindows;
  // The key-downs the target lost, by their index in the log.
  std::vector<std::size_t> dropped;
  // Whether the target has taken every event sent to it.
  bool AllTaken() const { return pending_.empty(); }

  // A test holds Esc down, or decides per poll (the poll's number from 1).
  void HoldEsc(bool held) { escHeld_ = held; }
  void EscRule(std::function<bool(int poll)> rule) { escRule_ = std::move(rule); }
  int EscPolls() const { return escPolls_; }
  // Called after each recorded event, so a test can play a host reacting to keys.
  void OnEvent(std::function<void(const SimEvent&)> hook) { onEvent_ = std::move(hook); }

 private:
  SimEventLog& log_;
  const SimDesktop& desktop_;
  struct Pending {
    std::uint8_t key;
    bool down;
    int looksLeft;
  };
  bool ChangesState(const Pending& e) const { return keyDown_[e.key] != e.down; }
  void Take();
  WindowHandle watched_ = 0;
  std::vector<Pending> pending_;
  bool keyDown_[256] = {};
  bool lastTakenDown_[256] = {};  // the last event the target took of each key
  bool escHeld_ = false;
  int escPolls_ = 0;
  std::function<bool(int)> escRule_;
  std::function<void(const SimEvent&)> onEvent_;
};

// A confirmation box answered from a script, messages kept for the test,
// widths as the headless GUI estimates them, and monitors a test sets out
// (one of 1920 x 1040 pixels of work area unless it adds others).
class SimGui : public HeadlessGui {
 public:
  bool ConfirmYesNo(std::u16string_view question, bool yesByDefault) override {
    questions.emplace_back(question);
    yesByDefaults.push_back(yesByDefault);
    return answer;
  }
  void ShowError(std::u16string_view message) override { errors.emplace_back(message); }
  // The monitor whose work area is nearest to the window, as Windows picks
  // it: the one it overlaps most, else the closest.
  ScreenRect WorkAreaNearest(const ScreenRect& window) override;
  bool answer = false;
  std::vector<std::u16string> questions;
  std::vector<bool> yesByDefaults;  // each question's default answer
  std::vector<std::u16string> errors;
  std::vector<ScreenRect> monitors{workArea};
};

// Owns a log, a clock, a desktop (empty until a test adds windows) and a
// keyboard and installs them while it lives. The locale and the files stay
// those of the build.
class SimPlatform {
 public:
  SimPlatform();
  SimEventLog log;
  SimClock clock;
  SimDesktop desktop;
  SimKeyboard keyboard;
  SimGui gui;

 private:
  ScopedServices scope_;
};

}  // namespace platform::sim
