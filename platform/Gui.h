// What the main window asks of the desktop besides its own windows: the
// Yes/No confirmation box and the width of a text in the form's font.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Gui {
 public:
  virtual ~Gui() = default;
  // True for Yes.
  virtual bool ConfirmYesNo(std::u16string_view question) = 0;
  // Width in pixels of `text` in the form's font (Tahoma, 13 pixels high).
  virtual int TextWidth(std::u16string_view text) = 0;
};

// Without a desktop: nobody answers Yes, and widths are estimated from the
// display width of the text (7 pixels per half-width unit).
class HeadlessGui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view) override { return false; }
  int TextWidth(std::u16string_view text) override;
};

}  // namespace platform
