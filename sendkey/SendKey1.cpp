#include "sendkey/SendKey1.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/MyFunc.h"
#include "common/ProcessState.h"
#include "common/Trace.h"
#include "platform/Services.h"
#include "sendkey/Keydefs.h"

double KeyWait = 0;

namespace {

PlaybackObserver* observer = nullptr;

bool IsModifier(char16_t u) {
  return u == u'^' || u == u'@' || u == u'~';
}

// The characters that mean a fixed key when they stand alone as a token.
bool FixedCharacterKey(std::u16string_view token, std::uint8_t& code) {
  if (token.size() != 1) return false;
  switch (token[0]) {
    case u'^':
      code = kCtrlKey;
      return true;
    case u'@':
      code = kAltKey;
      return true;
    case u'~':
      code = kShiftKey;
      return true;
    case u' ':
      code = 0x20;
      return true;
    case u'*':
      code = 0x6A;
      return true;
    case u'+':
      code = 0x6B;
      return true;
    case u',':
      code = 0xBC;
      return true;
    case u'-':
      code = 0x6D;
      return true;
    case u'.':
      code = 0x6E;
      return true;
    case u'/':
      code = 0x6F;
      return true;
    default:
      return false;
  }
}

// The window whose thread takes the keys now; 0 when no one is watched.
platform::WindowHandle keyTarget = 0;
unsigned long long eventsSent = 0;

void Trace(std::uint8_t code, bool keyUp, const char* what = "") {
  if (!Tracing()) return;
  char line[16];
  std::snprintf(line, sizeof line, "%s %02X", keyUp ? "up" : "down", code);
  TraceStep(std::string(line) + what);
}

// Waits until the key target has taken the events sent for `code`, so that
// the key is `down` or up for it. A thread that is waiting for input takes a
// key within a fraction of a millisecond: it is looked at without sleeping
// for the first kTakenSpin seconds, then every kTakenPoll. A target that
// has closed took the key that closed it (the dialog's final Enter): what
// its thread then shows of that key is no longer to be relied on.
KeysEnd WaitTaken(std::uint8_t code, bool down) {
  platform::Services& p = platform::Current();
  if (p.keyboard->KeyTaken(code, down)) return KeysEnd::Played;
  const double start = p.clock->NowSeconds();
  for (;;) {
    if (!p.desktop->Exists(keyTarget)) {
      Trace(code, !down, " taken: the target has closed");
      return KeysEnd::Played;
    }
    if (EscPressed()) return KeysEnd::Stopped;
    const double waited = p.clock->NowSeconds() - start;
    if (waited > kTakenBound) {
      if (Tracing())
        Trace(code, !down, (" not taken: " + p.keyboard->KeyStateInWords(code)).c_str());
      return KeysEnd::NotTaken;
    }
    if (waited < kTakenSpin)
      p.clock->Wait(kTakenSpin / 8);
    else
      p.clock->Pause(kTakenPoll);
    if (p.keyboard->KeyTaken(code, down)) {
      Trace(code, !down, " taken");
      return KeysEnd::Played;
    }
  }
}

// One key event, paced by the key target when there is one.
KeysEnd Send(std::uint8_t code, bool keyUp) {
  platform::Services& p = platform::Current();
  if (keyTarget && !keyUp && p.desktop->Foreground() != keyTarget) {
    Trace(code, keyUp, " not sent: the target lost the front");
    return KeysEnd::LeftFront;
  }
  Trace(code, keyUp);
  p.keyboard->SendKeyEvent(code, keyUp);
  ++eventsSent;
  return keyTarget ? WaitTaken(code, !keyUp) : KeysEnd::Played;
}

// Key-ups that nothing may hold back: a failed group lets go of its keys.
void Release(std::uint8_t code) {
  Trace(code, true);
  platform::Current().keyboard->SendKeyEvent(code, true);
  ++eventsSent;
}

struct HeldModifiers {
  bool ctrl = false, alt = false, shift = false;

