#include "ui/win32/Win32Form.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Win32Headers.h"

#include <commctrl.h>
#include <imm.h>

#include "ui/win32/Win32Grid.h"

namespace ui::win32 {
namespace {

constexpr UINT kSyncMessage = WM_APP + 1;

const wchar_t* W(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}
std::u16string Text(HWND window) {
  const int n = GetWindowTextLengthW(window);
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(window, buffer.data(), n + 1);
  buffer.resize(static_cast<std::size_t>(n));
  return std::u16string(buffer.begin(), buffer.end());
}
COLORREF Rgb(Colour c) {
  return static_cast<COLORREF>(c);
}

class FormPeer;

// One peer per control: the window behind it.
class ControlPeer : public Peer {
 public:
  ControlPeer(FormPeer& form, Control& control) : form_(form), control_(control) {}
  void StateChanged() override;
  // Renders the control's state into its window.
  virtual void Sync() {}
  void Place() {
    if (!window) return;
    int x = control_.left, y = control_.top;
    MoveWindow(window, x, y, control_.width, control_.height, TRUE);
    ShowWindow(window, control_.visible ? SW_SHOWNA : SW_HIDE);
  }
  // A notification from the window (WM_COMMAND code or WM_NOTIFY code).
  virtual void Notified(UINT) {}
  HWND window = nullptr;
  Control& control() { return control_; }

 protected:
  FormPeer& form_;
  Control& control_;
};

class FormPeer : public Peer {
 public:
  FormPeer(Form& f, HINSTANCE i) : form(f), instance(i) {}
  void StateChanged() override;
  void MarkDirty(ControlPeer* peer) {
    dirty_.push_back(peer);
    if (!posted_ && window) posted_ = PostMessageW(window, kSyncMessage, 0, 0) != 0;
  }
  void SyncDirty() {
    posted_ = false;
    std::vector<ControlPeer*> now;
    now.swap(dirty_);
    for (ControlPeer* p : now) p->Sync();
  }
  void PlaceAll() {
    for (auto& p : peers) p->Place();
  }
  void Build(Control& parent, HWND parentWindow);
  ControlPeer* PeerOf(HWND w) {
    auto it = byWindow.find(w);
    return it == byWindow.end() ? nullptr : it->second;
  }
  HBRUSH BrushFor(Colour c) {
    auto& brush = brushes[c];
    if (!brush) brush = CreateSolidBrush(Rgb(c));
    return brush;
  }
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

  Form& form;
  HINSTANCE instance;
  HWND window = nullptr;
  HFONT font = nullptr;
  std::vector<std::unique_ptr<ControlPeer>> peers;
  std::map<HWND, ControlPeer*> byWindow;
  std::map<Colour, HBRUSH> brushes;
  int nextId = 100;
  PageControl* pages = nullptr;

 private:
  std::vector<ControlPeer*> dirty_;
  bool posted_ = false;
};

void ControlPeer::StateChanged() {
  form_.MarkDirty(this);
}

FormPeer* formPeer = nullptr;

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result =
      formPeer ? formPeer->Dispatch(window, message, wParam, lParam, &handled) : 0;
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

class PanelPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
};

class LabelPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override { SetWindowTextW(window, W(control_.caption)); }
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
  void Sync() override {
    auto& edit = static_cast<Edit&>(control_);
    if (Text(window) != edit.text) {
      syncing_ = true;
      SetWindowTextW(window, W(edit.text));
      syncing_ = false;
    }
  }
  void Notified(UINT code) override {
    if (code == EN_CHANGE && !syncing_) static_cast<Edit&>(control_).text = Text(window);
  }

 private:
  bool syncing_ = false;
};

class ListBoxPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync() override {
    auto& list = static_cast<ListBox&>(control_);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    for (const auto& item : list.items)
      SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
    SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(list.itemIndex), 0);
    SendMessageW(window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(list.horizontalExtent), 0);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
  }
  void Notified(UINT code) override {
    if (code == LBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
      static_cast<ListBox&>(control_).Select(index);
    }
  }
};

class PageControlPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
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
  }
  // The real height of the strip of tabs, for the model's layout.
  int TabHeight() {
    RECT r{0, 0, 200, 200};
    SendMessageW(window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r.top;
  }
};

