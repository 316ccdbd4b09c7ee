// The command-line rules that every tool follows, written once:
//  - an option is a word that begins with "-" (but not a lone "-" or a
//    negative number such as "-1", which are operands) and is given at most
//    once; an option that takes a value takes the next argument, whatever it
//    is;
//  - "--" ends the options: every argument after it is an operand, so an
//    operand may begin with "-";
//  - "--help" asks for the usage text;
//  - a value is checked against its kind (a whole number, a decimal number,
//    one of a few words) and its range.
// A tool prints its usage text to standard output and exits 0 for
// "--help"; a wrong call gets a message that names the mistake and the usage
// text on standard error, and exit 2.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct OptionRule {
  enum class Takes { Nothing, Text, Whole, Decimal, Word, Rest };
  std::u16string_view name;  // "--width", "-o"
  Takes takes = Takes::Nothing;
  // Whole and Decimal: the range of the value, both ends included.
  double min = 0, max = 0;
  // Whole: -1 is taken too, outside the range ("keep the stored value").
  bool minusOneKeeps = false;
  // Word: the words allowed, separated by '|'.
  std::u16string_view words = {};
};

// What a command line says, once it has been checked.
class ParsedArguments {
 public:
  bool Has(std::u16string_view option) const;
  // The value text of an option, or `fallback` when it was not given.
  std::u16string Text(std::u16string_view option, std::u16string_view fallback = {}) const;
  // The value of a Whole or Decimal option (checked when parsed).
  std::int64_t Whole(std::u16string_view option, std::int64_t fallback) const;
  double Decimal(std::u16string_view option, double fallback) const;
  // A Rest option's arguments.
  const std::vector<std::u16string>& Rest() const { return rest_; }
  const std::vector<std::u16string>& Operands() const { return operands_; }

 private:
  friend class ToolCommandLine;
  std::vector<std::pair<std::u16string, std::u16string>> values_;
  std::vector<std::u16string> operands_;
  std::vector<std::u16string> rest_;
};

class ToolCommandLine {
 public:
  enum class Outcome { Run, Help, Wrong };

  // `program` names the tool in messages; `usage` is its usage text, where
  // "{NAME}" stands for the range of the rule of that name (UsageWithRanges)
  // among `options` and `operands`, the rules the tool checks its operands
  // by: each range is written once, in its rule.
  ToolCommandLine(std::u16string_view program, std::u16string_view usage,
                  std::vector<OptionRule> options, std::span<const OptionRule> operands = {});

  // Checks `args` against the options, and the number of operands against
  // `minOperands` to `maxOperands`. Wrong: `error` says why.
  Outcome Parse(const std::vector<std::u16string>& args, std::size_t minOperands,
                std::size_t maxOperands, ParsedArguments& parsed, std::u16string& error) const;

  // Parses, and handles what does not run: prints the usage for "--help"
  // (`exit` 0, or 1 when it cannot be written) or the message and the
  // usage for a wrong call (`exit` 2). True when the tool should run.
  bool Accept(const std::vector<std::u16string>& args, std::size_t minOperands,
              std::size_t maxOperands, ParsedArguments& parsed, int& exit) const;

  // A mistake that only the tool sees (operands that do not fit together,
  // an output that is the input): the message and the usage; returns 2.
  int Wrong(std::u16string_view message) const;
  // The usage text on standard output; 0, or 1 when it cannot be written.
  int Help() const;

 private:
  const OptionRule* Find(std::u16string_view name) const;
  std::u16string program_, usage_;
  std::vector<OptionRule> options_;
};

// A usage text with each "{NAME}" replaced by the range of the rule NAME
// among `rules`, as "MIN to MAX" (the -1 of a rule that takes it is the
// text's to explain); a name that no rule has stays as it is, braces and all.
std::u16string UsageWithRanges(std::u16string_view usage,
                               std::initializer_list<std::span<const OptionRule>> rules);

// What is wrong with `value` as the value of `rule` (an option's, or an
// operand's checked by the same rules); empty when it is right.
std::u16string CheckValue(const OptionRule& rule, std::u16string_view value);

// Checks whole-number operands, each by its rule, and reads them into
// `values`; what is wrong with the first one that is wrong, else empty.
std::u16string ReadWholeOperands(std::span<const OptionRule> rules,
                                 std::span<const std::u16string> texts,
                                 std::span<std::int64_t> values);

// A purpose's COLOUR, TYPE and WIDTH as the purpose table allows them, -1
// leaving a value unchanged.
extern const OptionRule kPurposeValues[3];

// Runs a tool's body; memory running out ends it with a message and exit 1,
// as a failed write does, never with an abort.
int RunTool(std::u16string_view program, int (*body)(const std::vector<std::u16string>& args),
            int argc, char** argv);

// Strict readings of a number's text: the whole text, no blanks, no
// trailing characters; false when it is no such number or does not fit.
bool ReadWholeNumber(std::u16string_view text, std::int64_t& value);
bool ReadDecimalNumber(std::u16string_view text, double& value);

}  // namespace tools
