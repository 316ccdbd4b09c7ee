// The native services of the Windows build: the real system calls.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Headers.h"
// after windows.h
#include <mmsystem.h>
#include "platform/win32/Win32Text.h"

namespace platform {
namespace {

using win32::Wide;

class Win32Clock : public Clock {
 public:
  // The system's timer at a millisecond, so that a sleep of 1 ms lasts about
  // that and not a whole tick of 16 ms.
  Win32Clock() {
    timeBeginPeriod(1);
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency_ = static_cast<double>(f.QuadPart);
  }
  double NowSeconds() override {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / frequency_;
  }
  ~Win32Clock() override { timeEndPeriod(1); }
  // Messages that other threads send to the tool's windows are answered
  // while it waits, and nothing else: no click or key is taken in the middle
  // of another, but a program that sends to a window of the tool (the host,
  // as its activation changes) is not held up until the click ends.
  void Pause(double seconds) override {
    const double end = NowSeconds() + seconds;
    for (double now = NowSeconds(); now < end; now = NowSeconds()) {
      const auto ms = static_cast<DWORD>((end - now) * 1000 + 0.999);
      if (MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_SENDMESSAGE, 0) != WAIT_TIMEOUT) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      }
    }
  }

 protected:
  void Relax(double remaining) override {
    if (remaining > 0.002)
      Pause(0.001);
    else
      SwitchToThread();
  }

 private:
  double frequency_ = 1;
};

// The confirmation box, the error message and text widths in the form's
// font. The measuring device context and font are made once, at the first
// measurement: a list of many purposes measures every item.
class Win32Gui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view question, bool yesByDefault) override {
    const std::u16string text(question);
    const UINT defaultButton = yesByDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
    return MessageBoxW(GetActiveWindow(), win32::Wide(text), L"確認",
                       MB_YESNO | MB_ICONQUESTION | defaultButton) == IDYES;
  }
  void ShowError(std::u16string_view message) override {
    const std::u16string text(message);
    MessageBoxW(GetActiveWindow(), win32::Wide(text), L"Tolvar－線属性", MB_OK | MB_ICONERROR);
  }
  int TextWidth(std::u16string_view text) override {
    HDC dc = MeasuringDc();
    if (!dc) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, win32::Wide(text), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // A text of characters that are laid out one beside the other, unchanged
  // by their neighbours (no combining, joining or reordering), is as wide as
  // its characters together: each character is measured once, and a list of
  // many purposes costs one measurement per character used. Any other text
  // is measured whole.
  int WidestText(std::span<const std::u16string> texts, std::u16string_view suffix) override {
    if (texts.empty() || !MeasuringDc()) return 0;
    int suffixWidth = 0;
    const bool simpleSuffix = SumOfCharacters(suffix, suffixWidth);
    int widest = 0;
    std::u16string whole;
    for (const std::u16string& text : texts) {
      int width = 0;
      if (simpleSuffix && SumOfCharacters(text, width)) {
        width += suffixWidth;
      } else {
        whole.assign(text).append(suffix);
        width = TextWidth(whole);
      }
      widest = std::max(widest, width);
    }
    return widest;
  }
  ScreenRect WorkAreaNearest(const ScreenRect& window) override {
    const RECT r{window.left, window.top, window.right, window.bottom};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
      RECT area{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
      return {area.left, area.top, area.right, area.bottom};
    }
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  }
  int CascadeStep() override {
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME) +
           GetSystemMetrics(SM_CXPADDEDBORDER);
  }

 private:
  struct Measuring {
    win32::MemoryDc dc;
    win32::GdiObject<HFONT> font{win32::CreateFormFont()};
    win32::SelectedObject selected{dc.get(), font.get()};
    std::vector<std::int16_t> widths = std::vector<std::int16_t>(0x10000, -1);
  };
  HDC MeasuringDc() {
    if (!measuring_) measuring_ = std::make_unique<Measuring>();
    return measuring_->dc.get();
  }
  // Scripts whose characters stand each on its own: Latin, punctuation and
  // symbols, the Japanese scripts and ideographs, full- and half-width forms.
  static bool StandsAlone(char16_t u) {
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x24F) || (u >= 0x2010 && u <= 0x2027) ||
           (u >= 0x2030 && u <= 0x205E) || (u >= 0x2100 && u <= 0x2BFF) ||
           (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF01 && u <= 0xFFEF);
  }
  // The text's width from its characters' widths; false for a text with a
  // character that does not stand alone.
  bool SumOfCharacters(std::u16string_view text, int& width) {
    width = 0;
    for (const char16_t u : text) {
      if (!StandsAlone(u)) return false;
      std::int16_t& w = measuring_->widths[u];
      if (w < 0)
        w = static_cast<std::int16_t>(std::clamp(TextWidth(std::u16string_view(&u, 1)), 0, 0x7FFF));
      width += w;
    }
    return true;
  }
  std::unique_ptr<Measuring> measuring_;
};

