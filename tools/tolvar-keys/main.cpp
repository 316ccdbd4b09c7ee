// tolvar-keys [--wait SECONDS] [--] KEYSTRING
// tolvar-keys [--wait SECONDS] --purpose COLOUR TYPE WIDTH [--with-colour1-control]
// Prints what playing a key string would send, without sending anything, so
// that a key string, or the one the tool composes for a purpose, can be
// checked before it is trusted to the host.
#include <string>
#include <vector>

#include "app/LineAttrKeys.h"
#include "platform/Console.h"
#include "support/cli/ToolArguments.h"
#include "support/keys/KeysDryRun.h"

namespace {

using tools::OptionRule;
using Takes = OptionRule::Takes;

constexpr std::u16string_view kProgram = u"tolvar-keys";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-keys [--wait SECONDS] [--] KEYSTRING\n"
    u"       tolvar-keys [--wait SECONDS] --purpose COLOUR TYPE WIDTH [--with-colour1-control]\n"
    u"  Prints what playing KEYSTRING, or the key string the tool composes for a\n"
    u"  purpose, would send, one step a line; nothing is sent to any window.\n"
    u"  --wait      the key wait, {--wait} seconds (0.2 unless given)\n"
    u"  --purpose   COLOUR -1, {COLOUR}; TYPE -1, {TYPE}; WIDTH -1, {WIDTH}\n"
    u"              (-1 leaves the value unchanged)\n"
    u"  --          ends the options: a KEYSTRING after it may begin with \"-\"\n";

// kPurposeValues is the same table Run hands to ReadWholeOperands, so the command line and the
// reading of COLOUR, TYPE and WIDTH cannot drift apart.
const tools::ToolCommandLine kCommandLine(kProgram, kUsage,
                                          {{u"--wait", Takes::Decimal, 0, 60},
                                           {u"--purpose"},
                                           {u"--with-colour1-control"}},
                                          tools::kPurposeValues);

// Gives back the exit code, so that Run can report a failed write and leave in one statement.
int CannotWrite() {
  platform::WriteError(u"tolvar-keys: cannot write the output\n");
  return 1;
}

int Run(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  // One operand suits a KEYSTRING and three suit --purpose, so this range admits both forms. The
  // exact count is checked below, once the options are known; two operands pass here and are
  // turned away there.
  if (!kCommandLine.Accept(args, 1, 3, p, exit)) return exit;
  const double wait = p.Decimal(u"--wait", 0.2);
  const bool purpose = p.Has(u"--purpose");
  const auto& operands = p.Operands();
  // Comes before the count check, so that "--with-colour1-control 1 2 3" without --purpose is told
  // about the option rather than about its operands.
  if (!purpose && p.Has(u"--with-colour1-control"))
    return kCommandLine.Wrong(u"--with-colour1-control goes with --purpose");
  if (operands.size() != (purpose ? 3u : 1u))
    return kCommandLine.Wrong(purpose ? u"--purpose takes COLOUR TYPE WIDTH"
                                      : u"give one KEYSTRING (quote a key string with blanks)");
  std::u16string keys;
  if (purpose) {
    std::int64_t values[3];
    // The count check above leaves exactly three operands, one for each slot of values; an empty
    // error means that they were read.
    const std::u16string error = tools::ReadWholeOperands(tools::kPurposeValues, operands, values);
    if (!error.empty()) return kCommandLine.Wrong(error);
    keys = ComposeLineAttrKeys(static_cast<int>(values[0]), static_cast<int>(values[1]),
                               static_cast<int>(values[2]), p.Has(u"--with-colour1-control"));
    if (!platform::WriteOut(u"keys " + keys + u"\n")) return CannotWrite();
  } else {
    keys = operands[0];
  }
  // The callback hands back whether its line could be written, which is how a failed write reaches
  // the check below.
  const bool written = DryRunKeyString(keys, wait, [](std::u16string_view line) {
    return platform::WriteOut(std::u16string(line) + u"\n");
  });
  if (!written || !platform::OutputComplete()) return CannotWrite();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(kProgram, Run, argc, argv);
}