  void Hold(std::uint8_t code) {
    if (code == kCtrlKey) ctrl = true;
    if (code == kAltKey) alt = true;
    if (code == kShiftKey) shift = true;
  }
  // Key-ups always in the order Ctrl, Alt, Shift; the first that fails ends
  // the paced release, and the rest are let go of at once.
  KeysEnd ReleaseAll() {
    KeysEnd end = KeysEnd::Played;
    const bool held[] = {ctrl, alt, shift};
    const std::uint8_t codes[] = {kCtrlKey, kAltKey, kShiftKey};
    for (int k = 0; k < 3; ++k) {
      if (!held[k]) continue;
      if (end == KeysEnd::Played)
        end = Send(codes[k], true);
      else
        Release(codes[k]);
    }
    ctrl = alt = shift = false;
    return end;
  }
  // A modifier the target's key state let go of on its own is pressed again
  // before the key it is held over, so that the key comes with it.
  KeysEnd PressAgainIfLetGo() {
    const bool held[] = {ctrl, alt, shift};
    const std::uint8_t codes[] = {kCtrlKey, kAltKey, kShiftKey};
    for (int k = 0; k < 3; ++k) {
      if (!held[k] || platform::Current().keyboard->KeyHeld(codes[k])) continue;
      Trace(codes[k], false, " again: the target let go of it");
      const KeysEnd end = Send(codes[k], false);
      if (end != KeysEnd::Played) return end;
    }
    return KeysEnd::Played;
  }
  void LetGo() {
    if (ctrl) Release(kCtrlKey);
    if (alt) Release(kAltKey);
    if (shift) Release(kShiftKey);
    ctrl = alt = shift = false;
  }
};

// End of the group that starts at `i`, one past its last character.
std::size_t GroupEnd(std::u16string_view keys, std::size_t i) {
  const std::size_t n = keys.size();
  auto throughClosingBrace = [&](std::size_t from) {
    const std::size_t close = keys.find(u'}', from);
    return close == std::u16string_view::npos ? n : close + 1;
  };
  if (IsModifier(keys[i])) {
    std::size_t end = i + 1;
    int takenAfterFirst = 0;
    do {
      if (end >= n) break;
      ++end;
      ++takenAfterFirst;
    } while (takenAfterFirst < 3 && IsModifier(keys[end - 1]));
    if (end - 1 > i && keys[end - 1] == u'{') end = throughClosingBrace(end);
    return end;
  }
  if (keys[i] == u'{') return throughClosingBrace(i + 1);
  return i + 1;
}

// The number that `CutByWidth` takes from `group` at `start` within `budget`.
int NumberAt(std::u16string_view group, int start, int budget) {
  return ToInt(CutByWidth(group, start, budget).piece);
}

// Every wait of a playback ends at once when the user holds Esc, and the
// playback with it: however long the key wait, the user gets the window
// back. Each group releases its modifiers before the next wait, so none is
// left held down.
KeysEnd WaitUnlessEsc(double seconds) {
  return platform::Current().clock->WaitUnless(seconds, [] { return EscPressed(); })
             ? KeysEnd::Played
             : KeysEnd::Stopped;
}

KeysEnd WaitKeyWait() {
  if (observer) observer->KeyWaitStarts(KeyWait);
  return WaitUnlessEsc(KeyWait);
}

KeysEnd PlayGroupToItsEnd(std::u16string_view group);

// Plays `group` `count` times, each after the key wait.
KeysEnd PlayRepeated(std::u16string_view group, std::int64_t count) {
  for (std::int64_t k = 0; k < count; ++k) {
    KeysEnd end = WaitKeyWait();
    if (end == KeysEnd::Played) end = PlayGroupToItsEnd(group);
    if (end != KeysEnd::Played) return end;
  }
  return KeysEnd::Played;
}

// A group that holds a repeat count after its first space ({UP 3}, ^{UP 3}):
// the group without the count, played count times.
KeysEnd PlayCounted(std::u16string_view group, std::size_t space) {
  const int n = static_cast<int>(group.size());
  const int s = static_cast<int>(space);
  const std::int64_t count = std::llabs(std::int64_t{NumberAt(group, s + 1, n - s - 2)});
  std::u16string once(group.substr(0, space));
  once += u'}';
  return PlayRepeated(once, count);
}

KeysEnd ActOnGroup(std::u16string_view group) {
  const int n = static_cast<int>(group.size());
  const std::size_t space = group.find(u' ');
  const bool hasSpace = space != std::u16string_view::npos;
  if (group[0] == u'{') {
    const int tenths = NumberAt(group, 1, n - 2);
    if (tenths > 0) {
      if (observer) observer->PauseStarts(tenths / 10.0);
      return WaitUnlessEsc(tenths / 10.0);
    }
    if (!hasSpace) return PlayRepeated(group, 1);
    return PlayCounted(group, space);
  }
  if (!hasSpace || group.find(u'{') == std::u16string_view::npos) return PlayRepeated(group, 1);
  return PlayCounted(group, space);
}

// Plays one group; a key the target does not take, or a front it lost, ends
// the group with every key it holds let go of.
KeysEnd PlayGroupToItsEnd(std::u16string_view group) {
  HeldModifiers held;
  std::uint8_t lastCode = 0;
  bool sentAny = false;
  std::size_t i = 0;
  while (i < group.size()) {
    std::u16string token;
    if (group[i] == u'{') {
      const std::size_t close = group.find(u'}', i + 1);
      const std::size_t end = close == std::u16string_view::npos ? group.size() : close;
      token = UpperText(group.substr(i + 1, end - i - 1));
      i = close == std::u16string_view::npos ? group.size() : close + 1;
    } else {
      token = UpperText(group.substr(i, 1));
      ++i;
    }
    if (token.empty()) {
      // An empty key name ends the group; nothing may stay held down.
      const KeysEnd released = held.ReleaseAll();
      return released == KeysEnd::Played ? KeysEnd::BadGroup : released;
    }
    std::uint8_t code = 0;
    if (!KeyLookup(token, code) && !FixedCharacterKey(token, code))
      code = static_cast<std::uint8_t>(token[0] & 0xFF);
    const bool modifier = token.size() == 1 && IsModifier(token[0]);
    KeysEnd end = modifier ? KeysEnd::Played : held.PressAgainIfLetGo();
    if (end != KeysEnd::Played) {
      held.LetGo();
      return end;
    }
    end = Send(code, false);
    if (end != KeysEnd::Played) {
      if (end != KeysEnd::LeftFront) Release(code);
      held.LetGo();
      return end;
    }
    lastCode = code;
    sentAny = true;
    if (modifier) {
      held.Hold(code);
      continue;
    }
    end = Send(code, true);
    if (end != KeysEnd::Played) {
      held.LetGo();
      return end;
    }
    end = held.ReleaseAll();
    if (end != KeysEnd::Played) return end;
  }
  if (sentAny) {
    const KeysEnd end = Send(lastCode, true);
    if (end != KeysEnd::Played) {
      held.LetGo();
      return end;
    }
  }
  return held.ReleaseAll();
}

}  // namespace

