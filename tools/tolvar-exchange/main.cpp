// tolvar-exchange dump [--threads N] FILE   the model after reading FILE, as JSON
// tolvar-exchange stat [--threads N] FILE   entity counts per kind, the encoding, the read time
// tolvar-exchange emit FILE -o OUT [options]   every entity written back out
// tolvar-exchange render FILE -o OUT.svg [--width PX] [--background white|black]
// What the exchange class makes of a file, for writers of external
// transformations.
#include <cstdio>
#include <string>
#include <vector>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "support/cli/ToolArguments.h"
#include "support/exchange-views/ExchangeJson.h"
#include "support/exchange-views/ExchangeSvg.h"

namespace {

using tools::OptionRule;
using Takes = OptionRule::Takes;

constexpr std::u16string_view kProgram = u"tolvar-exchange";
// Each command's rules; the usage takes its ranges from them.
const std::vector<OptionRule> kReadOnlyRules = {{u"--threads", Takes::Whole, 0, 64}};
const std::vector<OptionRule> kEmitRules = {{u"-o", Takes::Text},
                                            {u"--polylines"},
                                            {u"--layer-group", Takes::Whole, 0, 15, true},
                                            {u"--layer", Takes::Whole, 0, 15, true},
                                            {u"--colour", Takes::Whole, 1, 356, true},
                                            {u"--line-type", Takes::Whole, 1, 45, true},
                                            {u"--width", Takes::Whole, 0, 30000, true},
                                            {u"--text-colour", Takes::Whole, 1, 356, true},
                                            {u"--text-mbs", Takes::Whole, 0, 8, true},
                                            {u"--solid-colour", Takes::Whole, 0, 16777215, true}};
const std::vector<OptionRule> kRenderRules = {
    {u"-o", Takes::Text},
    {u"--width", Takes::Whole, 50, 20000},
    {u"--background", Takes::Word, 0, 0, false, u"white|black"}};

// The usage, each command's part with the ranges of its own rules (emit's
// --width is not render's).
const std::u16string kUsage =
    std::u16string(
        u"usage: tolvar-exchange dump [--threads N] FILE\n"
        u"       tolvar-exchange stat [--threads N] FILE\n"
        u"       tolvar-exchange emit FILE -o OUT [--polylines] [--layer-group N] [--layer N]\n"
        u"                  [--colour N] [--line-type N] [--width N] [--text-colour N]\n"
        u"                  [--text-mbs N] [--solid-colour N]\n"
        u"       tolvar-exchange render FILE -o OUT.svg [--width PX] [--background "
        u"white|black]\n") +
    tools::UsageWithRanges(
        u"  dump    the model after reading FILE, as JSON on standard output\n"
        u"  stat    the entities of each kind, the encoding and the time the reading took\n"
        u"          --threads N (dump and stat): the threads that read a file of a\n"
        u"          megabyte or more, {--threads}; 0, the default, as many as help; 1\n"
        u"          reads on one thread\n",
        {kReadOnlyRules}) +
    tools::UsageWithRanges(
        u"  emit    every entity written back out into OUT (which may be FILE) as the host\n"
        u"          reads it; --polylines writes each curve as one polyline block; each N\n"
        u"          is -1 to keep the stored value, or else\n"
        u"            --layer-group   a layer group, {--layer-group}\n"
        u"            --layer         a layer, {--layer}\n"
        u"            --colour        a colour, {--colour}\n"
        u"            --line-type     a line type, {--line-type}\n"
        u"            --width         a width, {--width}\n"
        u"            --text-colour   a text colour, {--text-colour}\n"
        u"            --text-mbs      a text mbs number, {--text-mbs}\n"
        u"            --solid-colour  a solid colour, {--solid-colour}\n",
        {kEmitRules}) +
    tools::UsageWithRanges(
        u"  render  a picture of the drawing as SVG, PX pixels wide ({--width}, 1000\n"
        u"          unless given), on a white or black ground (white unless given)\n",
        {kRenderRules});

const tools::ToolCommandLine kReadOnly(kProgram, kUsage, kReadOnlyRules);
const tools::ToolCommandLine kEmit(kProgram, kUsage, kEmitRules);
const tools::ToolCommandLine kRender(kProgram, kUsage, kRenderRules);

int CannotRead(const std::u16string& file, const std::u16string& reason) {
  platform::WriteError(u"tolvar-exchange: cannot read " + file + u": " + reason + u"\n");
  return 1;
}

int CannotWrite(const std::u16string& file, const std::u16string& reason) {
  platform::WriteError(u"tolvar-exchange: cannot write " + file + u": " + reason + u"\n");
  return 1;
}

// Standard output redirected into the input file (`dump FILE >> FILE`)
// would change the drawing that is being read.
bool OutputIsTheInput(const std::u16string& file) {
  platform::Files& files = *platform::Current().files;
  const platform::FileIdentity in = files.IdentityOf(file);
  return in.known && files.IdentityOf(platform::StandardOutputHandle()) == in;
}

// Success only when every byte of the output has gone out.
int Finished(bool written) {
  // OutputComplete is asked only when the writes themselves succeeded; a failure of either gives
  // exit code 1, so a script can tell cut-off output from a full result.
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-exchange: cannot write the output\n");
  return 1;
}

// With no default case a compiler can warn when an enumerator is added. Ansi leaves the switch and
// shares the last return, which also covers a value outside the enumeration.
const char16_t* EncodingName(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8:
      return u"UTF-8";
    case TextEncoding::Utf16LE:
      return u"UTF-16LE";
    case TextEncoding::Utf16BE:
      return u"UTF-16BE";
    case TextEncoding::Ansi:
      break;
  }
  return u"ANSI";
}

