// The program entry: the main window on the taskbar, titled
// "Tolvar－線属性", and the message loop until it closes. The host starts the
// tool with no argument; everything it needs lies beside the executable.
#include <string>

#include "app/Unit1.h"
#include "app/resource.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"
#include "ui/win32/Win32Form.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  TForm1 Form1(platform::win32::FromWide(path, n));
  return ui::win32::RunForm(Form1, instance, IDI_TOLVAR);
}
