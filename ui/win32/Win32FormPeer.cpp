/*
 * Gives a form's controls their windows and keeps the two in step. Build walks the control tree
 * once, making a window and a peer for each control; byWindow_ then leads from a window handle
 * back to its peer. Changes flow out through MarkDirty, which queues a peer and posts one message,
 * and SyncDirty, which renders the queue when that message arrives. What the user does flows in
 * through Dispatch, which finds the peer concerned and hands the message on. The form's window
 * must exist before Build runs.
 */
#include "ui/win32/Win32FormPeer.h"

#include "platform/win32/Win32Text.h"

namespace ui::win32 {
namespace {

using platform::win32::Wide;

// The value passes through unchanged, so a Colour must already be laid out as a COLORREF, with red
// in the low byte.
COLORREF Rgb(Colour c) {
  return static_cast<COLORREF>(c);
}

// The first control on `c` (in tab order) that takes the keyboard focus.
Control* FirstFocusable(Control& c) {
  for (Control* child : c.children) {
    // A hidden container is skipped with all it holds.
    if (!child->visible) continue;
    if (dynamic_cast<Edit*>(child) || dynamic_cast<ListBox*>(child) ||
        dynamic_cast<StringGrid*>(child) || dynamic_cast<Button*>(child))
      return child;
    if (Control* inside = FirstFocusable(*child)) return inside;
  }
  return nullptr;
}

}  // namespace

FormPeer::FormPeer(Form& f, HINSTANCE i)
    : form(f), instance(i), font(platform::win32::CreateFormFont()) {}

void FormPeer::StateChanged() {
  if (!window) return;
  // Destroying the window brings WM_DESTROY, which posts the quit message and so ends the message
  // loop.
  if (form.closed) {
    DestroyWindow(window);
    return;
  }
  SetWindowTextW(window, Wide(form.caption));
  RECT r;
  GetWindowRect(window, &r);
  // After the user moves or sizes the window, WM_SIZE and WM_MOVE have already copied its
  // rectangle into the form, so nothing differs and the window is not moved again.
  if (r.left != form.left || r.top != form.top || r.right - r.left != form.width ||
      r.bottom - r.top != form.height)
    SetWindowPos(window, nullptr, form.left, form.top, form.width, form.height, SWP_NOZORDER);
}

void FormPeer::MarkDirty(ControlPeer* peer) {
  if (peer->dirty) return;
  peer->dirty = true;
  dirty_.push_back(peer);
  // When there is no window yet or the post fails, posted_ stays false, and the next peer to be
  // queued tries again.
  if (!posted_ && window) posted_ = PostMessageW(window, kSyncMessage, 0, 0) != 0;
}

void FormPeer::SyncDirty() {
  posted_ = false;
  // The queue is emptied and the flags are cleared before anything renders, so a change made
  // during a Sync is queued afresh and gets a message of its own.
  std::vector<ControlPeer*> now;
  now.swap(dirty_);
  for (ControlPeer* p : now) {
    p->dirty = false;
    p->Sync();
  }
}

void FormPeer::PlaceAll() {
  for (auto& p : peers_) p->Place();
}

bool FormPeer::Build(Control& parent, HWND parentWindow) {
  for (Control* c : parent.children) {
    WindowKind kind{};
    std::unique_ptr<ControlPeer> peer = MakePeer(*this, *c, kind);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c->visible ? WS_VISIBLE : 0) | kind.style;
    // Our own window classes take what they need from the creation: the
    // grid its cells, the panels this form.
    void* param = dynamic_cast<StringGrid*>(c) ? static_cast<void*>(c) : static_cast<void*>(this);
    // Ids count up from 100 over the whole tree, clear of the small standard ones such as IDOK and
    // IDCANCEL.
    const int id = nextId_++;
    peer->window =
        CreateWindowExW(kind.exStyle, kind.windowClass, Wide(c->caption), style, c->left, c->top,
                        c->width, c->height, parentWindow,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, param);
    if (!peer->window) return false;
    SendMessageW(peer->window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    c->peer = peer.get();
    byWindow_[peer->window] = peer.get();
    peer->Created();
    // The handle is copied because the peer is moved away on the next line. Parents enter peers_
    // before their children, so PlaceAll and SyncAll reach them in that order.
    HWND created = peer->window;
    peers_.push_back(std::move(peer));
    if (!Build(*c, created)) return false;
  }
  return true;
}

void FormPeer::SyncAll() {
  for (auto& p : peers_) {
    p->dirty = false;
    p->Sync();
  }
}

ControlPeer* FormPeer::PeerOf(HWND w) {
  auto it = byWindow_.find(w);
  return it == byWindow_.end() ? nullptr : it->second;
}

ControlPeer* FormPeer::PeerOf(const Control* c) {
  // Meant for controls inside the form: the form's own peer is a FormPeer, for which this cast
  // would be wrong.
  return c ? static_cast<ControlPeer*>(c->peer) : nullptr;
}

// One brush is made for each colour and kept in brushes_, which owns it; callers must not delete
// it.
HBRUSH FormPeer::BrushFor(Colour c) {
  auto& brush = brushes_[c];
  if (!brush) brush.Reset(CreateSolidBrush(Rgb(c)));
  return brush.get();
}

LRESULT FormPeer::DefaultButtonId() {
  for (auto& peer : peers_)
    if (auto* b = dynamic_cast<Button*>(&peer->control()); b && b->isDefault)
      return MAKELONG(GetDlgCtrlID(peer->window), DC_HASDEFID);
  return 0;
}

bool FormPeer::Dispatch(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_COMMAND:
      // A command without a control window, such as the one dialog navigation sends for Esc when
      // no button has IDCANCEL, finds no peer and is dropped.
      if (ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam))) p->Notified(HIWORD(wParam));
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (ControlPeer* p = PeerOf(header->hwndFrom)) p->Notified(header->code);
      return true;
    }
    case WM_CTLCOLORSTATIC: {
      ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam));
      const Colour c = p ? p->control().EffectiveColour() : form.EffectiveColour();
      SetBkColor(reinterpret_cast<HDC>(wParam), Rgb(c));
      result = reinterpret_cast<LRESULT>(BrushFor(c));
      return true;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      ControlPeer* p = PeerOf(d->hwndItem);
      result = p && p->DrawItem(*d);
      return true;
    }
    case WM_MEASUREITEM: {
      // Sent while the list is being made: the line height of a plain list.
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (m->CtlType != ODT_LISTBOX) return false;
      m->itemHeight = static_cast<UINT>(ItemHeight());
      result = TRUE;
      return true;
    }
    case WM_CHARTOITEM: {
      ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam));
      result = p ? p->CharToItem(static_cast<wchar_t>(LOWORD(wParam))) : -1;
      return true;
    }
    case WM_VKEYTOITEM: {
      ControlPeer* p = PeerOf(reinterpret_cast<HWND>(lParam));
      result = p ? p->KeyToItem(LOWORD(wParam)) : -1;
      return true;
    }
    case WM_ERASEBKGND: {
      ControlPeer* p = PeerOf(w);
      // The form's own window is not in byWindow_, so it takes the form's colour.
      const Colour c = p ? p->control().EffectiveColour() : form.EffectiveColour();
      RECT r;
      GetClientRect(w, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, BrushFor(c));
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

int FormPeer::ItemHeight() {
  // Measured once, in a memory device context: WM_MEASUREITEM arrives while the list is being
  // created, before Build has sent it the font.
  if (itemHeight_ > 0) return itemHeight_;
  platform::win32::MemoryDc dc;
  platform::win32::SelectedObject selected(dc.get(), font.get());
  TEXTMETRICW metrics{};
  itemHeight_ = GetTextMetricsW(dc.get(), &metrics) ? metrics.tmHeight : 16;
  return itemHeight_;
}

void FormPeer::RememberFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(window, focus)) focus_ = focus;
}

void FormPeer::RestoreFocus() {
  // IsWindowVisible looks at the parents too, so a control on a hidden page fails here. The form's
  // active control is tried next, then the first focusable one on the active page.
  if (focus_ && IsWindow(focus_) && IsWindowVisible(focus_)) {
    SetFocus(focus_);
    return;
  }
  ControlPeer* first = PeerOf(form.activeControl);
  if (!first || !IsWindowVisible(first->window)) {
    const auto page = pages ? static_cast<std::size_t>(pages->activePage) : 0;
    first =
        pages && page < pages->pages.size() ? PeerOf(FirstFocusable(*pages->pages[page])) : nullptr;
  }
  if (first) SetFocus(first->window);
}

void FormPeer::FocusOnPageShown() {
  HWND focus = GetFocus();
  if (focus && IsWindowVisible(focus)) return;
  if (!pages) return;
  // A negative page number turns into a huge unsigned one, so the single comparison below rejects
  // it as well.
  const auto page = static_cast<std::size_t>(pages->activePage);
  if (page >= pages->pages.size()) return;
  if (ControlPeer* p = PeerOf(FirstFocusable(*pages->pages[page]))) SetFocus(p->window);
}

}  // namespace ui::win32
