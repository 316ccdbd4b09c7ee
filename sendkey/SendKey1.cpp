#include "sendkey/SendKey1.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/MyFunc.h"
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

void Send(std::uint8_t code, bool keyUp) {
  platform::Current().keyboard->SendKeyEvent(code, keyUp);
}

struct HeldModifiers {
  bool ctrl = false, alt = false, shift = false;

  void Hold(std::uint8_t code) {
    if (code == kCtrlKey) ctrl = true;
    if (code == kAltKey) alt = true;
    if (code == kShiftKey) shift = true;
  }
  // Key-ups always in the order Ctrl, Alt, Shift.
  void ReleaseAll() {
    if (ctrl) Send(kCtrlKey, true);
    if (alt) Send(kAltKey, true);
    if (shift) Send(kShiftKey, true);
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
bool WaitUnlessEsc(double seconds) {
  return platform::Current().clock->WaitUnless(seconds, [] { return EscPressed(); });
}

bool WaitKeyWait() {
  if (observer) observer->KeyWaitStarts(KeyWait);
  return WaitUnlessEsc(KeyWait);
}

// Plays `group` `count` times, each after the key wait; false when it fails
// or the user stops it.
bool PlayRepeated(std::u16string_view group, std::int64_t count) {
  for (std::int64_t k = 0; k < count; ++k) {
    if (!WaitKeyWait() || !PlayGroup(group)) return false;
  }
  return true;
}

// A group that holds a repeat count after its first space ({UP 3}, ^{UP 3}):
// the group without the count, played count times.
bool PlayCounted(std::u16string_view group, std::size_t space) {
  const int n = static_cast<int>(group.size());
  const int s = static_cast<int>(space);
  const std::int64_t count = std::llabs(std::int64_t{NumberAt(group, s + 1, n - s - 2)});
  std::u16string once(group.substr(0, space));
  once += u'}';
  return PlayRepeated(once, count);
}

bool ActOnGroup(std::u16string_view group) {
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

}  // namespace

void PlayKeyString(std::u16string_view keys) {
  std::size_t i = 0;
  while (i < keys.size()) {
    const std::size_t end = GroupEnd(keys, i);
    const std::u16string_view group = keys.substr(i, end - i);
    if (observer) observer->Group(group);
    if (!ActOnGroup(group)) {
      if (observer) observer->Stopped();
      return;
    }
    i = end;
  }
}

bool PlayGroup(std::u16string_view group) {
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
      held.ReleaseAll();
      return false;
    }
    std::uint8_t code = 0;
    if (!KeyLookup(token, code) && !FixedCharacterKey(token, code))
      code = static_cast<std::uint8_t>(token[0] & 0xFF);
    Send(code, false);
    lastCode = code;
    sentAny = true;
    if (token.size() == 1 && IsModifier(token[0])) {
      held.Hold(code);
    } else {
      Send(code, true);
      held.ReleaseAll();
    }
  }
  if (sentAny) Send(lastCode, true);
  held.ReleaseAll();
  return true;
}

ScopedPlaybackObserver::ScopedPlaybackObserver(PlaybackObserver& o) : saved_(observer) {
  observer = &o;
}

ScopedPlaybackObserver::~ScopedPlaybackObserver() {
  observer = saved_;
}
