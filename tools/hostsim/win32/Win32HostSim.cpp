// hostsim: a stand-in for the host CAD, for end-to-end tests and the demo.
//
// What it offers is what the tool expects of the host, in a form of our own:
//  - Before it starts a program (--start PROGRAM ARGS...), it writes
//    "JWC_TEMP.TXT" into that program's folder: a copy of --exchange FILE, or
//    else the line file=DRAWING in the ANSI code page; then it starts the
//    program in that folder. When the program has ended, it reads the file
//    back and logs the entities it would add ("adds ..." lines, as
//    tolvar-takeback prints them), logs the program's exit code and ends too.
//  - A visible, unowned main window titled "NAME - jw_win", NAME being the
//    bare file name of --drawing or "無題"; --block gives the block-edit title
//    "◆◆◆ブロック図形【部品】編集中◆◆◆" instead.
//  - Alt+S, then C, in the main window opens a visible top-level window titled
//    "線属性" (unless --no-dialog), with a visible child control captioned
//    "線  色  １" when --colour1 is given.
//  - The dialog keeps every key-down that reaches it as a token (modifiers
//    held, then the code) and shows them by name as they arrive (Tab,
//    Space, Shift+Tab, 5). Enter closes it and it "takes" the purpose whose
//    composed key string gives exactly those tokens, or logs that it
//    recognised none. The main window shows the attributes last taken.
//  - Every keyboard message that reaches any of its windows is logged in
//    --log FILE as "key WINDOW down|up XX ctrl=N alt=N shift=N", WINDOW being
//    main, dialog or other; then "dialog open", "took colour=C type=T
//    width=W" or "took not recognised", and "exit N"; with --times each line
//    begins with its time, to line up with the tool's trace.
// The log is what the end-to-end tests read; nothing of this is the real
// host's inner working, which the tool never sees.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32TraceFile.h"

#include "support/keys/KeyTokenNames.h"
#include "support/keys/PurposeRecogniser.h"
#include "tools/hostsim/win32/Win32HostSimLaunch.h"
#include "tools/hostsim/win32/Win32HostSimOptions.h"
#include "tools/hostsim/win32/Win32HostSimTakeBack.h"

