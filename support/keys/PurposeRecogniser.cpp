#include "support/keys/PurposeRecogniser.h"

#include <algorithm>
#include <cstdio>

#include "app/LineAttrKeys.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/Keydefs.h"
#include "sendkey/SendKey1.h"

namespace {

bool IsModifierKey(std::uint8_t vk) {
  return vk == kShiftKey || vk == kCtrlKey || vk == kAltKey;
}

// The valid values of the purpose table.
std::vector<int> Colours() {
  std::vector<int> v{-1};
  for (int c = 1; c <= 9; ++c) v.push_back(c);
  for (int c = 101; c <= 116; ++c) v.push_back(c);
  return v;
}

std::vector<int> Types() {
  std::vector<int> v{-1};
  for (int t = 1; t <= 9; ++t) v.push_back(t);
  for (int t = 11; t <= 19; ++t) v.push_back(t);
  for (int t = 31; t <= 45; ++t) v.push_back(t);
  return v;
}

// The width is typed as digits between Shift+Tab and Tab; -1 when absent.
int WidthTyped(const std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] != "~09") continue;
    int width = 0, digits = 0;
    for (std::size_t k = i + 1; k < tokens.size() && tokens[k].size() == 2 && tokens[k][0] == '3';
         ++k, ++digits) {
      width = width * 10 + (tokens[k][1] - '0');
      if (width > 30000) return -2;
    }
    return digits ? width : -2;
  }
  return -1;
}

}  // namespace

std::string KeyToken(std::uint8_t virtualKey, bool ctrl, bool alt, bool shift) {
  char code[3];
  std::snprintf(code, sizeof code, "%02X", virtualKey);
  return std::string(ctrl ? "^" : "") + (alt ? "@" : "") + (shift ? "~" : "") + code;
}

std::vector<std::string> TokensOfKeyString(std::u16string_view keys) {
  platform::sim::SimPlatform sim;
  {
    ScopedKeyWait noWait(0);
    PlayKeyString(keys);
  }
  std::vector<std::string> tokens;
  bool ctrl = false, alt = false, shift = false;
  for (const auto& e : sim.log) {
    const bool down = e.kind == platform::sim::SimEvent::Kind::KeyDown;
    if (!down && e.kind != platform::sim::SimEvent::Kind::KeyUp) continue;
    if (e.key == kCtrlKey) ctrl = down;
    if (e.key == kAltKey) alt = down;
    if (e.key == kShiftKey) shift = down;
    if (down && !IsModifierKey(e.key)) tokens.push_back(KeyToken(e.key, ctrl, alt, shift));
  }
  return tokens;
}

std::optional<RecognisedPurpose> RecognisePurpose(const std::vector<std::string>& tokens,
                                                  bool colour1Control) {
  const int width = WidthTyped(tokens);
  if (width == -2) return std::nullopt;
  // A composed string is the focus prefix and the width part, then the colour
  // and type part with the final Enter; groups never span the joins, so its
  // tokens are those of the two pieces one after the other.
  const std::u16string withoutColourAndType = ComposeLineAttrKeys(-1, -1, width, colour1Control);
  std::vector<std::string> head = TokensOfKeyString(withoutColourAndType);
  head.pop_back();  // the Enter
  if (tokens.size() < head.size() || !std::equal(head.begin(), head.end(), tokens.begin()))
    return std::nullopt;
  const std::vector<std::string> rest(tokens.begin() + static_cast<std::ptrdiff_t>(head.size()),
                                      tokens.end());
  struct ColourAndType {
    int colour, type;
    std::vector<std::string> tokens;
  };
  static const std::vector<ColourAndType> table = [] {
    std::vector<ColourAndType> all;
    for (int c : Colours())
      for (int t : Types())
        all.push_back({c, t, TokensOfKeyString(ComposeLineAttrKeys(c, t, -1, false))});
    return all;
  }();
  for (const ColourAndType& entry : table)
    if (entry.tokens == rest) return RecognisedPurpose{entry.colour, entry.type, width};
  return std::nullopt;
}
