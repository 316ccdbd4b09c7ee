/*
 * Pins the text DryRunKeyString gives for a key string: a "group" line, then its waits, pauses and
 * key events with the key codes in hex, such as 12 for Alt.
 */
#include "support/keys/KeysDryRun.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"

namespace {

std::string LinesAsText(const std::vector<std::u16string>& lines) {
  std::string out;
  for (const auto& line : lines) out += Narrow(line) + "\n";
  return out;
}

TEST(KeysDryRun, PrintsGroupsWaitsPausesAndKeys) {
  EXPECT_EQ(LinesAsText(DryRunKeyString(u"@SC{5}", 0.2)),
            "group @S\nwait 0.2\ndown 12\ndown 53\nup 53\nup 12\nup 53\n"
            "group C\nwait 0.2\ndown 43\nup 43\nup 43\n"
            "group {5}\npause 0.5\n");
  EXPECT_EQ(LinesAsText(DryRunKeyString(u"{TAB 2}", 0)),
            "group {TAB 2}\nwait 0\ndown 09\nup 09\nup 09\nwait 0\ndown 09\nup 09\nup 09\n");
}

// Ctrl (11) still comes up before "stop", and the "a" after the failed group gives no line.
TEST(KeysDryRun, ShowsWhereAFailureStops) {
  EXPECT_EQ(LinesAsText(DryRunKeyString(u"^{}a", 0.2)),
            "group ^{}\nwait 0.2\ndown 11\nup 11\nstop\n");
}

}  // namespace
