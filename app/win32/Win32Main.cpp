// The program entry: the main window on the taskbar, titled
// "Tolvar－線属性", and the message loop until it closes. The host starts the
// tool with no argument; everything it needs lies beside the executable.
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "app/resource.h"
#include "common/Trace.h"
#include "platform/Services.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32TraceFile.h"
#include "ui/win32/Win32Form.h"

namespace {

// The executable's whole path, however deep its folder: the call cuts a path
// longer than the room it is given and says so only by filling it.
std::u16string ModulePath() {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, platform::win32::Wide(path.data()),
                                       static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::u16string exePath = ModulePath();
  // TOLVAR_TRACE=1 in the environment: every click's steps with their times
  // in tolvar.log beside the tool, for a report of a slow or wrong click.
  const std::unique_ptr<platform::TraceLog> trace = platform::win32::TraceFromEnvironment(exePath);
  platform::Current().trace = trace.get();
  TraceStep("start");
  TForm1 Form1(exePath);
  return ui::win32::RunForm(Form1, instance, IDI_TOLVAR);
}
