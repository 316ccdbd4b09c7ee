// What the main window asks of the desktop besides its own windows: the
// Yes/No confirmation box, a message box for a failure the user must know
// of, the width of a text in the form's font, and the screen's work areas.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A rectangle in screen pixels; right and bottom lie just outside.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The form's font: every control of the tool and every measurement of text
// uses it.
inline constexpr std::u16string_view kFormFontName = u"Tahoma";
inline constexpr int kFormFontHeight = 13;  // character height in pixels

class Gui {
 public:
  virtual ~Gui() = default;
  // True for Yes.
  virtual bool ConfirmYesNo(std::u16string_view question) = 0;
  // A message with an OK button, for a failure that would otherwise go
  // unnoticed (the settings could not be saved).
  virtual void ShowError(std::u16string_view message) = 0;
  // Width in pixels of `text` in the form's font.
  virtual int TextWidth(std::u16string_view text) = 0;
  // The work area (the screen without the taskbar) of the monitor nearest
  // to `window`.
  virtual ScreenRect WorkAreaNearest(const ScreenRect& window) = 0;
};

// Without a desktop: nobody answers Yes, messages go nowhere, widths are
// estimated from the display width of the text (7 pixels per half-width
// unit, 13 otherwise), and there is one screen of `workArea`.
class HeadlessGui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view) override { return false; }
  void ShowError(std::u16string_view) override {}
  int TextWidth(std::u16string_view text) override;
  ScreenRect WorkAreaNearest(const ScreenRect&) override { return workArea; }
  ScreenRect workArea{0, 0, 1920, 1040};
};

}  // namespace platform
