// tolvar-drive [--wait SECONDS] --drawing PATH COLOUR TYPE WIDTH
// Runs the tool's line-attribute click flow once, the way a click in the
// purpose list does: finds the host's main window for the drawing, opens its
// line-attribute dialog and types the purpose into it. For end-to-end tests
// against the stand-in host.
#include <vector>

#include "app/LineAttrClick.h"
#include "common/MyFunc.h"
#include "platform/Console.h"
#include "sendkey/SendKey1.h"
#include "sendkey/SendKey2.h"

int main(int argc, char** argv) {
  const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
  double wait = 0.2;
  std::u16string drawing;
  std::vector<int> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == u"--wait" && i + 1 < args.size()) {
      wait = ToFloat(args[++i]);
    } else if (args[i] == u"--drawing" && i + 1 < args.size()) {
      drawing = args[++i];
    } else {
      values.push_back(ToInt(args[i]));
    }
  }
  if (values.size() != 3) {
    platform::WriteError(
        u"usage: tolvar-drive [--wait SECONDS] --drawing PATH COLOUR TYPE WIDTH\n");
    return 2;
  }
  KeyWait = wait < 0 ? -wait : wait;
  bool written =
      platform::WriteOut(FindHostWindow(drawing) ? u"host found\n" : u"host not found\n");
  SetHostLineAttributes(values[0], values[1], values[2]);
  written = platform::WriteOut(u"done\n") && written;
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-drive: cannot write the output\n");
  return 1;
}
