#include "platform/sim/SimEvents.h"

#include <charconv>
#include <cstdio>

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

}  // namespace

std::string Describe(const SimEvent& event) {
  std::string text = WithoutWindow(event);
  if (event.window) text += " @" + std::to_string(event.window);
  return text;
}

std::string FirstDifference(const SimEventLog& expected, const SimEventLog& actual) {
  const std::size_t n = expected.size() < actual.size() ? expected.size() : actual.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!(expected[i] == actual[i]))
      return "at " + std::to_string(i) + ": expected " + Describe(expected[i]) + ", got " +
             Describe(actual[i]);
  }
  if (expected.size() == actual.size()) return {};
  if (expected.size() > actual.size())
    return "at " + std::to_string(n) + ": expected " + Describe(expected[n]) + ", got the end";
  return "at " + std::to_string(n) + ": expected the end, got " + Describe(actual[n]);
}

}  // namespace platform::sim
