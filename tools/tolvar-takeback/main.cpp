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
#include "support/cli/ToolArguments.h"
#include "tools/hostsim/takeback/TakeBack.h"

namespace {

constexpr std::u16string_view kProgram = u"tolvar-takeback";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-takeback [--all] [--] FILE\n"
    u"  What the host would add from the exchange file FILE that a transformation\n"
    u"  has written: the entities by kind with their counts, and the first few of\n"
    u"  each.\n"
    u"  --all  lists every entity\n";

const tools::ToolCommandLine kCommandLine(kProgram, kUsage, {{u"--all"}});

int Run(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  if (!kCommandLine.Accept(args, 1, 1, p, exit)) return exit;
  const bool all = p.Has(u"--all");
  const std::u16string& file = p.Operands()[0];
  TJGdata jg;
  std::u16string reason;
  if (!jg.OpenTempFile(file, reason)) {
    platform::WriteError(u"tolvar-takeback: cannot read " + file + u": " + reason + u"\n");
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
  return tools::RunTool(kProgram, Run, argc, argv);
}
