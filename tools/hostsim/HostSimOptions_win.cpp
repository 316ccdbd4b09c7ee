/*
 * Describes hostsim's command line as a usage text and a table of option rules, and copies what
 * the shared parser accepted into Options. ParseOptions lets Accept check the whole line first;
 * when that returns false, options is left as it was and exit is the code to end with. Otherwise
 * the fields are filled one by one.
 */
#include "tools/hostsim/HostSimOptions_win.h"

#include "platform/Console.h"
#include "support/ToolArguments.h"

namespace {

using tools::OptionSpec;
using Takes = OptionSpec::Takes;

constexpr std::u16string_view kUsage =
    u"usage: hostsim [--log FILE] [--drawing PATH] [--block] [--colour1] [--no-dialog]\n"
    u"               [--start PROGRAM ARGUMENTS...]\n"
    u"  The stand-in host: a main window for the drawing PATH whose Alt+S, C opens a\n"
    u"  line-attribute dialog that takes the purpose typed into it.\n"
    u"  --log        where every key and what the dialog took are logged (hostsim.log)\n"
    u"  --block      the block-edit title instead of the drawing's name\n"
    u"  --colour1    the dialog shows the control captioned \"線  色  １\"\n"
    u"  --no-dialog  Alt+S, C opens nothing\n"
    u"  --start      writes JWC_TEMP.TXT beside PROGRAM, starts it there with the\n"
    u"               ARGUMENTS that follow and ends when it ends\n";

// wchar_t is 16 bits on Windows, so each UTF-16 unit, surrogate halves included, is copied
// unchanged.
std::wstring Wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

bool ParseOptions(Options& options, int& exit) {
  static const tools::ToolCommandLine commandLine(u"hostsim", kUsage,
                                                  {{u"--log", Takes::Text},
                                                   {u"--drawing", Takes::Text},
                                                   {u"--block"},
                                                   {u"--colour1"},
                                                   {u"--no-dialog"},
                                                   {u"--start", Takes::Rest}});
  tools::ParsedArguments p;
  if (!commandLine.Accept(platform::CommandLineArguments(0, nullptr), 0, 0, p, exit)) return false;
  // Tested first because log has a default: without --log it stays hostsim.log, which a plain
  // assignment would overwrite.
  if (p.Has(u"--log")) options.log = Wide(p.Text(u"--log"));
  options.drawing = Wide(p.Text(u"--drawing"));
  options.block = p.Has(u"--block");
  options.colour1 = p.Has(u"--colour1");
  options.noDialog = p.Has(u"--no-dialog");
  for (const std::u16string& arg : p.Rest()) options.start.push_back(Wide(arg));
  return true;
}
