/*
 * Measures text without system calls of its own: the widest of several through the virtual
 * TextWidth, and a per-unit estimate for the headless case.
 */
#include "platform/Gui.h"

#include <algorithm>

namespace platform {

int Gui::WidestText(std::span<const std::u16string> texts, std::u16string_view suffix) {
  int widest = 0;
  std::u16string text;
  for (const std::u16string& t : texts) {
    text.assign(t).append(suffix);
    widest = std::max(widest, TextWidth(text));
  }
  return widest;
}

int HeadlessGui::TextWidth(std::u16string_view text) {
  int width = 0;
  // Goes by UTF-16 units, so a surrogate pair adds 26.
  for (char16_t u : text)
    width += (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F) ? 7 : 13;
  return width;
}

}  // namespace platform
