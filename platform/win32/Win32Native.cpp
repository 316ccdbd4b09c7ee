// The native services of the Windows build: the real system calls.
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace platform {
namespace {

using win32::Wide;

class Win32Clock : public Clock {
 public:
  Win32Clock() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency_ = static_cast<double>(f.QuadPart);
  }
  double NowSeconds() override {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / frequency_;
  }

 protected:
  void Relax() override { SwitchToThread(); }

 private:
  double frequency_ = 1;
};

// The confirmation box, the error message and text widths in the form's
// font. The measuring device context and font are made once, at the first
// measurement: a list of many purposes measures every item.
class Win32Gui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view question) override {
    const std::u16string text(question);
    return MessageBoxW(GetActiveWindow(), win32::Wide(text), L"確認", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
  }
  void ShowError(std::u16string_view message) override {
    const std::u16string text(message);
    MessageBoxW(GetActiveWindow(), win32::Wide(text), L"Tolvar－線属性", MB_OK | MB_ICONERROR);
  }
  int TextWidth(std::u16string_view text) override {
    if (!measuring_) {
      measuring_ = std::make_unique<Measuring>();
      if (!measuring_->dc.get()) return 0;
    }
    SIZE size{};
    GetTextExtentPoint32W(measuring_->dc.get(), win32::Wide(text), static_cast<int>(text.size()),
                          &size);
    return size.cx;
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
  };
  std::unique_ptr<Measuring> measuring_;
};

class Win32Keyboard : public Keyboard {
 public:
  void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) override {
    keybd_event(virtualKey, 0, keyUp ? KEYEVENTF_KEYUP : 0, 0);
  }
  bool EscHeld() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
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