class GridPeer : public ControlPeer {
 public:
  GridPeer(FormPeer& form, Control& control) : ControlPeer(form, control) {}
  void Sync() override { InvalidateRect(window, nullptr, TRUE); }
};

void FormPeer::StateChanged() {
  if (!window) return;
  if (form.closed) {
    DestroyWindow(window);
    return;
  }
  SetWindowTextW(window, W(form.caption));
  RECT r;
  GetWindowRect(window, &r);
  if (r.left != form.left || r.top != form.top || r.right - r.left != form.width ||
      r.bottom - r.top != form.height)
    SetWindowPos(window, nullptr, form.left, form.top, form.width, form.height, SWP_NOZORDER);
}

void FormPeer::Build(Control& parent, HWND parentWindow) {
  for (Control* c : parent.children) {
    std::unique_ptr<ControlPeer> peer;
    const wchar_t* windowClass = L"TolvarPanel";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c->visible ? WS_VISIBLE : 0);
    DWORD exStyle = WS_EX_CONTROLPARENT;
    if (auto* button = dynamic_cast<Button*>(c)) {
      peer = std::make_unique<ButtonPeer>(*this, *c);
      windowClass = L"BUTTON";
      style |= WS_TABSTOP | (button->isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      exStyle = 0;
    } else if (auto* label = dynamic_cast<Label*>(c)) {
      peer = std::make_unique<LabelPeer>(*this, *c);
      windowClass = L"STATIC";
      style |= label->centred ? SS_CENTER : SS_LEFT;
      exStyle = 0;
    } else if (dynamic_cast<Edit*>(c)) {
      peer = std::make_unique<EditPeer>(*this, *c);
      windowClass = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
    } else if (dynamic_cast<ListBox*>(c)) {
      peer = std::make_unique<ListBoxPeer>(*this, *c);
      windowClass = L"LISTBOX";
      style |= WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
      exStyle = WS_EX_CLIENTEDGE;
    } else if (auto* pc = dynamic_cast<PageControl*>(c)) {
      peer = std::make_unique<PageControlPeer>(*this, *c);
      windowClass = WC_TABCONTROLW;
      style |= WS_TABSTOP | WS_CLIPCHILDREN;
      pages = pc;
    } else if (dynamic_cast<StringGrid*>(c)) {
      peer = std::make_unique<GridPeer>(*this, *c);
      windowClass = kGridClass;
      style |= WS_TABSTOP | WS_VSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
    } else {
      peer = std::make_unique<PanelPeer>(*this, *c);
      style |= WS_CLIPCHILDREN;
    }
    const int id = nextId++;
    peer->window = CreateWindowExW(
        exStyle, windowClass, W(c->caption), style, c->left, c->top, c->width, c->height,
        parentWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(peer->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    c->peer = peer.get();
    byWindow[peer->window] = peer.get();
    if (auto* edit = dynamic_cast<Edit*>(c)) {
      if (edit->maxLength > 0)
        SendMessageW(peer->window, EM_LIMITTEXT, static_cast<WPARAM>(edit->maxLength), 0);
      if (edit->imeDisabled) ImmAssociateContext(peer->window, nullptr);
    }
    if (auto* pc = dynamic_cast<PageControl*>(c)) {
      for (std::size_t k = 0; k < pc->pages.size(); ++k) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(W(pc->pages[k]->caption));
        SendMessageW(peer->window, TCM_INSERTITEMW, k, reinterpret_cast<LPARAM>(&item));
      }
      pc->tabHeight = static_cast<PageControlPeer*>(peer.get())->TabHeight();
    }
    if (auto* grid = dynamic_cast<StringGrid*>(c)) AttachGrid(peer->window, *grid, font);
    HWND created = peer->window;
    peers.push_back(std::move(peer));
    Build(*c, created);
  }
}

LRESULT FormPeer::Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_COMMAND:
      if (ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam))) p->Notified(HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (ControlPeer* p = PeerOf(header->hwndFrom)) p->Notified(header->code);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam));
      const Colour c = p ? p->control().EffectiveColour() : form.EffectiveColour();
      SetBkColor(reinterpret_cast<HDC>(wParam), Rgb(c));
      return reinterpret_cast<LRESULT>(BrushFor(c));
    }
    case WM_ERASEBKGND: {
      ControlPeer* p = PeerOf(w);
      const Colour c = p ? p->control().EffectiveColour() : form.EffectiveColour();
      RECT r;
      GetClientRect(w, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, BrushFor(c));
      return 1;
    }
    default:
      break;
  }
  *handled = false;
  return 0;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FormPeer* p = formPeer;
  if (!p) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
    case WM_MOVE: {
      RECT r;
      GetWindowRect(window, &r);
      p->form.left = r.left, p->form.top = r.top;
      p->form.width = r.right - r.left, p->form.height = r.bottom - r.top;
      RECT client;
      GetClientRect(window, &client);
      p->form.clientWidth = client.right, p->form.clientHeight = client.bottom;
      p->form.Realign();
      p->PlaceAll();
      return 0;
    }
    case kSyncMessage:
      p->SyncDirty();
      return 0;
    case DM_GETDEFID:
      for (auto& peer : p->peers)
        if (auto* b = dynamic_cast<Button*>(&peer->control()); b && b->isDefault)
          return MAKELONG(GetDlgCtrlID(peer->window), DC_HASDEFID);
      return 0;
    case WM_SYSCOMMAND:
      // A lone Alt would put the window in menu mode, and the keys typed
      // next would go to a menu the form does not have.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_CLOSE:
      p->form.Close();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  bool handled = false;
  const LRESULT result = p->Dispatch(window, message, wParam, lParam, &handled);
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

