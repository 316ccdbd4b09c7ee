// What the main window asks of the desktop besides its own windows: the
// Yes/No confirmation box, a message box for a failure the user must know
// of, the width of a text in the form's font, and the screen's work areas.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ScreenRect.h"

namespace platform {

// The form's font: every control of the tool and every measurement of text
// uses it.
inline constexpr std::u16string_view kFormFontName = u"Tahoma";
inline constexpr int kFormFontHeight = 13;  // character height in pixels

class Gui {
 public:
  virtual ~Gui() = default;
  // True for Yes. `yesByDefault` says which answer Enter gives.
  virtual bool ConfirmYesNo(std::u16string_view question, bool yesByDefault) = 0;
  // A message with an OK button, for a failure that would otherwise go
  // unnoticed (the settings could not be saved).
  virtual void ShowError(std::u16string_view message) = 0;
  // Width in pixels of `text` in the form's font.
  virtual int TextWidth(std::u16string_view text) = 0;
  // The width of the widest of `texts`, each with `suffix` after it, in the
  // form's font (0 for no text): many texts measured at once.
  virtual int WidestText(std::span<const std::u16string> texts, std::u16string_view suffix);
  // The work area (the screen without the taskbar) of the monitor nearest
  // to `window`.
  virtual ScreenRect WorkAreaNearest(const ScreenRect& window) = 0;
  // How far a window opened over another is moved right and down, as the
  // system cascades windows: the height of a title bar with its frame.
  virtual int CascadeStep() = 0;
};

// Without a desktop: nobody answers Yes, messages go nowhere, widths are
// estimated from the display width of the text (7 pixels per half-width
// unit, 13 otherwise), there is one screen of `workArea`, and windows
// cascade by 26 pixels.
class HeadlessGui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view, bool) override { return false; }
  void ShowError(std::u16string_view) override {}
  int TextWidth(std::u16string_view text) override;
  ScreenRect WorkAreaNearest(const ScreenRect&) override { return workArea; }
  int CascadeStep() override { return 26; }
  ScreenRect workArea{0, 0, 1920, 1040};
};

}  // namespace platform
