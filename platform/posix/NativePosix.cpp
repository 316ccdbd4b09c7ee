// The native services of the Linux build: a steady clock, a keyboard whose
// events go nowhere, our own upper-casing, code page 932 through iconv as the
// ANSI code page (the host is a Japanese Windows program), and POSIX files.
#include <sched.h>
#include <time.h>

#include <chrono>

#include "platform/Services.h"
#include "platform/UpperCase.h"
#include "platform/posix/Cp932Iconv.h"
#include "platform/posix/PosixFiles.h"

namespace platform {
namespace {

class PosixClock : public Clock {
 public:
  double NowSeconds() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void Pause(double seconds) override {
    if (seconds <= 0) return;
    const auto ns = static_cast<long long>(seconds * 1e9);
    const timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&t, nullptr);
  }

 protected:
  void Relax(double remaining) override {
    if (remaining > 0.002)
      Pause(0.001);
    else
      sched_yield();
  }
};

class NowhereKeyboard : public Keyboard {
 public:
  void SendKeyEvent(std::uint8_t, bool) override {}
  bool EscHeld() override { return false; }
};

class PosixLocale : public Locale {
 public:
  std::u16string Upper(std::u16string_view text) override { return UpperUnits(text); }
  unsigned AnsiCodePage() override { return 932; }
  std::u16string DecodeAnsi(std::string_view bytes) override { return cp932_.Decode(bytes); }
  std::string EncodeAnsi(std::u16string_view text) override { return cp932_.Encode(text); }

 private:
  Cp932Iconv cp932_;
};

}  // namespace

Services& Native() {
  static PosixClock clock;
  static NowhereKeyboard keyboard;
  static PosixLocale locale;
  static PosixFiles files;
  static EmptyDesktop desktop;
  static HeadlessGui gui;
  static Services native{&clock, &keyboard, &locale, &files, &desktop, &gui};
  return native;
}

}  // namespace platform
