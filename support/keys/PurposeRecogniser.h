// How the stand-in host's line-attribute dialog tells what was typed into it:
// it keeps the key-downs that reached it, as tokens, and looks for the purpose
// whose composed key string gives the same tokens when played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One key-down as the dialog saw it: the modifiers held, then the code in
// hexadecimal ("~09" for Shift+Tab, "35" for the digit 5). Modifier keys
// themselves give no token.
std::string KeyToken(std::uint8_t virtualKey, bool ctrl, bool alt, bool shift);

// The tokens that playing `keys` gives, followed by the modifier state that
// the playback itself produces.
std::vector<std::string> TokensOfKeyString(std::u16string_view keys);

struct RecognisedPurpose {
  int colour, type, width;
};

// The purpose (colour, type and width, each -1 when not typed) whose key
// string gives `tokens` in a dialog with or without the "線  色  １" control;
// nothing when no purpose does.
std::optional<RecognisedPurpose> RecognisePurpose(const std::vector<std::string>& tokens,
                                                  bool colour1Control);
