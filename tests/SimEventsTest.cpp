// The comparison of event logs that every playback test reports through.
#include "platform/sim/SimEvents.h"

#include <gtest/gtest.h>

#include "tests/KeyEvents.h"

namespace {

using platform::sim::Differences;
using platform::sim::SimEventLog;

using key_events::D;
using key_events::U;

// An empty report means a match. Otherwise it lists both logs merged in order: two spaces before a
// shared entry, a minus before one only expected, a plus before one only received.
TEST(SimEvents, DifferencesMarkEveryMissingAndSpuriousEntry) {
  const SimEventLog alt = {D(0x12), D('S'), U('S'), U(0x12)};
  struct Case {
    const char* label;
    SimEventLog expected, actual;
    std::string report;
  } cases[] = {
      {"the same", alt, alt, ""},
      {"one missing, one spurious",
       alt,
       {D(0x12), D('C'), U('S'), U(0x12)},
       "the events differ:\n  down Alt\n- down S   missing\n+ down C   spurious\n  up S\n"
       "  up Alt\n"},
      {"spurious at the end",
       {D('A')},
       {D('A'), U('A'), U('A')},
       "the events differ:\n  down A\n+ up A   spurious\n+ up A   spurious\n"},
      {"an optional entry absent", {D('A'), D(0x1B).Optional(), U('A')}, {D('A'), U('A')}, ""},
      {"an optional entry present", {D('A'), D(0x1B).Optional()}, {D('A'), D(0x1B)}, ""},
      {"nothing came", {D(0x09)}, {}, "the events differ:\n- down Tab   missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The expected log goes first: swapped, missing and spurious would change places. With S
    // expected down but C received, only those two lines are marked, and the up S after them still
    // pairs.
    EXPECT_EQ(Differences(c.expected, c.actual), c.report);
  }
}

}  // namespace
