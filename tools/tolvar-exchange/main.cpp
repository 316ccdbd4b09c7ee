// tolvar-exchange dump FILE   the model after reading FILE, as JSON
// tolvar-exchange stat FILE   entity counts per kind, the encoding, the read time
// tolvar-exchange emit FILE -o OUT [options]   every entity written back out
// tolvar-exchange render FILE -o OUT.svg [--width PX]   a picture of the drawing
// What the exchange class makes of a file, for writers of external
// transformations.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "support/ExchangeJson.h"
#include "support/ExchangeSvg.h"

namespace {

int Usage() {
  platform::WriteError(
      u"usage: tolvar-exchange dump FILE\n"
      u"       tolvar-exchange stat FILE\n"
      u"       tolvar-exchange emit FILE -o OUT [--polylines] [--layer-group N] [--layer N]\n"
      u"                  [--colour N] [--line-type N] [--width N] [--text-colour N]\n"
      u"                  [--text-mbs N] [--solid-colour N]     (each N: -1 keeps the stored "
      u"value)\n"
      u"       tolvar-exchange render FILE -o OUT.svg [--width PX]\n");
  return 2;
}

int CannotRead(const std::u16string& file) {
  platform::WriteError(u"tolvar-exchange: cannot read " + file + u"\n");
  return 1;
}

// Success only when every byte of the output has gone out.
int Finished(bool written) {
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-exchange: cannot write the output\n");
  return 1;
}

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

int Stat(const std::u16string& file) {
  TJGdata jg;
  platform::Clock& clock = *platform::Current().clock;
  const double start = clock.NowSeconds();
  TextEncoding encoding;
  if (!jg.OpenTempFile(file, encoding)) return CannotRead(file);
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

int Dump(const std::u16string& file) {
  TJGdata jg;
  if (!jg.OpenTempFile(file)) return CannotRead(file);
  return Finished(platform::WriteOutBytes(ExchangeToJson(jg)));
}

// Reads FILE, writes every entity back out with the overrides given, and
// saves the result as OUT: an external transformation on the class.
int Emit(const std::vector<std::u16string>& args) {
  std::u16string in, out;
  bool polylines = false;
  std::int32_t a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  const std::u16string names[8] = {u"--layer-group", u"--layer",       u"--colour",
                                   u"--line-type",   u"--width",       u"--text-colour",
                                   u"--text-mbs",    u"--solid-colour"};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == u"--polylines") {
      polylines = true;
      continue;
    }
    if (args[i] == u"-o" && i + 1 < args.size()) {
      out = args[++i];
      continue;
    }
    bool option = false;
    for (int k = 0; k < 8; ++k) {
      if (args[i] != names[k]) continue;
      if (i + 1 >= args.size()) return Usage();
      const std::u16string& value = args[++i];
      if (value != u"0" && ToInt(value) == 0) return Usage();
      a[k] = ToInt(value);
      option = true;
    }
    if (option) continue;
    if (!in.empty() || args[i].starts_with(u"-")) return Usage();
    in = args[i];
  }
  if (in.empty() || out.empty()) return Usage();
  TJGdata jg;
  if (!jg.OpenTempFile(in)) return CannotRead(in);
  jg.S_Init();
  if (polylines)
    jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  else
    jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  if (!jg.SaveTempFile(out)) {
    platform::WriteError(u"tolvar-exchange: cannot write " + out + u"\n");
    return 1;
  }
  return 0;
}

// Reads FILE and draws what the model holds as an SVG picture.
int Render(const std::vector<std::u16string>& args) {
  std::u16string in, out;
  SvgOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == u"-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == u"--width" && i + 1 < args.size()) {
      options.width = ToInt(args[++i]);
      if (options.width < 50 || options.width > 20000) return Usage();
    } else if (in.empty() && !args[i].starts_with(u"-")) {
      in = args[i];
    } else {
      return Usage();
    }
  }
  if (in.empty() || out.empty()) return Usage();
  TJGdata jg;
  if (!jg.OpenTempFile(in)) return CannotRead(in);
  if (!ReplaceFileAtomically(out, ExchangeToSvg(jg, options))) {
    platform::WriteError(u"tolvar-exchange: cannot write " + out + u"\n");
    return 1;
  }
  return 0;
}

int Run(const std::vector<std::u16string>& args) {
  if (!args.empty() && args[0] == u"emit") return Emit(args);
  if (!args.empty() && args[0] == u"render") return Render(args);
  if (args.size() != 2) return Usage();
  if (args[0] == u"dump") return Dump(args[1]);
  if (args[0] == u"stat") return Stat(args[1]);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(platform::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    platform::WriteError(u"tolvar-exchange: not enough memory\n");
    return 1;
  }
}
