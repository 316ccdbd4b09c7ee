// tolvar-keys [--wait SECONDS] KEYSTRING
// tolvar-keys [--wait SECONDS] --purpose COLOUR TYPE WIDTH [--with-colour1-control]
// Prints what playing a key string would send, without sending anything, so
// that a key string, or the one the tool composes for a purpose, can be
// checked before it is trusted to the host.
#include <new>
#include <string>
#include <vector>

#include "app/LineAttrKeys.h"
#include "common/MyFunc.h"
#include "platform/Console.h"
#include "support/KeysDryRun.h"

namespace {

int Usage() {
  platform::WriteError(
      u"usage: tolvar-keys [--wait SECONDS] KEYSTRING\n"
      u"       tolvar-keys [--wait SECONDS] --purpose COLOUR TYPE WIDTH [--with-colour1-control]\n"
      u"  COLOUR, TYPE and WIDTH are whole numbers; -1 leaves the value unchanged\n");
  return 2;
}

int CannotWrite() {
  platform::WriteError(u"tolvar-keys: cannot write the output\n");
  return 1;
}

bool IsWholeNumber(const std::u16string& text) {
  return text == u"0" || ToInt(text) != 0;
}

int Run(const std::vector<std::u16string>& args) {
  double wait = 0.2;
  std::size_t i = 0;
  if (i < args.size() && args[i] == u"--wait") {
    if (i + 1 >= args.size()) return Usage();
    wait = ToFloat(args[i + 1]);
    if (wait < 0) wait = -wait;
    i += 2;
  }
  std::u16string keys;
  if (i < args.size() && args[i] == u"--purpose") {
    if (i + 4 > args.size() || i + 5 < args.size()) return Usage();
    const bool withControl = i + 5 == args.size();
    if (withControl && args[i + 4] != u"--with-colour1-control") return Usage();
    for (std::size_t k = i + 1; k <= i + 3; ++k)
      if (!IsWholeNumber(args[k])) return Usage();
    keys = ComposeLineAttrKeys(ToInt(args[i + 1]), ToInt(args[i + 2]), ToInt(args[i + 3]),
                               withControl);
    if (!platform::WriteOut(u"keys " + keys + u"\n")) return CannotWrite();
  } else {
    if (i + 1 != args.size()) return Usage();
    keys = args[i];
  }
  const bool written = DryRunKeyString(keys, wait, [](std::u16string_view line) {
    return platform::WriteOut(std::u16string(line) + u"\n");
  });
  if (!written || !platform::OutputComplete()) return CannotWrite();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(platform::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    platform::WriteError(u"tolvar-keys: not enough memory\n");
    return 1;
  }
}
