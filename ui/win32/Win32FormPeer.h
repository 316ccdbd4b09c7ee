// The peers behind a form: one window per control, each rendering its
// control's state and feeding what the user does back into the control, whose
// handlers then run as they do headless. Internal to ui/win32.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Headers.h"
#include "ui/Controls.h"
#include "ui/StringGrid.h"

namespace ui::win32 {

class FormPeer;

// What a control's window is made of: its class, styles and extended styles.
struct WindowKind {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

class ControlPeer : public Peer {
 public:
  ControlPeer(FormPeer& form, Control& control) : form_(form), control_(control) {}
  // Marks the peer for the next synchronisation; many changes in a row cost
  // one.
  void StateChanged() override;
  // Renders the control's state into its window.
  virtual void Sync() {}
  // A notification from the window (WM_COMMAND code or WM_NOTIFY code).
  virtual void Notified(UINT) {}
  // After the window exists: what only a window can be told.
  virtual void Created() {}
  // An item of an owner-drawn window to draw; false when it has none.
  virtual bool DrawItem(const DRAWITEMSTRUCT&) { return false; }
  // The answer to WM_CHARTOITEM: the item a typed character selects, -2 for
  // none, -1 to leave it to the window.
  virtual LRESULT CharToItem(wchar_t) { return -1; }
  // The answer to WM_VKEYTOITEM, the same way.
  virtual LRESULT KeyToItem(WPARAM) { return -1; }
  void Place();
  Control& control() { return control_; }

  HWND window = nullptr;
  bool dirty = false;

 protected:
  FormPeer& form_;
  Control& control_;
};

// The peer for a control and what its window is made of.
std::unique_ptr<ControlPeer> MakePeer(FormPeer& form, Control& control, WindowKind& kind);

class FormPeer : public Peer {
 public:
  FormPeer(Form& f, HINSTANCE i);
  void StateChanged() override;
  void MarkDirty(ControlPeer* peer);
  void SyncDirty();
  // Renders every control, dirty or not: once, before the form is shown.
  void SyncAll();
  void PlaceAll();
  // Creates the windows of `parent`'s children inside `parentWindow`, and
  // theirs; false when a window could not be made.
  bool Build(Control& parent, HWND parentWindow);
  ControlPeer* PeerOf(HWND w);
  ControlPeer* PeerOf(const Control* c);
  HBRUSH BrushFor(Colour c);
  // The answer to DM_GETDEFID: the default button's id, which Enter presses.
  LRESULT DefaultButtonId();
  // The messages that panels and the form handle alike: commands and
  // notifications of the controls, and their background colours.
  bool Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Focus, as a dialog keeps it: remembered when the window is deactivated,
  // given back when it is activated again; moved onto the page shown when
  // the control that had it was on a page now hidden.
  void RememberFocus();
  void RestoreFocus();
  void FocusOnPageShown();

  Form& form;
  HINSTANCE instance;
  HWND window = nullptr;
  platform::win32::GdiObject<HFONT> font;
  // The height of a line of a list in the form's font.
  int ItemHeight();
  PageControl* pages = nullptr;

 private:
  std::vector<std::unique_ptr<ControlPeer>> peers_;
  std::map<HWND, ControlPeer*> byWindow_;
  std::map<Colour, platform::win32::GdiObject<HBRUSH>> brushes_;
  std::vector<ControlPeer*> dirty_;
  bool posted_ = false;
  int nextId_ = 100;
  HWND focus_ = nullptr;
  int itemHeight_ = 0;
};

// The message a form posts to itself to synchronise its dirty peers.
inline constexpr UINT kSyncMessage = WM_APP + 1;

}  // namespace ui::win32
