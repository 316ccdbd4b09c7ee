/*
 * Checks key string playback event by event on a simulated keyboard. A string is cut into groups,
 * and each group is expected as a wait followed by its key-downs and key-ups. Most tests hand
 * tables of strings and expected logs to one helper, which plays each string on a fresh platform
 * and also checks that no key is left held. The remaining tests cover the result of a single
 * group, the key wait and ending a playback with Esc.
 */
#include "sendkey/SendKey1.h"

#include <gtest/gtest.h>

#include "platform/sim/SimPlatform.h"
#include "sendkey/Keydefs.h"
#include "tests/TestSupport.h"

namespace {

using platform::sim::Differences;
using platform::sim::SimEvent;
using platform::sim::SimEventLog;

SimEvent D(std::uint8_t key) {
  return SimEvent::Down(key);
}
SimEvent U(std::uint8_t key) {
  return SimEvent::Up(key);
}
SimEvent W(double seconds) {
  return SimEvent::WaitOf(seconds);
}

constexpr std::uint8_t Ctrl = kCtrlKey, Alt = kAltKey, Shift = kShiftKey, Tab = 0x09, Space = 0x20,
                       Enter = 0x0D, Up = 0x26;

// Plays a key string on the recording keyboard with the given key wait.
SimEventLog Played(std::u16string_view keys, double wait = 0.2) {
  // The simulated platform must exist before the playback so that it receives the events. A new
  // one for each string keeps the logs apart.
  platform::sim::SimPlatform sim;
  ScopedKeyWait scoped(wait);
  PlayKeyString(keys);
  return sim.log;
}

struct PlaybackCase {
  const char* label;
  std::u16string_view keys;
  SimEventLog expected;
};

void CheckAll(const std::vector<PlaybackCase>& cases) {
  for (const PlaybackCase& c : cases) {
    SCOPED_TRACE(c.label);
    const SimEventLog played = Played(c.keys);
    EXPECT_EQ(Differences(c.expected, played), "");
    // Checked apart from the sequence, so that an expected log which itself leaves a key down
    // fails too.
    EXPECT_EQ(platform::sim::KeysHeld(played), "");
  }
}

// A group presses its modifiers, then presses and releases the key, releases the modifiers and
// releases the key once more. A modifier covers one group only: in @SC, Alt is up again before C.
// A repeat count plays the group again in full, so {TAB 3} gives three waits.
TEST(SendKey1, CutsGroupsAndPlaysEachAfterTheWait) {
  CheckAll({
      {"@SC",
       u"@SC",
       {W(0.2), D(Alt), D('S'), U('S'), U(Alt), U('S'), W(0.2), D('C'), U('C'), U('C')}},
      {"{TAB 3} and a space",
       u"{TAB 3} ",
       {W(0.2), D(Tab), U(Tab), U(Tab), W(0.2), D(Tab), U(Tab), U(Tab), W(0.2), D(Tab), U(Tab),
        U(Tab), W(0.2), D(Space), U(Space), U(Space)}},
      {"~{TAB}", u"~{TAB}", {W(0.2), D(Shift), D(Tab), U(Tab), U(Shift), U(Tab)}},
      {"{ENTER}", u"{ENTER}", {W(0.2), D(Enter), U(Enter), U(Enter)}},
  });
}

// A letter is sent as its key without Shift in either case. An unknown name in braces is not an
// error: {FOO} types F.
TEST(SendKey1, KeyNamesAndCharacters) {
  CheckAll({
      {"names ignore case", u"{enter}", {W(0.2), D(Enter), U(Enter), U(Enter)}},
      {"Esc", u"{Esc}", {W(0.2), D(0x1B), U(0x1B), U(0x1B)}},
      {"ESCAPE", u"{ESCAPE}", {W(0.2), D(0x1B), U(0x1B), U(0x1B)}},
      {"SPC", u"{SPC}", {W(0.2), D(Space), U(Space), U(Space)}},
      {"lower-case letter without Shift", u"a", {W(0.2), D('A'), U('A'), U('A')}},
      {"digit on the main keyboard", u"1", {W(0.2), D(0x31), U(0x31), U(0x31)}},
      {"minus on the keypad", u"-", {W(0.2), D(0x6D), U(0x6D), U(0x6D)}},
      {"braced plus", u"{+}", {W(0.2), D(0x6B), U(0x6B), U(0x6B)}},
      {"comma", u",", {W(0.2), D(0xBC), U(0xBC), U(0xBC)}},
      {"percent is Left", u"%", {W(0.2), D(0x25), U(0x25), U(0x25)}},
      {"unknown name types its first letter", u"{FOO}", {W(0.2), D('F'), U('F'), U('F')}},
  });
}

// A number alone in braces is a pause in tenths of a second, 12 giving 1.2, and takes the place of
// the key wait. {0} is the exception and types the digit. In a repeat count the sign is ignored,
// while a count of 0 drops the group together with its wait.
TEST(SendKey1, PausesAndRepeats) {
  CheckAll({
      {"{12} pauses 1.2 s", u"{12}", {W(1.2)}},
      {"{5} then a key: no key wait for the pause",
       u"{5}a",
       {W(0.5), W(0.2), D('A'), U('A'), U('A')}},
      {"{0} is the key 0", u"{0}", {W(0.2), D('0'), U('0'), U('0')}},
      {"{UP 0} sends nothing", u"{UP 0}", {}},
      {"{UP -2} twice", u"{UP -2}", {W(0.2), D(Up), U(Up), U(Up), W(0.2), D(Up), U(Up), U(Up)}},
      {"^{UP 2} each with its wait",
       u"^{UP 2}",
       {W(0.2), D(Ctrl), D(Up), U(Up), U(Ctrl), U(Up), W(0.2), D(Ctrl), D(Up), U(Up), U(Ctrl),
        U(Up)}},
      {"caret space is Ctrl+Space once",
       u"^ ",
       {W(0.2), D(Ctrl), D(Space), U(Space), U(Ctrl), U(Space)}},
      {"1{TAB 2} and a space",
       u"1{TAB 2} ",
       {W(0.2), D('1'), U('1'), U('1'), W(0.2), D(Tab), U(Tab), U(Tab), W(0.2), D(Tab), U(Tab),
        U(Tab), W(0.2), D(Space), U(Space), U(Space)}},
      {"empty string", u"", {}},
  });
}

// Modifiers go down in the order written but come up as Ctrl, Alt, Shift. In ^~@^a the first group
// ends after its fourth mark, so the letter forms a group of its own and is typed without
// modifiers.
TEST(SendKey1, Modifiers) {
  CheckAll({
      {"^@~x releases X, Ctrl, Alt, Shift, then X",
       u"^@~x",
       {W(0.2), D(Ctrl), D(Alt), D(Shift), D('X'), U('X'), U(Ctrl), U(Alt), U(Shift), U('X')}},
      {"^~@^a is two groups",
       u"^~@^a",
       {W(0.2), D(Ctrl), D(Shift), D(Alt), D(Ctrl), U(Ctrl), U(Ctrl), U(Alt), U(Shift), W(0.2),
        D('A'), U('A'), U('A')}},
      {"~{TAB 2}",
       u"~{TAB 2}",
       {W(0.2), D(Shift), D(Tab), U(Tab), U(Shift), U(Tab), W(0.2), D(Shift), D(Tab), U(Tab),
        U(Shift), U(Tab)}},
  });
}

// {} fails its group: the rest is dropped and no modifier stays held.
TEST(SendKey1, AnEmptyKeyNameStopsThePlayback) {
  // The wait before the failing group has already happened, so it stays in the log.
  CheckAll({
      {"{} stops", u"a{}b", {W(0.2), D('A'), U('A'), U('A'), W(0.2)}},
      {"^{} releases Ctrl", u"^{}x", {W(0.2), D(Ctrl), U(Ctrl)}},
      {"^@{} releases Ctrl and Alt in order", u"^@{}", {W(0.2), D(Ctrl), D(Alt), U(Ctrl), U(Alt)}},
      {"{} in a repeat stops the repeats", u"^{ 2}x", {W(0.2), D(Ctrl), U(Ctrl)}},
  });
  // Played directly, a group has no wait in front, since that belongs to the playback of the whole
  // string. It returns false on failure, and the next group plays normally.
  platform::sim::SimPlatform sim;
  EXPECT_FALSE(PlayGroup(u"~{}"));
  EXPECT_EQ(Differences({D(Shift), U(Shift)}, sim.log), "");
  EXPECT_TRUE(PlayGroup(u"x"));
}

// A modifier with no key after it is still pressed and released, and a brace left open takes the
// rest of the string as the key name.
TEST(SendKey1, UnfinishedStringsEndAtTheEnd) {
  CheckAll({
      {"modifier at the end",
       u"a^",
       {W(0.2), D('A'), U('A'), U('A'), W(0.2), D(Ctrl), U(Ctrl), U(Ctrl)}},
      {"unclosed brace", u"{TAB", {W(0.2), D(Tab), U(Tab), U(Tab)}},
  });
}

TEST(SendKey1, KeyWaitIsTheWaitBeforeEachGroup) {
  // A key wait of 0 is still logged as a wait.
  EXPECT_EQ(Differences({W(0), D('A'), U('A'), U('A')}, Played(u"a", 0)), "");
  EXPECT_EQ(Differences({W(1.5), D('A'), U('A'), U('A')}, Played(u"a", 1.5)), "");
}

// Holding Esc ends any playback at its next wait, however long the wait
// or the repeat count: the group before it has released its modifiers.
TEST(SendKey1, HoldingEscEndsALongPlayback) {
  struct Case {
    const char* label;
    std::u16string_view keys;
    // Number of the look at Esc, counted from 1, from which the key reads as held. With 2, @SC
    // plays Alt+S and stops at the wait before C, which is logged although Esc ends it.
    int escFromPoll;
    SimEventLog expected;
  } cases[] = {
      {"held from the start", u"@SC", 1, {W(123456)}},
      {"after Alt+S", u"@SC", 2, {W(123456), D(Alt), D('S'), U('S'), U(Alt), U('S'), W(123456)}},
      {"in a huge repeat",
       u"{UP 2147483647}",
       3,
       {W(123456), D(Up), U(Up), U(Up), W(123456), D(Up), U(Up), U(Up), W(123456)}},
      {"during a pause", u"{9999}a", 1, {W(999.9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::sim::SimPlatform sim;
    sim.keyboard.EscRule([&](int poll) { return poll >= c.escFromPoll; });
    // The wait is far longer than a test could really last; the simulated clock only records it.
    ScopedKeyWait longWait(123456);
    PlayKeyString(c.keys);
    EXPECT_EQ(Differences(c.expected, sim.log), "");
  }
}

}  // namespace
