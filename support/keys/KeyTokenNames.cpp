#include "support/keys/KeyTokenNames.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

struct NamedKey {
  std::uint8_t code;
  std::string_view name;
};

// The names printed on a keyboard, for the keys that a key string can send.
constexpr std::array<NamedKey, 16> kNamedKeys = {{
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "PgUp"},
    {0x22, "PgDn"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x2C, "PrtSc"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
}};

std::string KeyName(std::uint8_t code) {
  for (const NamedKey& key : kNamedKeys)
    if (key.code == code) return std::string(key.name);
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::string(1, static_cast<char>(code));
  if (code >= 0x70 && code <= 0x7B) return "F" + std::to_string(code - 0x6F);
  if (code >= 0x60 && code <= 0x69) return "Num" + std::to_string(code - 0x60);
  switch (code) {
    case 0x6A:
      return "Num*";
    case 0x6B:
      return "Num+";
    case 0x6D:
      return "Num-";
    case 0x6E:
      return "Num.";
    case 0x6F:
      return "Num/";
    case 0xBC:
      return ",";
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("key ") + kHex[code >> 4] + kHex[code & 0xF];
}

}  // namespace

std::string KeyTokenAsRead(std::string_view token) {
  std::string read;
  std::size_t i = 0;
  for (; i < token.size(); ++i) {
    if (token[i] == '^')
      read += "Ctrl+";
    else if (token[i] == '@')
      read += "Alt+";
    else if (token[i] == '~')
      read += "Shift+";
    else
      break;
  }
  unsigned code = 0;
  const std::string_view hex = token.substr(i);
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
  if (error != std::errc() || end != hex.data() + hex.size() || code > 0xFF)
    return read + std::string(hex);
  return read + KeyName(static_cast<std::uint8_t>(code));
}

std::string KeyTokensAsRead(const std::vector<std::string>& tokens) {
  std::string read;
  for (const std::string& token : tokens) {
    if (!read.empty()) read += ' ';
    read += KeyTokenAsRead(token);
  }
  return read;
}