// What the watched thread has taken is read from its key state, which the
// system updates as the thread takes each key message from its queue. Another
// thread's key state can be read only by sharing its input state: the
// calling thread is attached to the watched one for the watch. Attached, the
// calling thread's windows would be among those the watched thread may
// activate (the host, closing its dialog, activated the tool's window and
// waited for it): they are disabled for the watch, which also keeps the
// user's clicks out of them while keys are typed.
class Win32Keyboard : public Keyboard {
 public:
  ~Win32Keyboard() override { WatchKeysOf(0); }
  void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) override {
    stateBefore_[virtualKey] = attached_ ? GetKeyState(virtualKey) : 0;
    if (attached_ && !keyUp) toggledWhenTaken_[virtualKey] = (GetKeyState(virtualKey) & 1) == 0;
    keybd_event(virtualKey, 0, keyUp ? KEYEVENTF_KEYUP : 0, 0);
  }
  bool EscHeld() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
  bool WatchKeysOf(WindowHandle window) override {
    const DWORD self = GetCurrentThreadId();
    const DWORD wanted =
        window ? GetWindowThreadProcessId(reinterpret_cast<HWND>(window), nullptr) : 0;
    if (wanted == attached_ && attached_) return true;
    if (attached_) {
      AttachThreadInput(self, attached_, FALSE);
      for (HWND w : disabled_) EnableWindow(w, TRUE);
      disabled_.clear();
    }
    attached_ = 0;
    if (!wanted || wanted == self) return window == 0;
    EnumThreadWindows(self, DisableOne, reinterpret_cast<LPARAM>(&disabled_));
    if (!AttachThreadInput(self, wanted, TRUE)) {
      for (HWND w : disabled_) EnableWindow(w, TRUE);
      disabled_.clear();
      return false;
    }
    attached_ = wanted;
    return true;
  }
  // A key-down is taken when its key reads down, or when its toggle bit has
  // flipped (the thread's key state toggles a key at each key-down it
  // takes). The toggle is needed under Wine: a window that gets the X focus
  // resets the key state from what the X server sees pressed, and
  // synthesised keys are never pressed for it, so a key-down taken a moment
  // before may read as up; the reset keeps its toggle. A key-up reads as
  // taken once the key is up. Either may read as taken a moment early after
  // such a reset; the thread takes its keys in order all the same.
  bool KeyTaken(std::uint8_t virtualKey, bool down) override {
    if (!attached_) return true;
    const SHORT state = GetKeyState(virtualKey);
    if (!down) return state >= 0;
    return state < 0 || ((state & 1) != 0) == toggledWhenTaken_[virtualKey];
  }
  bool KeyHeld(std::uint8_t virtualKey) override {
    return !attached_ || GetKeyState(virtualKey) < 0;
  }
  std::string KeyStateInWords(std::uint8_t virtualKey) override {
    char words[96];
    std::snprintf(words, sizeof words, "key state %04X (before it was sent %04X), async %04X",
                  static_cast<unsigned>(GetKeyState(virtualKey)) & 0xFFFF,
                  static_cast<unsigned>(stateBefore_[virtualKey]) & 0xFFFF,
                  static_cast<unsigned>(GetAsyncKeyState(virtualKey)) & 0xFFFF);
    return words;
  }

 private:
  static BOOL CALLBACK DisableOne(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
  }
  DWORD attached_ = 0;
  bool toggledWhenTaken_[256] = {};
  SHORT stateBefore_[256] = {};
  std::vector<HWND> disabled_;
};

class Win32Locale : public Locale {
 public:
  std::u16string Upper(std::u16string_view text) override {
    if (text.empty()) return {};
    std::u16string out(text.size(), u'\0');
    const int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING,
                                Wide(text.data()), static_cast<int>(text.size()), Wide(out.data()),
                                static_cast<int>(out.size()), nullptr, nullptr, 0);
    if (n <= 0) return std::u16string(text);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  unsigned AnsiCodePage() override { return GetACP(); }
  std::u16string DecodeAnsi(std::string_view bytes) override {
    return win32::DecodeCodePage(CP_ACP, bytes);
  }
  std::string EncodeAnsi(std::u16string_view text) override {
    return win32::EncodeCodePage(CP_ACP, text);
  }
};

}  // namespace

Services& Native() {
  static Win32Clock clock;
  static Win32Keyboard keyboard;
  static Win32Locale locale;
  static Win32Files files;
  static Win32Desktop desktop;
  static Win32Gui gui;
  static Services native{&clock, &keyboard, &locale, &files, &desktop, &gui};
  return native;
}

}  // namespace platform