// Keys the form handles itself before the dialog navigation: Ctrl+Tab and the
// mnemonics of the tabs switch pages; Esc presses the cancel button when it
// is visible.
bool FormKeys(FormPeer& p, const MSG& m) {
  if (!p.pages || GetForegroundWindow() != p.window) return false;
  PageControl& pages = *p.pages;
  const int count = static_cast<int>(pages.pages.size());
  auto select = [&](int index) {
    pages.UserSelects(index);
    static_cast<ControlPeer*>(pages.peer)->Sync();
    return true;
  };
  if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)
    return select((pages.activePage + (GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1)) % count);
  if (m.message == WM_SYSKEYDOWN) {
    for (int k = 0; k < count; ++k) {
      const std::u16string& caption = pages.pages[static_cast<std::size_t>(k)]->caption;
      const std::size_t amp = caption.find(u'&');
      if (amp != std::u16string::npos && amp + 1 < caption.size() &&
          static_cast<WPARAM>(caption[amp + 1]) == m.wParam)
        return select(k);
    }
  }
  return false;
}

void RegisterClasses(HINSTANCE instance, HICON icon) {
  WNDCLASSW form{};
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.lpszClassName = L"TolvarForm";
  RegisterClassW(&form);
  WNDCLASSW panel{};
  panel.lpfnWndProc = ContainerProc;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = L"TolvarPanel";
  RegisterClassW(&panel);
  RegisterGridClass(instance);
}

}  // namespace

int RunForm(Form& form, void* instanceHandle, int iconResource) {
  auto instance = static_cast<HINSTANCE>(instanceHandle);
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
  RegisterClasses(instance, icon);

  FormPeer peer(form, instance);
  formPeer = &peer;
  peer.font = CreateFontW(-form.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH, W(form.fontName));
  peer.window =
      CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, L"TolvarForm", W(form.caption),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.left, form.top, form.width,
                      form.height, nullptr, nullptr, instance, nullptr);
  form.peer = &peer;
  peer.Build(form, peer.window);
  if (form.onShow) form.onShow();
  peer.StateChanged();
  for (auto& p : peer.peers) p->Sync();
  SendMessageW(peer.window, WM_SIZE, 0, 0);
  ShowWindow(peer.window, SW_SHOW);
  UpdateWindow(peer.window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (FormKeys(peer, message)) continue;
    if (IsWindow(peer.window) && IsDialogMessageW(peer.window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  for (auto& [colour, brush] : peer.brushes) DeleteObject(brush);
  DeleteObject(peer.font);
  formPeer = nullptr;
  return static_cast<int>(message.wParam);
}

}  // namespace ui::win32
