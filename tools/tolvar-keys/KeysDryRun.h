// The dry run of a key string: what the real playback would do, step by step,
// played on the recording keyboard and the virtual clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line per step: "group TEXT" for each group as cut, then its steps as
// "wait S", "pause S", "down XX", "up XX", and "stop" where a failure ends
// the playback. `keyWait` is the wait before each group, in seconds.
std::vector<std::u16string> DryRunKeyString(std::u16string_view keys, double keyWait);
