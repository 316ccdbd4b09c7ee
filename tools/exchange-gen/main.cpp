// tolvar-exchange-gen [--encoding utf8|cp932|utf16] [--seed N] ENTITIES FILE
// Writes a realistic exchange file of about ENTITIES entities.
#include <vector>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "platform/Console.h"
#include "support/ExchangeGenerator.h"

int main(int argc, char** argv) {
  const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
  std::u16string encoding = u"utf8";
  std::uint64_t seed = 1;
  std::vector<std::u16string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == u"--encoding" && i + 1 < args.size())
      encoding = args[++i];
    else if (args[i] == u"--seed" && i + 1 < args.size())
      seed = static_cast<std::uint64_t>(ToInt(args[++i]));
    else
      rest.push_back(args[i]);
  }
  const std::int32_t entities = rest.size() == 2 ? ToInt(rest[0]) : 0;
  if (entities <= 0 || (encoding != u"utf8" && encoding != u"cp932" && encoding != u"utf16")) {
    platform::WriteError(
        u"usage: tolvar-exchange-gen [--encoding utf8|cp932|utf16] [--seed N] ENTITIES FILE\n");
    return 2;
  }
  const GeneratedExchange file = GenerateExchange(entities, seed);
  const std::string bytes =
      encoding == u"utf16"
          ? EncodeUtf16Le(file.lines)
          : EncodeLines(file.lines, encoding == u"cp932" ? TextEncoding::Ansi : TextEncoding::Utf8);
  if (!ReplaceFileAtomically(rest[1], bytes)) {
    platform::WriteError(u"tolvar-exchange-gen: cannot write " + rest[1] + u"\n");
    return 1;
  }
  const bool written =
      platform::WriteOut(u"entities " + IntToText(file.entities) + u"\nlines " +
                         IntToText(static_cast<std::int64_t>(file.lines.size())) + u"\nbytes " +
                         IntToText(static_cast<std::int64_t>(bytes.size())) + u"\n");
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-exchange-gen: cannot write the output\n");
  return 1;
}
