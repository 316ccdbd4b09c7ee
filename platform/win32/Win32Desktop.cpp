#include "platform/win32/Win32Desktop.h"

#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace platform {
namespace {

HWND H(WindowHandle w) {
  return reinterpret_cast<HWND>(w);
}

BOOL CALLBACK VisitOne(HWND window, LPARAM visitor) {
  const auto& visit = *reinterpret_cast<const WindowVisitor*>(visitor);
  return visit(reinterpret_cast<WindowHandle>(window)) ? TRUE : FALSE;
}

}  // namespace

void Win32Desktop::ForEachTopLevel(const WindowVisitor& visit) {
  EnumWindows(VisitOne, reinterpret_cast<LPARAM>(&visit));
}

void Win32Desktop::ForEachDescendant(WindowHandle parent, const WindowVisitor& visit) {
  EnumChildWindows(H(parent), VisitOne, reinterpret_cast<LPARAM>(&visit));
}

WindowHandle Win32Desktop::OwnerOf(WindowHandle window) {
  return reinterpret_cast<WindowHandle>(GetWindow(H(window), GW_OWNER));
}

bool Win32Desktop::IsVisible(WindowHandle window) {
  return IsWindowVisible(H(window)) != 0;
}

std::u16string Win32Desktop::Title(WindowHandle window) {
  wchar_t buffer[255];
  const int n = GetWindowTextW(H(window), buffer, 255);
  return win32::FromWide(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

bool Win32Desktop::Exists(WindowHandle window) {
  return IsWindow(H(window)) != 0;
}

void Win32Desktop::Show(WindowHandle window) {
  ShowWindow(H(window), SW_SHOW);
}

bool Win32Desktop::IsMinimised(WindowHandle window) {
  return IsIconic(H(window)) != 0;
}

void Win32Desktop::Restore(WindowHandle window) {
  OpenIcon(H(window));
}

// Under Wine the focus that the user's click gave the tool's window may
// still wait among this program's requests to the X server. Sent only after
// the other window's activation, it takes the X focus from it again, and the
// other program then gives the front to no window. A wait of no time hands
// the requests over first (and answers what other threads have sent here).
void Win32Desktop::BringToFront(WindowHandle window) {
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_SENDMESSAGE, 0);
  SetForegroundWindow(H(window));
}

// A window just brought to the front takes keyboard input only once its
// thread has taken in its activation: made it its active window and given
// the focus to it or to one of its controls. A key sent before then reaches
// no window at all (seen with the host's dialog, whose first Tab was lost a
// few milliseconds after it came to the front), and under Wine the thread
// may still undo the activation while it takes in what happened before it
// (see SendKeys). Until then no window counts as in front.
WindowHandle Win32Desktop::Foreground() {
  HWND front = GetForegroundWindow();
  if (!front) return 0;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &thread) || !thread.hwndFocus ||
      thread.hwndActive != front)
    return 0;
  return reinterpret_cast<WindowHandle>(front);
}

WindowHandle Win32Desktop::ActiveOfThread(WindowHandle window) {
  const DWORD id = GetWindowThreadProcessId(H(window), nullptr);
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!id || !GetGUIThreadInfo(id, &thread)) return 0;
  return reinterpret_cast<WindowHandle>(thread.hwndActive);
}

// Its thread reads its window system's notices when it waits for its next
// message; a message it answers wakes it, and the pause lets the X server's
// answer to its activation arrive before the second. Messages sent here
// meanwhile are answered, so that it can never wait for this thread.
void Win32Desktop::Settle(WindowHandle window) {
  for (int k = 0; k < 2; ++k) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(H(window), WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 500, &result);
    if (k == 0) Sleep(2);
  }
}

ScreenRect Win32Desktop::Bounds(WindowHandle window) {
  RECT r{};
  if (!GetWindowRect(H(window), &r)) return {};
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace platform
