// tolvar-exchange dump FILE   the model after reading FILE, as JSON
// tolvar-exchange stat FILE   entity counts per kind, the encoding, the read time
// What the exchange class makes of a file, for writers of external
// transformations.
#include <cstdio>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/Services.h"
#include "tools/tolvar-exchange/ExchangeJson.h"

namespace {

int Usage() {
  platform::WriteError(
      u"usage: tolvar-exchange dump FILE\n"
      u"       tolvar-exchange stat FILE\n");
  return 2;
}

int CannotRead(const std::u16string& file) {
  platform::WriteError(u"tolvar-exchange: cannot read " + file + u"\n");
  return 1;
}

const char16_t* EncodingName(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8: return u"UTF-8";
    case TextEncoding::Utf16LE: return u"UTF-16LE";
    case TextEncoding::Utf16BE: return u"UTF-16BE";
    case TextEncoding::Ansi: break;
  }
  return u"ANSI";
}

int Stat(const std::u16string& file) {
  TJGdata jg;
  platform::Clock& clock = *platform::Current().clock;
  const double start = clock.NowSeconds();
  if (!jg.OpenTempFile(file)) return CannotRead(file);
  const double seconds = clock.NowSeconds() - start;
  std::string head;
  platform::Current().files->ReadAll(file, head);
  const struct {
    const char16_t* name;
    std::int32_t count;
  } kinds[] = {
      {u"line", jg.EntLineN},       {u"circle", jg.EntCircN},    {u"arc", jg.EntArcN},
      {u"text", jg.EntTextN},       {u"point", jg.EntPntN},      {u"mark", jg.EntMarkN},
      {u"dimension", jg.EntDimN},   {u"block", jg.EntBlkN},      {u"solid2", jg.EntSld2N},
      {u"solid3", jg.EntSld3N},     {u"solid4", jg.EntSld4N},    {u"solidC", jg.EntSldCN},
      {u"solidE", jg.EntSldEN},     {u"solidO", jg.EntSldON},    {u"solidG", jg.EntSldGN},
  };
  std::u16string out;
  for (const auto& k : kinds) out += std::u16string(k.name) + u" " + IntToText(k.count) + u"\n";
  out += u"entities " + IntToText(jg.EntN) + u"\n";
  out += u"encoding " + std::u16string(EncodingName(EncodingOfBytes(head))) + u"\n";
  out += u"read " + FloatToText(seconds) + u" s\n";
  platform::WriteOut(out);
  return 0;
}

int Dump(const std::u16string& file) {
  TJGdata jg;
  if (!jg.OpenTempFile(file)) return CannotRead(file);
  const std::string json = ExchangeToJson(jg);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
  if (args.size() != 2) return Usage();
  if (args[0] == u"dump") return Dump(args[1]);
  if (args[0] == u"stat") return Stat(args[1]);
  return Usage();
}
