#include "platform/Gui.h"

namespace platform {

int HeadlessGui::TextWidth(std::u16string_view text) {
  int width = 0;
  for (char16_t u : text)
    width += (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F) ? 7 : 13;
  return width;
}

}  // namespace platform
