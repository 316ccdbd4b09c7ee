// tolvar-takeback FILE: what the host would add from the exchange file FILE
// that a transformation has written, as the stand-in host logs it: the
// entities by kind with their counts, and the first few of each.
//   tolvar-takeback [--all] FILE     --all lists every entity
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Console.h"
#include "support/TakeBack.h"

namespace {

int Run(const std::vector<std::u16string>& args) {
  const bool all = args.size() == 2 && args[0] == u"--all";
  if (args.size() != (all ? 2u : 1u) || args.back().empty() || args.back()[0] == u'-') {
    platform::WriteError(u"usage: tolvar-takeback [--all] FILE\n");
    return 2;
  }
  TJGdata jg;
  if (!jg.OpenTempFile(args.back())) {
    platform::WriteError(u"tolvar-takeback: cannot read " + args.back() + u"\n");
    return 1;
  }
  bool written = true;
  for (const std::u16string& line : TakeBackReport(jg, all ? std::numeric_limits<int>::max() : 3))
    written = platform::WriteOut(line + u"\n") && written;
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-takeback: cannot write the output\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(platform::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    platform::WriteError(u"tolvar-takeback: out of memory\n");
    return 1;
  }
}