int Stat(const std::u16string& file, std::int32_t threads) {
  TJGdata jg;
  jg.SetReadThreads(threads);
  platform::Clock& clock = *platform::Current().clock;
  const double start = clock.NowSeconds();
  TextEncoding encoding;
  if (!jg.OpenTempFile(file, encoding)) return CannotRead(file, WhyUnreadable(file));
  const double seconds = clock.NowSeconds() - start;
  const struct {
    const char16_t* name;
    std::int32_t count;
  } kinds[] = {
      {u"line", jg.EntLineN},     {u"circle", jg.EntCircN}, {u"arc", jg.EntArcN},
      {u"text", jg.EntTextN},     {u"point", jg.EntPntN},   {u"mark", jg.EntMarkN},
      {u"dimension", jg.EntDimN}, {u"block", jg.EntBlkN},   {u"solid2", jg.EntSld2N},
      {u"solid3", jg.EntSld3N},   {u"solid4", jg.EntSld4N}, {u"solidC", jg.EntSldCN},
      {u"solidE", jg.EntSldEN},   {u"solidO", jg.EntSldON}, {u"solidG", jg.EntSldGN},
  };
  std::u16string out;
  for (const auto& k : kinds) out += std::u16string(k.name) + u" " + IntToText(k.count) + u"\n";
  out += u"entities " + IntToText(jg.EntN) + u"\n";
  out += u"encoding " + std::u16string(EncodingName(encoding)) + u"\n";
  out += u"read " + FloatToText(seconds) + u" s\n";
  return Finished(platform::WriteOut(out));
}

int Dump(const std::u16string& file, std::int32_t threads) {
  TJGdata jg;
  jg.SetReadThreads(threads);
  std::u16string reason;
  if (!jg.OpenTempFile(file, reason)) return CannotRead(file, reason);
  const bool written =
      WriteExchangeJson(jg, [](std::string_view piece) { return platform::WriteOutBytes(piece); });
  return Finished(written);
}

int ReadOnly(const std::vector<std::u16string>& args,
             int (*command)(const std::u16string&, std::int32_t threads)) {
  tools::ParsedArguments p;
  int exit = 0;
  const std::vector<std::u16string> rest(args.begin() + 1, args.end());
  if (!kReadOnly.Accept(rest, 1, 1, p, exit)) return exit;
  if (OutputIsTheInput(p.Operands()[0]))
    return kReadOnly.Wrong(u"the output is the input file " + p.Operands()[0]);
  return command(p.Operands()[0], static_cast<std::int32_t>(p.Whole(u"--threads", 0)));
}

// Reads FILE, writes every entity back out with the overrides given, and
// saves the result as OUT: an external transformation on the class. OUT may
// be FILE: writing back into its input is the host's own protocol.
int Emit(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  const std::vector<std::u16string> rest(args.begin() + 1, args.end());
  if (!kEmit.Accept(rest, 1, 1, p, exit)) return exit;
  if (!p.Has(u"-o")) return kEmit.Wrong(u"-o OUT is missing");
  const std::u16string in = p.Operands()[0], out = p.Text(u"-o");
  std::int32_t a[8];
  const char16_t* const names[8] = {u"--layer-group", u"--layer",       u"--colour",
                                    u"--line-type",   u"--width",       u"--text-colour",
                                    u"--text-mbs",    u"--solid-colour"};
  for (int k = 0; k < 8; ++k) a[k] = static_cast<std::int32_t>(p.Whole(names[k], -1));
  TJGdata jg;
  std::u16string reason;
  if (!jg.OpenTempFile(in, reason)) return CannotRead(in, reason);
  jg.S_Init();
  if (p.Has(u"--polylines"))
    jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  else
    jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  if (!jg.SaveTempFile(out, reason)) return CannotWrite(out, reason);
  return 0;
}

// Reads FILE and draws what the model holds as an SVG picture; never over
// FILE itself.
int Render(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  const std::vector<std::u16string> rest(args.begin() + 1, args.end());
  if (!kRender.Accept(rest, 1, 1, p, exit)) return exit;
  if (!p.Has(u"-o")) return kRender.Wrong(u"-o OUT.svg is missing");
  const std::u16string in = p.Operands()[0], out = p.Text(u"-o");
  if (platform::Current().files->SameFile(in, out))
    return kRender.Wrong(u"the output " + out + u" is the input file");
  SvgOptions options;
  options.width = static_cast<int>(p.Whole(u"--width", options.width));
  options.blackGround = p.Text(u"--background") == u"black";
  TJGdata jg;
  std::u16string reason;
  if (!jg.OpenTempFile(in, reason)) return CannotRead(in, reason);
  SaveError error;
  if (!ReplaceFileAtomically(out, ExchangeToSvg(jg, options), &error))
    return CannotWrite(out, DescribeSaveError(error));
  return 0;
}

// Picks the command by args[0], so the empty check has to come first. emit and render check their
// arguments against their own rules, while dump and stat go through ReadOnly as function pointers.
int Run(const std::vector<std::u16string>& args) {
  if (args.empty()) return kReadOnly.Wrong(u"a command is missing");
  const std::u16string& command = args[0];
  if (command == u"--help") return kReadOnly.Help();
  if (command == u"emit") return Emit(args);
  if (command == u"render") return Render(args);
  if (command == u"dump") return ReadOnly(args, Dump);
  if (command == u"stat") return ReadOnly(args, Stat);
  return kReadOnly.Wrong(u"unknown command " + command);
}

}  // namespace

// Run gets the arguments without the program name: its args[0] is already the command word.
int main(int argc, char** argv) {
  return tools::RunTool(kProgram, Run, argc, argv);
}