ScopedKeyTarget::ScopedKeyTarget(platform::WindowHandle window) : saved_(keyTarget) {
  keyTarget = window;
  const bool watched = platform::Current().keyboard->WatchKeysOf(window);
  if (Tracing())
    TraceStep(std::string("keys: paced by ") + std::to_string(window) +
              (watched ? "" : " (its thread cannot be watched)"));
}

ScopedKeyTarget::~ScopedKeyTarget() {
  keyTarget = saved_;
  platform::Current().keyboard->WatchKeysOf(saved_);
}

const char* KeysEndName(KeysEnd end) {
  switch (end) {
    case KeysEnd::Played:
      return "played";
    case KeysEnd::Stopped:
      return "stopped by Esc";
    case KeysEnd::BadGroup:
      return "an empty key name";
    case KeysEnd::NotTaken:
      return "a key not taken";
    case KeysEnd::LeftFront:
      return "the target lost the front";
    case KeysEnd::NoTarget:
      return "no target";
    case KeysEnd::NotInFront:
      return "the target not in front";
  }
  return "?";
}

unsigned long long KeyEventsSent() {
  return eventsSent;
}

KeysEnd PlayKeyString(std::u16string_view keys) {
  std::size_t i = 0;
  while (i < keys.size()) {
    const std::size_t end = GroupEnd(keys, i);
    const std::u16string_view group = keys.substr(i, end - i);
    if (observer) observer->Group(group);
    const KeysEnd played = ActOnGroup(group);
    if (played != KeysEnd::Played) {
      if (observer) observer->Stopped();
      return played;
    }
    i = end;
  }
  return KeysEnd::Played;
}

bool PlayGroup(std::u16string_view group) {
  return PlayGroupToItsEnd(group) == KeysEnd::Played;
}

ScopedPlaybackObserver::ScopedPlaybackObserver(PlaybackObserver& o) : saved_(observer) {
  observer = &o;
}

ScopedPlaybackObserver::~ScopedPlaybackObserver() {
  observer = saved_;
}
