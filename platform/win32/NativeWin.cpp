// The native services of the Windows build: the real system calls.
#include <string>

#include "platform/Services.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Headers.h"

namespace platform {
namespace {

// Time in seconds from the performance counter. Its zero point is arbitrary, so only differences
// between two readings mean anything.
class Win32Clock : public Clock {
 public:
  // The frequency is fixed while the system runs, so asking once is enough.
  Win32Clock() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency_ = static_cast<double>(f.QuadPart);
  }
  double NowSeconds() override {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    // At 10,000,000 ticks a second, 25,000,000 ticks give 2.5.
    return static_cast<double>(c.QuadPart) / frequency_;
  }

 protected:
  // Offers the processor to another ready thread; with none waiting it returns at once, so this is
  // no sleep.
  void Relax() override { SwitchToThread(); }

 private:
  double frequency_ = 1;
};

// The confirmation box and text widths in the form's font: Tahoma with a
// character height of 13 pixels.
class Win32Gui : public Gui {
 public:
  bool ConfirmYesNo(std::u16string_view question) override {
    // A view need not end in a null, which MessageBoxW requires, hence the copy.
    const std::wstring text(question.begin(), question.end());
    // The thread's active window owns the box and is disabled while it is open. A result other
    // than IDYES, a failure's 0 included, counts as no.
    return MessageBoxW(GetActiveWindow(), text.c_str(), L"確認", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
  }
  int TextWidth(std::u16string_view text) override {
    HDC dc = GetDC(nullptr);
    // A negative height asks for the character height; a positive one would mean the cell height,
    // which includes internal leading.
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    // The old font goes back first, since a font must not be deleted while selected into a device
    // context.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }
};

class Win32Keyboard : public Keyboard {
 public:
  void SendKeyEvent(std::uint8_t virtualKey, bool keyUp) override {
    // The event enters the system's input stream and names no window, so it goes wherever the
    // focus is.
    keybd_event(virtualKey, 0, keyUp ? KEYEVENTF_KEYUP : 0, 0);
  }
  // The high bit tells whether the key is down now; the mask drops the low bit, which may report
  // an earlier press.
  bool EscHeld() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
};

class Win32Locale : public Locale {
 public:
  std::u16string Upper(std::u16string_view text) override {
    if (text.empty()) return {};
    std::u16string out(text.size(), u'\0');
    // Linguistic casing follows the user's locale: under Turkish rules i becomes a dotted capital
    // İ.
    const int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING,
                                Wide(text.data()), static_cast<int>(text.size()), Wide(out.data()),
                                static_cast<int>(out.size()), nullptr, nullptr, 0);
    // On failure the text comes back unchanged rather than empty.
    if (n <= 0) return std::u16string(text);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  unsigned AnsiCodePage() override { return GetACP(); }
  std::u16string DecodeAnsi(std::string_view bytes) override {
    if (bytes.empty()) return {};
    // One unit per byte is room enough: a double-byte character makes one unit, and four bytes of
    // UTF-8 make two.
    std::u16string out(bytes.size(), u'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      Wide(out.data()), static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
  }
  std::string EncodeAnsi(std::u16string_view text) override {
    if (text.empty()) return {};
    std::string out(text.size() * 2, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, Wide(text.data()), static_cast<int>(text.size()),
                                      out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
  }

 private:
  // On Windows wchar_t is 16 bits wide and holds UTF-16, like char16_t.
  static wchar_t* Wide(char16_t* p) { return reinterpret_cast<wchar_t*>(p); }
  static const wchar_t* Wide(const char16_t* p) { return reinterpret_cast<const wchar_t*>(p); }
};

}  // namespace

// Built on the first call and shared by all callers; native comes last because it holds the
// addresses of the others.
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
