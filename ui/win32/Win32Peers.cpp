// What each control of our toolkit becomes as a window, and how its state
// and the user's actions pass between the two.
#include "platform/win32/Win32Headers.h"
// after windows.h
#include <commctrl.h>
#include <imm.h>

#include "platform/win32/Win32Text.h"
#include "ui/win32/Win32FormPeer.h"
#include "ui/win32/Win32Grid.h"

namespace ui::win32 {
namespace {

using platform::win32::Wide;
using platform::win32::WindowText;

class PanelPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
};

class LabelPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override { SetWindowTextW(window, Wide(control_.caption)); }
};

class ButtonPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Notified(UINT code) override {
    if (code == BN_CLICKED) static_cast<Button&>(control_).Click();
  }
};

class EditPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Created() override {
    auto& edit = static_cast<Edit&>(control_);
    // The limit holds for typing; a text the program sets is shown whole.
    if (edit.maxLength > 0)
      SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(edit.maxLength), 0);
    if (edit.imeDisabled) ImmAssociateContext(window, nullptr);
  }
  void Sync() override {
    auto& edit = static_cast<Edit&>(control_);
    if (WindowText(window) != edit.text) {
      syncing_ = true;
      SetWindowTextW(window, Wide(edit.text));
      syncing_ = false;
    }
  }
  void Notified(UINT code) override {
    if (code == EN_CHANGE && !syncing_) static_cast<Edit&>(control_).text = WindowText(window);
  }

 private:
  bool syncing_ = false;
};

class ListBoxPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override {
    auto& list = static_cast<ListBox&>(control_);
    if (list.itemsVersion != shownVersion_) {
      Refill(list);
      shownVersion_ = list.itemsVersion;
    }
    if (SendMessageW(window, LB_GETCURSEL, 0, 0) != list.itemIndex)
      SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(list.itemIndex), 0);
    if (list.horizontalExtent != shownExtent_) {
      SendMessageW(window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(list.horizontalExtent), 0);
      shownExtent_ = list.horizontalExtent;
    }
  }
  void Notified(UINT code) override {
    if (code == LBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
      static_cast<ListBox&>(control_).Select(index);
    }
  }

 private:
  // The whole list in one go, its storage reserved first, drawn once.
  void Refill(const ListBox& list) {
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    std::size_t units = 0;
    for (const auto& item : list.items) units += item.size() + 1;
    SendMessageW(window, LB_INITSTORAGE, list.items.size(), units * sizeof(wchar_t));
    for (const auto& item : list.items)
      SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
  }
  unsigned shownVersion_ = ~0u;
  int shownExtent_ = -1;
};

class PageControlPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Created() override {
    auto& pages = static_cast<PageControl&>(control_);
    for (std::size_t k = 0; k < pages.pages.size(); ++k) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(Wide(pages.pages[k]->caption));
      SendMessageW(window, TCM_INSERTITEMW, k, reinterpret_cast<LPARAM>(&item));
    }
    // The real height of the strip of tabs, for the model's layout.
    RECT r{0, 0, 200, 200};
    SendMessageW(window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    pages.tabHeight = static_cast<int>(r.top);
    form_.pages = &pages;
  }
  void Sync() override {
    auto& pages = static_cast<PageControl&>(control_);
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(pages.activePage), 0);
    for (TabSheet* page : pages.pages)
      if (page->peer) static_cast<ControlPeer*>(page->peer)->Place();
  }
  void Notified(UINT code) override {
    if (code != static_cast<UINT>(TCN_SELCHANGE)) return;
    const auto index = static_cast<int>(SendMessageW(window, TCM_GETCURSEL, 0, 0));
    static_cast<PageControl&>(control_).UserSelects(index);
    Sync();
    form_.FocusOnPageShown();
  }
};

class GridPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override { SyncGridWindow(window); }
};

}  // namespace

void ControlPeer::StateChanged() {
  form_.MarkDirty(this);
}

void ControlPeer::Place() {
  if (!window) return;
  MoveWindow(window, control_.left, control_.top, control_.width, control_.height, TRUE);
  ShowWindow(window, control_.visible ? SW_SHOWNA : SW_HIDE);
}

std::unique_ptr<ControlPeer> MakePeer(FormPeer& form, Control& c, WindowKind& kind) {
  kind = {L"TolvarPanel", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
  if (auto* button = dynamic_cast<Button*>(&c)) {
    kind = {L"BUTTON",
            static_cast<DWORD>(WS_TABSTOP | (button->isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
            0};
    return std::make_unique<ButtonPeer>(form, c);
  }
  if (auto* label = dynamic_cast<Label*>(&c)) {
    kind = {L"STATIC", static_cast<DWORD>(label->centred ? SS_CENTER : SS_LEFT), 0};
    return std::make_unique<LabelPeer>(form, c);
  }
  if (dynamic_cast<Edit*>(&c)) {
    kind = {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    return std::make_unique<EditPeer>(form, c);
  }
  if (dynamic_cast<ListBox*>(&c)) {
    kind = {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE};
    return std::make_unique<ListBoxPeer>(form, c);
  }
  if (dynamic_cast<PageControl*>(&c)) {
    kind = {WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    return std::make_unique<PageControlPeer>(form, c);
  }
  if (dynamic_cast<StringGrid*>(&c)) {
    kind = {kGridClass, WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE};
    return std::make_unique<GridPeer>(form, c);
  }
  return std::make_unique<PanelPeer>(form, c);
}

}  // namespace ui::win32