namespace {

Options options;
HINSTANCE instance;
HWND mainWindow, dialogWindow, attributesLabel, keysLabel;
FILE* logFile;
bool altSSeen = false;
std::vector<std::string> dialogTokens;

void Log(const std::string& line) {
  if (!logFile) return;
  if (options.times) {
    const long long us = platform::win32::MicrosecondsSince1970();
    std::fprintf(logFile, "%lld.%06lld ", us / 1000000, us % 1000000);
  }
  std::fputs(line.c_str(), logFile);
  std::fputc('\n', logFile);
  std::fflush(logFile);
}

std::string WindowName(HWND window) {
  const HWND root = GetAncestor(window, GA_ROOT);
  if (root && root == mainWindow) return "main";
  if (root && root == dialogWindow) return "dialog";
  return "other";
}

bool IsModifier(UINT vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// The dialog is complete before it becomes visible: a search that finds it
// must find its controls too.
void OpenDialog() {
  dialogWindow =
      CreateWindowExW(0, L"TolvarHostSimDialog", L"線属性", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                      60, 90, 320, 140, mainWindow, nullptr, instance, nullptr);
  if (options.colour1)
    CreateWindowExW(0, L"STATIC", L"線  色  １", WS_CHILD | WS_VISIBLE, 12, 12, 200, 20,
                    dialogWindow, nullptr, instance, nullptr);
  // The keys as they arrive, by their names, for whoever watches (the demo's
  // screenshot).
  keysLabel = CreateWindowExW(0, L"STATIC", L"キー:", WS_CHILD | WS_VISIBLE, 12, 40, 290, 60,
                              dialogWindow, nullptr, instance, nullptr);
  dialogTokens.clear();
  ShowWindow(dialogWindow, SW_SHOW);
  SetForegroundWindow(dialogWindow);
  SetFocus(dialogWindow);
  Log("dialog open");
}

void CloseDialog() {
  const auto purpose = RecognisePurpose(dialogTokens, options.colour1);
  char line[96];
  wchar_t shown[96];
  if (purpose) {
    std::snprintf(line, sizeof line, "took colour=%d type=%d width=%d", purpose->colour,
                  purpose->type, purpose->width);
    swprintf(shown, 96, L"線色 %d  線種 %d  線幅 %d", purpose->colour, purpose->type,
             purpose->width);
  } else {
    std::snprintf(line, sizeof line, "took not recognised");
    swprintf(shown, 96, L"not recognised");
  }
  Log(line);
  SetWindowTextW(attributesLabel, shown);
  DestroyWindow(dialogWindow);
  dialogWindow = nullptr;
  SetForegroundWindow(mainWindow);
  Log("dialog closed");
}

void OnKeyMessage(const MSG& message) {
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const UINT vk = static_cast<UINT>(message.wParam) & 0xFF;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0,
             shift = GetKeyState(VK_SHIFT) < 0;
  const std::string window = WindowName(message.hwnd);
  char line[96];
  std::snprintf(line, sizeof line, "key %s %s %02X ctrl=%d alt=%d shift=%d", window.c_str(),
                down ? "down" : "up", vk, ctrl, alt, shift);
  Log(line);
  if (!down || IsModifier(vk)) return;
  if (window == "main") {
    if (vk == 'C' && altSSeen && !options.noDialog && !dialogWindow) OpenDialog();
    altSSeen = vk == 'S' && alt;
  } else if (window == "dialog") {
    dialogTokens.push_back(KeyToken(static_cast<std::uint8_t>(vk), ctrl, alt, shift));
    const std::string read = KeyTokensAsRead(dialogTokens);
    SetWindowTextW(keysLabel, (L"キー: " + std::wstring(read.begin(), read.end())).c_str());
    if (vk == VK_RETURN) CloseDialog();
  }
}

bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// Alt combinations must not start a menu loop that would swallow the keys.
bool SwallowSystemKeys(UINT message, WPARAM wParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR) return true;
  return message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SwallowSystemKeys(message, wParam)) return 0;
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SwallowSystemKeys(message, wParam)) return 0;
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    dialogWindow = nullptr;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring BareName(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\:");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

std::wstring MainTitle() {
  if (options.block) return L"◆◆◆ブロック図形【部品】編集中◆◆◆";
  const std::wstring name = BareName(options.drawing);
  return (name.empty() ? L"無題" : name) + L" - jw_win";
}

bool PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    if (IsKeyMessage(message.message)) OnKeyMessage(message);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

void RegisterClass(const wchar_t* name, WNDPROC proc) {
  WNDCLASSW c{};
  c.lpfnWndProc = proc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  c.lpszClassName = name;
  RegisterClassW(&c);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int) {
  instance = hInstance;
  int exit = 0;
  if (!ParseOptions(options, exit)) return exit;
  logFile = _wfopen(options.log.c_str(), L"wb");
  RegisterClass(L"TolvarHostSimMain", MainProc);
  RegisterClass(L"TolvarHostSimDialog", DialogProc);
  mainWindow = CreateWindowExW(0, L"TolvarHostSimMain", MainTitle().c_str(),
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 200, nullptr, nullptr,
                               instance, nullptr);
  attributesLabel = CreateWindowExW(0, L"STATIC", L"線属性: -", WS_CHILD | WS_VISIBLE, 12, 12, 380,
                                    24, mainWindow, nullptr, instance, nullptr);
  SetForegroundWindow(mainWindow);
  Log("host ready");

  platform::win32::ScopedHandle started;
  if (!options.start.empty()) {
    started = StartProgram(options.start, options.drawing, options.exchange);
    if (!started.Valid()) Log("start failed");
  }
  HANDLE child = started.Get();
  int exitCode = 0;
  for (;;) {
    const DWORD woke = child ? MsgWaitForMultipleObjects(1, &child, FALSE, INFINITE, QS_ALLINPUT)
                             : MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    if (child && woke == WAIT_OBJECT_0) {
      // Keys the program sent just before it ended may still be queued.
      for (int k = 0; k < 6; ++k) {
        PumpMessages();
        Sleep(50);
      }
      DWORD code = 0;
      GetExitCodeProcess(child, &code);
      exitCode = static_cast<int>(code);
      TakeBack(options.start[0], Log);
      char line[32];
      std::snprintf(line, sizeof line, "exit %d", exitCode);
      Log(line);
      break;
    }
    if (!PumpMessages()) break;
  }
  if (logFile) std::fclose(logFile);
  return exitCode;
}
