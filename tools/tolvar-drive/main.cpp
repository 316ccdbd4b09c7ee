// tolvar-drive [--wait SECONDS] --drawing PATH COLOUR TYPE WIDTH
// Runs the tool's line-attribute click flow once, the way a click in the
// purpose list does: finds the host's main window for the drawing, opens its
// line-attribute dialog and types the purpose into it. For end-to-end tests
// against the stand-in host. Exits 1 with the window's message when the
// purpose was not set (other than by Esc).
#include <string>
#include <vector>

#include "app/LineAttrClick.h"
#include "platform/Console.h"
#include "sendkey/SendKey1.h"
#include "sendkey/SendKey2.h"
#include "support/cli/ToolArguments.h"

namespace {

using tools::OptionRule;
using Takes = OptionRule::Takes;

constexpr std::u16string_view kProgram = u"tolvar-drive";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-drive [--wait SECONDS] --drawing PATH COLOUR TYPE WIDTH\n"
    u"  Sets the purpose COLOUR TYPE WIDTH in the line-attribute dialog of the host\n"
    u"  window that shows the drawing PATH, as a click in the purpose list does.\n"
    u"  --wait  the key wait, {--wait} seconds (0.2 unless given)\n"
    u"  COLOUR -1, {COLOUR}; TYPE -1, {TYPE}; WIDTH -1, {WIDTH} (-1: unchanged)\n";

const tools::ToolCommandLine kCommandLine(kProgram, kUsage,
                                          {{u"--wait", Takes::Decimal, 0, 60},
                                           {u"--drawing", Takes::Text}},
                                          tools::kPurposeValues);

int Run(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  if (!kCommandLine.Accept(args, 3, 3, p, exit)) return exit;
  if (!p.Has(u"--drawing")) return kCommandLine.Wrong(u"--drawing PATH is missing");
  std::int64_t values[3];
  const std::u16string error =
      tools::ReadWholeOperands(tools::kPurposeValues, p.Operands(), values);
  if (!error.empty()) return kCommandLine.Wrong(error);
  KeyWait = p.Decimal(u"--wait", 0.2);
  bool written = platform::WriteOut(FindHostWindow(p.Text(u"--drawing")) ? u"host found\n"
                                                                         : u"host not found\n");
  const ClickEnd end = SetHostLineAttributes(
      static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]));
  written = platform::WriteOut(u"done\n") && written;
  if (!written || !platform::OutputComplete()) {
    platform::WriteError(u"tolvar-drive: cannot write the output\n");
    return 1;
  }
  // A click the user stopped with Esc, or one with nothing to set, did what
  // was asked; any other that set nothing says why, as the window does.
  if (end == ClickEnd::Applied || end == ClickEnd::NothingToSet || end == ClickEnd::Stopped)
    return 0;
  platform::WriteError(u"tolvar-drive: " + std::u16string(ClickEndMessage(end)) + u"\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(kProgram, Run, argc, argv);
}
