// What each control of our toolkit becomes as a window, and how its state
// and the user's actions pass between the two.
#include "platform/win32/Win32Headers.h"
// after windows.h
#include <commctrl.h>
#include <imm.h>

#include <cstdint>

#include "common/Trace.h"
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

// The list keeps no items of its own: it is told how many there are and
// draws each from the model when it is shown (a list of many purposes is
// filled at once), with the colours, margin and focus mark of a plain list.
class ListBoxPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override {
    auto& list = static_cast<ListBox&>(control_);
    if (list.itemsVersion != shownVersion_) {
      SendMessageW(window, LB_SETCOUNT, list.items.size(), 0);
      InvalidateRect(window, nullptr, TRUE);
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
      TraceStep("list: selection changed");
      const auto index = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
      static_cast<ListBox&>(control_).Select(index);
    }
  }
  bool DrawItem(const DRAWITEMSTRUCT& d) override {
    const auto& items = static_cast<ListBox&>(control_).items;
    RECT r = d.rcItem;
    if (d.itemAction == ODA_FOCUS) {
      DrawFocusRect(d.hDC, &r);
      return true;
    }
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    SetBkColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const bool item = d.itemID < items.size();
    const std::u16string& text = item ? items[d.itemID] : std::u16string();
    ExtTextOutW(d.hDC, r.left + 1, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, Wide(text),
                static_cast<UINT>(text.size()), nullptr);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &r);
    return true;
  }
  // A typed character selects the next item that begins with it, as in a
  // list that holds its texts.
  LRESULT CharToItem(wchar_t typed) override {
    const auto& items = static_cast<ListBox&>(control_).items;
    const int count = static_cast<int>(items.size());
    // The message carries the caret in 16 bits: a long list is asked.
    const auto caret = static_cast<int>(SendMessageW(window, LB_GETCARETINDEX, 0, 0));
    const wchar_t wanted = Upper(typed);
    for (int step = 1; step <= count; ++step) {
      const int k = (caret + step) % count;
      if (!items[k].empty() && Upper(static_cast<wchar_t>(items[k][0])) == wanted) return k;
    }
    return -2;
  }
  // The list moves on its navigation keys itself, from the model's
  // selection: a list left to itself answers the first key after the start,
  // while nothing is selected, by selecting the item under its caret (the
  // first) whatever the key.
  LRESULT KeyToItem(WPARAM virtualKey) override {
    auto& list = static_cast<ListBox&>(control_);
    GridKey key;
    if (!ToGridKey(virtualKey, key)) return -1;
    RECT client;
    GetClientRect(window, &client);
    const auto rowHeight = static_cast<int>(SendMessageW(window, LB_GETITEMHEIGHT, 0, 0));
    const int rows = rowHeight > 0 ? (client.bottom - client.top) / rowHeight : 1;
    const int target = list.KeyTarget(key, rows);
    if (target < 0) return -1;
    // Shown before the purpose is applied, whose keys take seconds.
    SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
    UpdateWindow(window);
    list.Select(target);
    return -2;
  }

 private:
  static wchar_t Upper(wchar_t u) {
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(
        CharUpperW(reinterpret_cast<wchar_t*>(static_cast<std::uintptr_t>(u)))));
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
    kind = {L"LISTBOX",
            WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_NODATA |
                LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT,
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
