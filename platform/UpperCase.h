// Our own upper-casing, for the builds that have no locale service of the
// host's kind: ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic, and
// the full-width Latin letters of Japanese text. One unit maps to one unit.
#pragma once

#include <string>
#include <string_view>

namespace platform {

char16_t UpperUnit(char16_t unit);
std::u16string UpperUnits(std::u16string_view text);

}  // namespace platform
