// tolvar-keys [--wait SECONDS] KEYSTRING
// Prints what playing KEYSTRING would send, without sending anything, so that
// a key string can be checked before it is trusted to the host.
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "platform/Console.h"
#include "tools/tolvar-keys/KeysDryRun.h"

namespace {

int Usage() {
  platform::WriteError(u"usage: tolvar-keys [--wait SECONDS] KEYSTRING\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
  double wait = 0.2;
  std::size_t i = 0;
  if (i < args.size() && args[i] == u"--wait") {
    if (i + 1 >= args.size()) return Usage();
    wait = ToFloat(args[i + 1]);
    if (wait < 0) wait = -wait;
    i += 2;
  }
  if (i + 1 != args.size()) return Usage();
  for (const std::u16string& line : DryRunKeyString(args[i], wait)) platform::WriteOut(line + u"\n");
  return 0;
}
