// Finding the host's windows by title and typing into the target window.
#pragma once

#include <string_view>

#include "platform/Desktop.h"
#include "sendkey/SendKey1.h"

// The window that key strings are typed into; 0 when there is none.
extern platform::WindowHandle TargetWnd;

// Sets TargetWnd for its lifetime and puts the previous window back.
class ScopedTargetWnd {
 public:
  explicit ScopedTargetWnd(platform::WindowHandle window) : saved_(TargetWnd) {
    TargetWnd = window;
  }
  ~ScopedTargetWnd() { TargetWnd = saved_; }
  ScopedTargetWnd(const ScopedTargetWnd&) = delete;
  ScopedTargetWnd& operator=(const ScopedTargetWnd&) = delete;

 private:
  platform::WindowHandle saved_;
};

// Finds the host's main window for a drawing file (its full path or name,
// may be empty) and makes it TargetWnd, or sets TargetWnd to 0. True when
// found.
bool FindHostWindow(std::u16string_view drawingFile);

// Finds the first visible window whose title begins with `caption`: among the
// top-level windows when `parent` is 0, else among all of its descendants.
// Sets `found` to it, or to 0; true when found.
bool FindWindowByCaption(platform::WindowHandle parent, std::u16string_view caption,
                         platform::WindowHandle& found);

// Shows, restores and brings TargetWnd to the front, waits until it is in
// front (two seconds at most, bringing it there again meanwhile; Esc ends
// the wait), then plays the key string into it, each key taken by its thread
// before the next is sent. Sends nothing when TargetWnd is 0 or no longer
// exists, or does not come to the front. Says how the playback ended.
KeysEnd SendKeys(std::u16string_view keys);
