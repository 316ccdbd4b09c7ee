#include "platform/sim/SimEvents.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace platform::sim {

namespace {

std::string WithoutWindow(const SimEvent& event) {
  char buffer[48];
  switch (event.kind) {
    case SimEvent::Kind::KeyDown:
      std::snprintf(buffer, sizeof buffer, "down %02X", event.key);
      return buffer;
    case SimEvent::Kind::KeyUp:
      std::snprintf(buffer, sizeof buffer, "up %02X", event.key);
      return buffer;
    case SimEvent::Kind::Wait: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, event.seconds,
                                     std::chars_format::general, 15);
      return "wait " + std::string(buffer, ec == std::errc() ? end : buffer);
    }
    case SimEvent::Kind::Show:
      return "show";
    case SimEvent::Kind::Restore:
      return "restore";
    case SimEvent::Kind::Foreground:
      return "foreground";
  }
  return "?";
}

// A key's name for people: Alt, Tab, S, 5, or its code.
std::string KeyName(std::uint8_t key) {
  static const struct {
    std::uint8_t code;
    const char* name;
  } kNames[] = {{0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x10, "Shift"}, {0x11, "Ctrl"},
                {0x12, "Alt"},  {0x1B, "Esc"},  {0x20, "Space"}, {0x21, "PgUp"},  {0x22, "PgDn"},
                {0x23, "End"},  {0x24, "Home"}, {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},
                {0x28, "Down"}, {0x2D, "Ins"},  {0x2E, "Del"}};
  for (const auto& n : kNames)
    if (n.code == key) return n.name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x6F);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", key);
  return buffer;
}

std::string Readable(const SimEvent& event) {
  const bool key = event.kind == SimEvent::Kind::KeyDown || event.kind == SimEvent::Kind::KeyUp;
  std::string text = key ? std::string(event.kind == SimEvent::Kind::KeyDown ? "down " : "up ") +
                               KeyName(event.key)
                         : WithoutWindow(event);
  if (event.window == kAnyWindow)
    text += " @any";
  else if (event.window)
    text += " @" + std::to_string(event.window);
  return text;
}

bool Matches(const SimEvent& expected, const SimEvent& actual) {
  if (expected.window != kAnyWindow) return expected == actual;
  return expected.kind == actual.kind && expected.key == actual.key &&
         expected.seconds == actual.seconds;
}

}  // namespace

std::string KeysHeld(const SimEventLog& log) {
  bool down[256] = {};
  for (const SimEvent& e : log) {
    if (e.kind == SimEvent::Kind::KeyDown) down[e.key] = true;
    if (e.kind == SimEvent::Kind::KeyUp) down[e.key] = false;
  }
  std::string held;
  for (int k = 0; k < 256; ++k)
    if (down[k]) held += (held.empty() ? "" : " ") + KeyName(static_cast<std::uint8_t>(k));
  return held;
}

std::string Describe(const SimEvent& event) {
  std::string text = WithoutWindow(event);
  if (event.window) text += " @" + std::to_string(event.window);
  return text;
}

std::string FirstDifference(const SimEventLog& expected, const SimEventLog& actual) {
  const std::size_t n = expected.size() < actual.size() ? expected.size() : actual.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!Matches(expected[i], actual[i]))
      return "at " + std::to_string(i) + ": expected " + Readable(expected[i]) + ", got " +
             Readable(actual[i]);
  }
  if (expected.size() == actual.size()) return {};
  if (expected.size() > actual.size())
    return "at " + std::to_string(n) + ": expected " + Readable(expected[n]) + ", got the end";
  return "at " + std::to_string(n) + ": expected the end, got " + Readable(actual[n]);
}

}  // namespace platform::sim
