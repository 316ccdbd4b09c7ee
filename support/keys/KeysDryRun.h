// The dry run of a key string: what the real playback would do, step by step,
// played on the recording keyboard and the virtual clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One line per step: "group TEXT" for each group as cut, then its steps as
// "wait S", "pause S", "down XX", "up XX", and "stop" where a failure ends
// the playback. `keyWait` is the wait before each group, in seconds.
std::vector<std::u16string> DryRunKeyString(std::u16string_view keys, double keyWait);

// The same lines, each handed to `line` as it comes. When `line` returns
// false the playback stops at its next wait and the result is false.
using DryRunLine = std::function<bool(std::u16string_view)>;
bool DryRunKeyString(std::u16string_view keys, double keyWait, const DryRunLine& line);
