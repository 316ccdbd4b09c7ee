// Playback of key strings as keyboard events. In a key string ordinary
// characters stand for their keys; "^", "@" and "~" hold Ctrl, Alt and Shift
// over the next key; braces hold a key name ({TAB}), a repeat count ({UP 3})
// or a pause in tenths of a second ({5}).
#pragma once

#include <string_view>

#include "platform/Desktop.h"

// The wait before every group played, in seconds; process-wide.
extern double KeyWait;

// Sets KeyWait for its lifetime and puts the previous value back.
class ScopedKeyWait {
 public:
  explicit ScopedKeyWait(double wait) : saved_(KeyWait) { KeyWait = wait; }
  ~ScopedKeyWait() { KeyWait = saved_; }
  ScopedKeyWait(const ScopedKeyWait&) = delete;
  ScopedKeyWait& operator=(const ScopedKeyWait&) = delete;

 private:
  double saved_;
};

// How a playback ended.
enum class KeysEnd {
  Played,      // every key sent (and taken, where a key target is watched)
  Stopped,     // the user held Esc: the rest dropped
  BadGroup,    // an empty key name ({}): the rest dropped, as the language has it
  NotTaken,    // the key target did not take a key within kTakenBound: the rest dropped
  LeftFront,   // the key target lost the front before a key-down: the rest dropped
  NoTarget,    // (SendKeys) no target window, or it is gone: nothing sent
  NotInFront,  // (SendKeys) the target did not come to the front: nothing sent
};

// The end's name, for the trace.
const char* KeysEndName(KeysEnd end);

// How long the key target may take to take a key event from its queue; how
// long it is looked at without a pause, and how often after that.
inline constexpr double kTakenBound = 3.0;
inline constexpr double kTakenSpin = 0.002;
inline constexpr double kTakenPoll = 0.001;

// The window that takes the keys of a playback, for the scope of the object.
// Every key event waits until that window's thread has taken the one before
// (its own key wait still comes before each group), and no key-down is sent
// once the window has lost the front: keys are never typed ahead of what
// the window has taken, nor into another window.
class ScopedKeyTarget {
 public:
  explicit ScopedKeyTarget(platform::WindowHandle window);
  ~ScopedKeyTarget();
  ScopedKeyTarget(const ScopedKeyTarget&) = delete;
  ScopedKeyTarget& operator=(const ScopedKeyTarget&) = delete;

 private:
  platform::WindowHandle saved_;
};

// How many key events the playback has sent since the program started: a
// playback that ended before sending any may be tried again.
unsigned long long KeyEventsSent();

// Cuts the string into groups and plays each, waiting KeyWait before every
// group and every repetition. A group that fails drops the rest; so does
// Esc held down during a wait (no key is left held).
KeysEnd PlayKeyString(std::u16string_view keys);

// Plays one group at once. Returns false when it holds an empty key name
// ({}), or when the key target did not take one of its keys or lost the
// front; every modifier it holds is released before it returns.
bool PlayGroup(std::u16string_view group);

// What a dry run wants to see of a playback besides the key events.
class PlaybackObserver {
 public:
  virtual ~PlaybackObserver() = default;
  virtual void Group(std::u16string_view group) = 0;
  virtual void KeyWaitStarts(double seconds) = 0;
  virtual void PauseStarts(double seconds) = 0;
  virtual void Stopped() = 0;
};

// Installs an observer for the scope of the object (none by default).
class ScopedPlaybackObserver {
 public:
  explicit ScopedPlaybackObserver(PlaybackObserver& observer);
  ~ScopedPlaybackObserver();
  ScopedPlaybackObserver(const ScopedPlaybackObserver&) = delete;
  ScopedPlaybackObserver& operator=(const ScopedPlaybackObserver&) = delete;

 private:
  PlaybackObserver* saved_;
};
