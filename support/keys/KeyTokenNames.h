// The stand-in host's key tokens as a person reads the keys: what its
// line-attribute dialog shows while the keys arrive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "~09" reads "Shift+Tab", "20" "Space", "35" "5", "@53" "Alt+S"; a code
// without a name of its own reads as "key" and its hexadecimal code.
std::string KeyTokenAsRead(std::string_view token);

// The tokens as read, one space between two keys.
std::string KeyTokensAsRead(const std::vector<std::string>& tokens);
