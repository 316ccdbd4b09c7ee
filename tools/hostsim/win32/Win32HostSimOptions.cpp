#include "tools/hostsim/win32/Win32HostSimOptions.h"

#include "platform/Console.h"
#include "support/cli/ToolArguments.h"

namespace {

using tools::OptionRule;
using Takes = OptionRule::Takes;

constexpr std::u16string_view kUsage =
    u"usage: hostsim [--log FILE] [--times] [--drawing PATH] [--block] [--colour1]\n"
    u"               [--no-dialog] [--exchange FILE] [--start PROGRAM ARGUMENTS...]\n"
    u"  The stand-in host: a main window for the drawing PATH whose Alt+S, C opens a\n"
    u"  line-attribute dialog that takes the purpose typed into it.\n"
    u"  --log        where every key and what the dialog took are logged (hostsim.log)\n"
    u"  --times      each line of the log begins with the time it was written, in\n"
    u"               seconds since 1970 to the microsecond\n"
    u"  --block      the block-edit title instead of the drawing's name\n"
    u"  --colour1    the dialog shows the control captioned \"線  色  １\"\n"
    u"  --no-dialog  Alt+S, C opens nothing\n"
    u"  --exchange   the exchange file handed to PROGRAM (otherwise one that holds\n"
    u"               only file=PATH)\n"
    u"  --start      writes JWC_TEMP.TXT beside PROGRAM, starts it there with the\n"
    u"               ARGUMENTS that follow, waits for it, reads the file back and\n"
    u"               logs the entities it would add, and ends\n";

std::wstring Wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

bool ParseOptions(Options& options, int& exit) {
  static const tools::ToolCommandLine commandLine(u"hostsim", kUsage,
                                                  {{u"--log", Takes::Text},
                                                   {u"--drawing", Takes::Text},
                                                   {u"--times"},
                                                   {u"--block"},
                                                   {u"--colour1"},
                                                   {u"--no-dialog"},
                                                   {u"--exchange", Takes::Text},
                                                   {u"--start", Takes::Rest}});
  tools::ParsedArguments p;
  if (!commandLine.Accept(platform::CommandLineArguments(0, nullptr), 0, 0, p, exit)) return false;
  if (p.Has(u"--log")) options.log = Wide(p.Text(u"--log"));
  options.drawing = Wide(p.Text(u"--drawing"));
  options.times = p.Has(u"--times");
  options.block = p.Has(u"--block");
  options.colour1 = p.Has(u"--colour1");
  options.noDialog = p.Has(u"--no-dialog");
  if (p.Has(u"--exchange")) options.exchange = Wide(p.Text(u"--exchange"));
  for (const std::u16string& arg : p.Rest()) options.start.push_back(Wide(arg));
  return true;
}
