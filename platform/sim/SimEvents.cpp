/*
 * Turns logged events into text and compares an expected log with an actual one. Describe and
 * Readable share the wording of waits and activation calls but differ on keys, hex codes in one
 * and names in the other. Differences pairs entries through Matches, which knows the wildcard
 * window, and prints the aligned result with Readable.
 */
#include "platform/sim/SimEvents.h"

#include <algorithm>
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
      // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, not
      // 0.30000000000000004.
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, event.seconds,
                                     std::chars_format::general, 15);
      // to_chars writes no terminating null, so the string is built from the range up to end.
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
  // The virtual-key codes of digits and letters equal their ASCII codes, so 0x53 is S.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // F1 is 0x70, so 0x70 - 0x6F gives 1, and 0x87 gives F24.
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x6F);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", key);
  return buffer;
}

}  // namespace

std::string Readable(const SimEvent& event) {
  const bool key = event.kind == SimEvent::Kind::KeyDown || event.kind == SimEvent::Kind::KeyUp;
  std::string text = key ? std::string(event.kind == SimEvent::Kind::KeyDown ? "down " : "up ") +
                               KeyName(event.key)
                         : WithoutWindow(event);
  // Tested first, because kAnyWindow is not zero either and would print as a huge number.
  if (event.window == kAnyWindow)
    text += " @any";
  else if (event.window)
    text += " @" + std::to_string(event.window);
  return text;
}

namespace {

// Not symmetric: only the expected side may hold the wildcard window. The optional flag is left
// out, so an optional entry that did come matches a plain one, which operator== would refuse.
// Seconds must be exactly equal.
bool Matches(const SimEvent& expected, const SimEvent& actual) {
  return expected.kind == actual.kind && expected.key == actual.key &&
         expected.seconds == actual.seconds &&
         (expected.window == kAnyWindow || expected.window == actual.window);
}

}  // namespace

// Replays the log into one flag per key code, so repeated key-downs count once and names come in
// code order, not in the order of pressing. Down 12, down 53, up 12 leaves "S".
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

std::string Differences(const SimEventLog& expected, const SimEventLog& actual) {
  // The longest run of entries both lists hold in order, as a table of the
  // agreements from each pair of positions on.
  const std::size_t n = expected.size(), m = actual.size();
  // The extra row and column stay 0 and stand for an exhausted list. Filling runs from the end
  // because each cell needs its neighbours at i + 1 and j + 1.
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] = Matches(expected[i], actual[j]) ? common[i + 1][j + 1] + 1
                                                     : std::max(common[i + 1][j], common[i][j + 1]);
  std::string report;
  bool differ = false;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    // Follows the table from the start. With down Alt, down Tab, up Alt expected and down Alt, up
    // Alt seen, the Alts pair first; then common[2][1] = 1 beats common[1][2] = 0, so Tab is
    // reported missing and up Alt still pairs. On a tie the missing entry is listed before the
    // spurious one.
    if (i < n && j < m && Matches(expected[i], actual[j])) {
      report += "  " + Readable(actual[j]) + "\n";
      ++i, ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      if (expected[i].optional) {
        report += "  (" + Readable(expected[i]) + ": optional, absent)\n";
      } else {
        report += "- " + Readable(expected[i]) + "   missing\n";
        differ = true;
      }
      ++i;
    } else {
      report += "+ " + Readable(actual[j]) + "   spurious\n";
      differ = true;
      ++j;
    }
  }
  return differ ? "the events differ:\n" + report : std::string();
}

}  // namespace platform::sim
