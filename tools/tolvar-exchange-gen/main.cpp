// tolvar-exchange-gen [--encoding utf8|cp932|utf16] [--seed N] ENTITIES FILE
// tolvar-exchange-gen --plan FILE
// Writes a realistic exchange file of about ENTITIES entities, or a small
// floor plan drawn with the class's writer.
#include <string>
#include <vector>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "platform/Console.h"
#include "support/cli/ToolArguments.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "tools/tolvar-exchange-gen/FloorPlan.h"

namespace {

using tools::OptionRule;
using Takes = OptionRule::Takes;

constexpr std::u16string_view kProgram = u"tolvar-exchange-gen";
constexpr std::u16string_view kUsage =
    u"usage: tolvar-exchange-gen [--encoding utf8|cp932|utf16] [--seed N] ENTITIES FILE\n"
    u"       tolvar-exchange-gen --plan FILE\n"
    u"  Writes into FILE a realistic exchange file of about ENTITIES entities\n"
    u"  ({ENTITIES}), the same for the same seed ({--seed}, 1 unless\n"
    u"  given), in UTF-8 with a mark unless --encoding says otherwise; or, with\n"
    u"  --plan, a small floor plan drawn with the exchange class's writer.\n";

const OptionRule kEntities[] = {{u"ENTITIES", Takes::Whole, 1, 2147483647.0}};

const tools::ToolCommandLine kCommandLine(kProgram, kUsage,
                                          {{u"--encoding", Takes::Word, 0, 0, false,
                                            u"utf8|cp932|utf16"},
                                           {u"--seed", Takes::Whole, 0, 4294967295.0},
                                           {u"--plan"}},
                                          kEntities);

int Run(const std::vector<std::u16string>& args) {
  tools::ParsedArguments p;
  int exit = 0;
  if (!kCommandLine.Accept(args, 1, 2, p, exit)) return exit;
  if (p.Has(u"--plan")) {
    if (p.Operands().size() != 1 || p.Has(u"--seed") || p.Has(u"--encoding"))
      return kCommandLine.Wrong(u"--plan takes FILE alone");
    TJGdata jg;
    jg.S_Init();
    DrawFloorPlan(jg);
    std::u16string reason;
    if (jg.SaveTempFile(p.Operands()[0], reason)) return 0;
    platform::WriteError(u"tolvar-exchange-gen: cannot write " + p.Operands()[0] + u": " + reason +
                         u"\n");
    return 1;
  }
  if (p.Operands().size() != 2) return kCommandLine.Wrong(u"an argument is missing");
  const std::u16string& count = p.Operands()[0];
  const std::u16string& file = p.Operands()[1];
  const std::u16string error = tools::CheckValue(kEntities[0], count);
  if (!error.empty()) return kCommandLine.Wrong(error);
  std::int64_t entities = 0;
  tools::ReadWholeNumber(count, entities);
  const std::u16string encoding = p.Text(u"--encoding", u"utf8");
  const auto seed = static_cast<std::uint64_t>(p.Whole(u"--seed", 1));
  const GeneratedExchange generated = GenerateExchange(entities, seed);
  const std::string bytes =
      encoding == u"utf16"
          ? EncodeUtf16Le(generated.lines)
          : EncodeLines(generated.lines,
                        encoding == u"cp932" ? TextEncoding::Ansi : TextEncoding::Utf8);
  SaveError saveError;
  if (!ReplaceFileAtomically(file, bytes, &saveError)) {
    platform::WriteError(u"tolvar-exchange-gen: cannot write " + file + u": " +
                         DescribeSaveError(saveError) + u"\n");
    return 1;
  }
  const bool written =
      platform::WriteOut(u"entities " + IntToText(generated.entities) + u"\nlines " +
                         IntToText(static_cast<std::int64_t>(generated.lines.size())) +
                         u"\nbytes " + IntToText(static_cast<std::int64_t>(bytes.size())) + u"\n");
  if (written && platform::OutputComplete()) return 0;
  platform::WriteError(u"tolvar-exchange-gen: cannot write the output\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(kProgram, Run, argc, argv);
}
