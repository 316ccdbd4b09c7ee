// Our small GUI toolkit: each control is a plain object that holds its state
// and runs without any window, so that the main window's logic is tested
// headless. On Windows a peer binds each control to a real window; the
// peer renders the state and reports what the user does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Gui.h"

namespace ui {

enum class Align { None, Top, Bottom, Client };

// The keys the grid, its cell editor and the list act on.
enum class GridKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, F2, Enter, Escape };

// A colour value: red + green * 256 + blue * 65536; -1 takes the parent's.
using Colour = int;

class Control;
class Form;

// What a window behind a control is told when the control's state changes.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void StateChanged() = 0;
};

class Control {
 public:
  explicit Control(Control* parent, Align align = Align::None);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  void SetBounds(int left, int top, int width, int height);
  // Ends every edit in progress in this control and those inside it, keeping
  // what was typed. The toolkit calls it on the whole form before anything
  // the user does elsewhere (a button, a tab, the list, closing) takes
  // effect, so that no handler sees a cell half edited.
  virtual void EndEditing();
  // The form this control lies on; null when it lies on none.
  Form* OwningForm();
  // Places the docked children in this control's client area: top and bottom
  // ones in order along the edges, the client-aligned one in what is left.
  virtual void Realign();
  void Changed();
  Colour EffectiveColour() const;

  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  Align align;
  Colour colour = -1;
  std::u16string caption;
  Control* parent;
  std::vector<Control*> children;
  Peer* peer = nullptr;
};

class Panel : public Control {
 public:
  using Control::Control;
};

class Label : public Control {
 public:
  using Control::Control;
  bool centred = false;
};

class Button : public Control {
 public:
  using Control::Control;
  bool isDefault = false;  // Enter presses it
  bool isCancel = false;   // Esc presses it
  std::function<void()> onClick;
  void Click();
};

class Edit : public Control {
 public:
  using Control::Control;
  std::u16string text;
  int maxLength = 0;  // 0 for no limit
  bool imeDisabled = false;
  // The program's text: never cut. The limit applies to typing only.
  void SetText(std::u16string value);
  // The user types: the text as far as the limit allows.
  void UserTypes(std::u16string value);
};

class ListBox : public Control {
 public:
  using Control::Control;
  std::vector<std::u16string> items;
  unsigned itemsVersion = 0;  // counts the changes of `items`
  int itemIndex = -1;
  int horizontalExtent = 0;
  // Raised whenever the selection changes, by mouse or keyboard.
  std::function<void()> onClick;
  void Clear();
  void Add(std::u16string item);
  // Replaces every item at once: the window behind is refilled once.
  void SetItems(std::vector<std::u16string> newItems);
  void SetHorizontalExtent(int pixels);
  // The user selects an item (-1 for none).
  void Select(int index);
  // The item a navigation key selects, `rowsPerPage` rows being shown; -1
  // for a key the list does not move on or an empty list. With nothing
  // selected yet, End selects the last item, PgDn a page on from the first,
  // every other key the first.
  int KeyTarget(GridKey key, int rowsPerPage) const;
};

class TabSheet : public Control {
 public:
  using Control::Control;
};

class PageControl : public Control {
 public:
  using Control::Control;
  std::vector<TabSheet*> pages;
  int activePage = 0;
  int tabHeight = 24;  // the strip of tabs above the pages
  // Every page fills the area below the tabs.
  void Realign() override;
  std::function<void()> onChange;
  TabSheet* AddPage(std::u16string caption);
  // A program's choice of page: no change event, as in the toolkit.
  void SetActivePage(int index);
  // The user's choice: the change event follows.
  void UserSelects(int index);
  ~PageControl() override;
};

class Form : public Control {
 public:
  Form() : Control(nullptr) {}
  int clientWidth = 0, clientHeight = 0;
  std::u16string fontName{platform::kFormFontName};
  int fontHeight = platform::kFormFontHeight;
  std::function<void()> onShow;
  // Raised once the form is on the screen, for work the user need not wait
  // for to see the window.
  std::function<void()> onShown;
  std::function<void()> onClose;
  bool closed = false;
  // The control that has the keyboard focus when the form is first shown.
  Control* activeControl = nullptr;
  // Closes the form, whichever way: edits end, the close event, then the
  // window goes.
  void Close();
  // The user logs off or shuts the system down: the form closes as it does
  // any other way, before the process goes, and asks nothing.
  void SessionEnds() {
    sessionEnding = true;
    Close();
  }
  bool sessionEnding = false;
};

}  // namespace ui
