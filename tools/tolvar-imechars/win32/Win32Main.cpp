// tolvar-imechars TEXT
// Posts TEXT, one WM_IME_CHAR per UTF-16 unit and all at once, to the window
// that has the keyboard focus in the foreground, as an input method delivers
// a confirmed text: for end-to-end tests of typing Japanese names. Prints
// the class of the window the characters went to. Exit 1 when no window has
// the focus or a character could not be posted.
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"
#include "support/cli/ToolArguments.h"

namespace {

constexpr std::u16string_view kProgram = u"tolvar-imechars";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-imechars [--] TEXT\n"
    u"  Posts TEXT, a character at a time and all at once, to the window that has\n"
    u"  the keyboard focus, as an input method delivers a confirmed text; prints the\n"
    u"  class of that window.\n";

const tools::ToolCommandLine kCommandLine(kProgram, kUsage, {});

int Run(const std::vector<std::u16string>& given) {
  tools::ParsedArguments p;
  int exit = 0;
  if (!kCommandLine.Accept(given, 1, 1, p, exit)) return exit;
  const std::vector<std::u16string>& args = p.Operands();
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(0, &info) || !info.hwndFocus) {
    platform::WriteError(u"tolvar-imechars: no window has the focus\n");
    return 1;
  }
  for (char16_t unit : args[0]) {
    if (!PostMessageW(info.hwndFocus, WM_IME_CHAR, static_cast<WPARAM>(unit), 1)) {
      platform::WriteError(u"tolvar-imechars: a character could not be posted\n");
      return 1;
    }
  }
  wchar_t name[64];
  const int n = GetClassNameW(info.hwndFocus, name, 64);
  const std::u16string kind =
      platform::win32::FromWide(name, n > 0 ? static_cast<std::size_t>(n) : 0);
  return platform::WriteOut(u"posted to " + kind + u"\n") && platform::OutputComplete() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(kProgram, Run, argc, argv);
}
