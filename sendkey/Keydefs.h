// The key names of the key-string language and their virtual-key codes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The modifier keys that the prefixes ~ ^ @ hold down.
inline constexpr std::uint8_t kShiftKey = 0x10, kCtrlKey = 0x11, kAltKey = 0x12;

struct KeyName {
  std::u16string_view name;  // upper case
  std::uint8_t code;
};

extern const std::array<KeyName, 31> KeyNameTable;

// Upper-cases `name` and looks it up in table order; on a match sets `code`
// and returns true, else leaves `code` alone and returns false.
bool KeyLookup(std::u16string_view name, std::uint8_t& code);
