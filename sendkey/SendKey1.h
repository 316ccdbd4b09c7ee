// Playback of key strings as keyboard events. In a key string ordinary
// characters stand for their keys; "^", "@" and "~" hold Ctrl, Alt and Shift
// over the next key; braces hold a key name ({TAB}), a repeat count ({UP 3})
// or a pause in tenths of a second ({5}).
#pragma once

#include <string_view>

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

// Cuts the string into groups and plays each, waiting KeyWait before every
// group and every repetition. A group that fails drops the rest; so does
// Esc held down during a wait (no key is left held).
void PlayKeyString(std::u16string_view keys);

// Plays one group at once. Returns false when it holds an empty key name ({});
// every modifier it holds is released before it returns.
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
