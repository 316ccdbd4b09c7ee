// The form's window: its procedure, the keys it handles before the dialog
// navigation, and the message loop.
#include "ui/win32/Win32Form.h"

#include "platform/win32/Win32Headers.h"
// after windows.h
#include <commctrl.h>

#include <cstdio>

#include "common/Trace.h"
#include "platform/win32/Win32Text.h"
#include "ui/win32/Win32FormPeer.h"
#include "ui/win32/Win32Grid.h"

namespace ui::win32 {
namespace {

using platform::win32::Wide;

// The form's peer, kept in the user data of its window and of its panels
// from their creation on.
FormPeer* PeerOfWindow(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<FormPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    FormPeer* p = PeerOfWindow(window, message, lParam);
    LRESULT result = 0;
    if (p && p->Dispatch(window, message, wParam, lParam, result)) return result;
  } catch (...) {
    // Nothing may unwind through the system's code; the message is then
    // left to the default handling.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormMessage(FormPeer& p, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                    bool& handled) {
  handled = true;
  switch (message) {
    case WM_SIZE:
    case WM_MOVE: {
      RECT r;
      GetWindowRect(window, &r);
      p.form.left = r.left, p.form.top = r.top;
      p.form.width = r.right - r.left, p.form.height = r.bottom - r.top;
      RECT client;
      GetClientRect(window, &client);
      p.form.clientWidth = client.right, p.form.clientHeight = client.bottom;
      p.form.Realign();
      p.PlaceAll();
      return 0;
    }
    case kSyncMessage:
      p.SyncDirty();
      return 0;
    case WM_ACTIVATE:
      TraceStep(LOWORD(wParam) == WA_INACTIVE ? "form: deactivated" : "form: activated");
      if (LOWORD(wParam) == WA_INACTIVE)
        p.RememberFocus();
      else if (!HIWORD(wParam))  // not minimised
        p.RestoreFocus();
      return 0;
    case DM_GETDEFID:
      return p.DefaultButtonId();
    case WM_SYSCOMMAND:
      // A lone Alt would put the window in menu mode, and the keys typed
      // next would go to a menu the form does not have.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_CLOSE:
      p.form.Close();
      return 0;
    // Logging off or shutting down is one more way the window closes: the
    // edit in progress ends and the settings are saved before the process
    // goes. Nothing here holds the session up.
    case WM_QUERYENDSESSION:
      p.form.EndEditing();
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) p.form.SessionEnds();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  handled = p.Dispatch(window, message, wParam, lParam, result);
  return result;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (FormPeer* p = PeerOfWindow(window, message, lParam)) {
      bool handled = false;
      const LRESULT result = FormMessage(*p, window, message, wParam, lParam, handled);
      if (handled) return result;
    }
  } catch (...) {
    // As in ContainerProc.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Keys the form handles itself before the dialog navigation: Ctrl+Tab and the
// mnemonics of the tabs switch pages.
bool FormKeys(FormPeer& p, const MSG& m) {
  if (!p.pages || GetForegroundWindow() != p.window) return false;
  PageControl& pages = *p.pages;
  const int count = static_cast<int>(pages.pages.size());
  auto select = [&](int index) {
    pages.UserSelects(index);
    static_cast<ControlPeer*>(pages.peer)->Sync();
    p.FocusOnPageShown();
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

// The input the tool takes from the user, in the trace: when a click or a key
// reached the tool, against when its handler ran.
void TraceInput(const MSG& m) {
  const char* what = nullptr;
  switch (m.message) {
    case WM_LBUTTONDOWN:
      what = "mouse down";
      break;
    case WM_LBUTTONUP:
      what = "mouse up";
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      what = "key down";
      break;
    default:
      return;
  }
  char line[64];
  std::snprintf(line, sizeof line, "input: %s %02X", what, static_cast<unsigned>(m.wParam & 0xFF));
  TraceStep(line);
}

// A character typed without Alt where the focus takes no characters (a
// button, the tabs) would, by the dialog manager's rule, press the button
// whose mnemonic it is: "dashed" typed after a click on 追加 pressed 下へ,
// 追加 and 削除 in turn. Only Alt with the letter presses a button here.
bool PlainCharacterForNoOne(const MSG& m) {
  if (m.message != WM_CHAR || m.wParam < 0x20) return false;
  HWND focus = GetFocus();
  if (!focus) return true;
  const auto code = SendMessageW(focus, WM_GETDLGCODE, m.wParam, reinterpret_cast<LPARAM>(&m));
  return (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) == 0;
}

// A class an earlier form of this process registered serves this one too.
bool Register(const WNDCLASSW& c) {
  return RegisterClassW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool RegisterClasses(HINSTANCE instance, HICON icon) {
  WNDCLASSW form{};
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.lpszClassName = L"TolvarForm";
  WNDCLASSW panel{};
  panel.lpfnWndProc = ContainerProc;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = L"TolvarPanel";
  return Register(form) && Register(panel) && RegisterGridClass(instance);
}

// Without its windows the tool cannot run: say so, rather than wait for a
// window that never comes.
int CannotStart(HWND window) {
  MessageBoxW(nullptr, L"ウィンドウを作成できませんでした。", L"Tolvar－線属性",
              MB_OK | MB_ICONERROR);
  if (window) DestroyWindow(window);
  return 1;
}

}  // namespace

int RunForm(Form& form, void* instanceHandle, int iconResource) {
  auto instance = static_cast<HINSTANCE>(instanceHandle);
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
  if (!RegisterClasses(instance, icon)) return CannotStart(nullptr);

  FormPeer peer(form, instance);
  peer.window =
      CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, L"TolvarForm", Wide(form.caption),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.left, form.top, form.width,
                      form.height, nullptr, nullptr, instance, &peer);
  if (!peer.window) return CannotStart(nullptr);
  form.peer = &peer;
  if (!peer.Build(form, peer.window)) {
    form.peer = nullptr;
    return CannotStart(peer.window);
  }
  if (form.onShow) form.onShow();
  peer.StateChanged();
  peer.SyncAll();
  SendMessageW(peer.window, WM_SIZE, 0, 0);
  ShowWindow(peer.window, SW_SHOW);
  UpdateWindow(peer.window);
  peer.RestoreFocus();
  if (form.onShown) form.onShown();

  MSG message;
  int code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(message.wParam);
      break;
    }
    if (got < 0) {
      code = 1;
      break;
    }
    if (Tracing()) TraceInput(message);
    if (FormKeys(peer, message)) continue;
    if (PlainCharacterForNoOne(message)) continue;
    if (IsWindow(peer.window) && IsDialogMessageW(peer.window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  form.peer = nullptr;
  return code;
}

}  // namespace ui::win32
