// The tools' one set of command-line rules, checked on the rules themselves;
// tests/cli/args-cli.sh checks every tool's own options through its program.
#include "support/cli/ToolArguments.h"

#include <gtest/gtest.h>

#include <new>

#include "tests/TestSupport.h"

namespace {

using tools::OptionRule;
using tools::ToolCommandLine;
using Takes = OptionRule::Takes;
using Outcome = ToolCommandLine::Outcome;

// The rules the parsing tests share, one option for each way of taking a value; `--flag` names
// none and is a plain switch. The two numbers are the lowest and highest value accepted, and the
// `true` on `--count` lets -1 through as well, hence the "(-1, or 0 to 15)" in its messages. The
// expected errors below spell out these bounds and words, so a change here must be made there too.
const ToolCommandLine kTool(u"tool", u"usage: tool\n",
                            {{u"-o", Takes::Text},
                             {u"--flag"},
                             {u"--count", Takes::Whole, 0, 15, true},
                             {u"--wait", Takes::Decimal, 0, 60},
                             {u"--ground", Takes::Word, 0, 0, false, u"white|black"},
                             {u"--start", Takes::Rest}});

// Runs each command line through Parse and compares both the outcome and the exact message. A case
// that ends in Run or Help expects an empty message, so a stray error text fails it as well. Out
// of range and not a number are separate answers: 60.001 is read and then refused by the bound 60,
// while 1e400 is refused as a number.
TEST(ToolArguments, EachMistakeIsNamed) {
  struct Case {
    const char* label;
    std::vector<std::u16string> args;
    Outcome outcome;
    std::u16string error;  // the message, for Wrong
  } cases[] = {
      {"an operand", {u"a"}, Outcome::Run, u""},
      {"negative numbers are operands", {u"-1", u"-0.5"}, Outcome::Run, u""},
      {"a lone dash is an operand", {u"-"}, Outcome::Run, u""},
      {"-- ends the options", {u"--", u"--flag"}, Outcome::Run, u""},
      {"help", {u"a", u"--help"}, Outcome::Help, u""},
      {"help after -- is an operand", {u"--", u"--help"}, Outcome::Run, u""},
      {"help as a value", {u"-o", u"--help", u"a"}, Outcome::Run, u""},
      {"unknown", {u"--frob", u"a"}, Outcome::Wrong, u"unknown option --frob"},
      {"unknown short", {u"-x"}, Outcome::Wrong, u"unknown option -x"},
      {"an option with its value joined",
       {u"--count=3"},
       Outcome::Wrong,
       u"unknown option --count=3"},
      {"repeated flag", {u"--flag", u"--flag"}, Outcome::Wrong, u"--flag is given more than once"},
      {"repeated value", {u"-o", u"x", u"-o", u"x"}, Outcome::Wrong, u"-o is given more than once"},
      {"missing value", {u"a", u"-o"}, Outcome::Wrong, u"-o needs a value"},
      {"empty text", {u"-o", u""}, Outcome::Wrong, u"-o: the value is empty"},
      {"whole: -1 keeps", {u"--count", u"-1"}, Outcome::Run, u""},
      {"whole: the range's upper end", {u"--count", u"15"}, Outcome::Run, u""},
      {"whole: the range's lower end", {u"--count", u"0"}, Outcome::Run, u""},
      {"whole: above",
       {u"--count", u"16"},
       Outcome::Wrong,
       u"--count: \"16\" is out of range (-1, or 0 to 15)"},
      {"whole: below -1",
       {u"--count", u"-2"},
       Outcome::Wrong,
       u"--count: \"-2\" is out of range (-1, or 0 to 15)"},
      {"whole: letters",
       {u"--count", u"abc"},
       Outcome::Wrong,
       u"--count: \"abc\" is not a whole number (-1, or 0 to 15)"},
      {"whole: a blank",
       {u"--count", u" 3"},
       Outcome::Wrong,
       u"--count: \" 3\" is not a whole number (-1, or 0 to 15)"},
      {"whole: past 64 bits",
       {u"--count", u"99999999999999999999"},
       Outcome::Wrong,
       u"--count: \"99999999999999999999\" is not a whole number (-1, or 0 to 15)"},
      {"whole: full-width digits",
       {u"--count", u"３"},
       Outcome::Wrong,
       u"--count: \"３\" is not a whole number (-1, or 0 to 15)"},
      {"decimal", {u"--wait", u"+1.5e1"}, Outcome::Run, u""},
      {"decimal: the range's lower end", {u"--wait", u"0"}, Outcome::Run, u""},
      {"decimal: the range's upper end", {u"--wait", u"60"}, Outcome::Run, u""},
      {"decimal: above",
       {u"--wait", u"60.001"},
       Outcome::Wrong,
       u"--wait: \"60.001\" is out of range (0 to 60)"},
      {"decimal: inf",
       {u"--wait", u"inf"},
       Outcome::Wrong,
       u"--wait: \"inf\" is not a number (0 to 60)"},
      {"decimal: two points",
       {u"--wait", u"1.2.3"},
       Outcome::Wrong,
       u"--wait: \"1.2.3\" is not a number (0 to 60)"},
      {"decimal: a comma",
       {u"--wait", u"0,2"},
       Outcome::Wrong,
       u"--wait: \"0,2\" is not a number (0 to 60)"},
      {"decimal: below",
       {u"--wait", u"-0.1"},
       Outcome::Wrong,
       u"--wait: \"-0.1\" is out of range (0 to 60)"},
      {"decimal: huge",
       {u"--wait", u"1e400"},
       Outcome::Wrong,
       u"--wait: \"1e400\" is not a number (0 to 60)"},
      {"word", {u"--ground", u"black"}, Outcome::Run, u""},
      {"word: another",
       {u"--ground", u"grey"},
       Outcome::Wrong,
       u"--ground: \"grey\" is not one of white,black"},
      {"rest takes all after it", {u"--start", u"p", u"--flag", u"--flag"}, Outcome::Run, u""},
      {"rest needs one", {u"--start"}, Outcome::Wrong, u"--start needs a value"},
      {"too many operands", {u"a", u"b", u"c"}, Outcome::Wrong, u"unexpected argument \"c\""},
      {"as many operands as taken", {u"a", u"b"}, Outcome::Run, u""},
      {"an operand after -- counts",
       {u"a", u"--", u"b", u"c"},
       Outcome::Wrong,
       u"unexpected argument \"c\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made anew for each case: an option remembered from the case before would look like a repeat,
    // and an old message would spoil the comparison with an empty one.
    tools::ParsedArguments parsed;
    std::u16string error;
    // 0 and 2 are the fewest and the most operands accepted. With a, b, c the third is the
    // unexpected one; with a, --, b, c it is still c, because the -- itself is not counted.
    EXPECT_EQ(kTool.Parse(c.args, 0, 2, parsed, error), c.outcome);
    EXPECT_EQ(Narrow(error), Narrow(c.error));
  }
}

// Reads back through the getters what one accepted command line held, then checks that too few
// operands are refused.
TEST(ToolArguments, ValuesAreReadAsChecked) {
  tools::ParsedArguments p;
  std::u16string error;
  // `--start` has to stand last, since it takes whatever follows: `-a` has no rule and would
  // otherwise be an unknown option. That leaves x as the one operand, which meets the 1, 1 limits.
  // ASSERT, because the getters below mean nothing after a failed parse.
  ASSERT_EQ(kTool.Parse({u"--count", u"-1", u"--wait", u"0.25", u"x", u"-o", u"out", u"--start",
                         u"prog", u"-a"},
                        1, 1, p, error),
            Outcome::Run);
  // The second argument is the fallback for an option that was not given. -1 was given, so it
  // comes back as it is and is not taken for absence.
  EXPECT_EQ(p.Whole(u"--count", 7), -1);
  // 0.25 has an exact binary form, so comparing doubles with EXPECT_EQ is sound here.
  EXPECT_EQ(p.Decimal(u"--wait", 0), 0.25);
  EXPECT_EQ(p.Text(u"-o"), u"out");
  EXPECT_FALSE(p.Has(u"--flag"));
  // Nothing on the line bears this name, so the fallback 7 is returned.
  EXPECT_EQ(p.Whole(u"--missing", 7), 7);
  // The values -1, 0.25 and out belong to their options and must not turn up among the operands.
  EXPECT_EQ(p.Operands(), std::vector<std::u16string>{u"x"});
  EXPECT_EQ(p.Rest(), (std::vector<std::u16string>{u"prog", u"-a"}));
  // No arguments at all where one operand is the minimum: the message names no option, as none is
  // at fault.
  EXPECT_EQ(kTool.Parse({}, 1, 1, p, error), Outcome::Wrong);
  EXPECT_EQ(error, u"arguments are missing");
}

// "--" ends the options once: a second "--", and every option after the
// first, is an operand; options before it still count.
TEST(ToolArguments, OperandsAfterTheEndOfTheOptions) {
  struct Case {
    const char* label;
    std::vector<std::u16string> args;
    std::vector<std::u16string> operands;
    // Whether `--flag` was taken as an option; false where it stands after the `--` and is listed
    // in operands instead.
    bool flag;
  } cases[] = {
      {"-- alone", {u"--"}, {}, false},
      {"a second --", {u"--", u"--"}, {u"--"}, false},
      {"an option after --", {u"--", u"--flag"}, {u"--flag"}, false},
      {"an option before --", {u"--flag", u"--", u"-x"}, {u"-x"}, true},
      {"operands either side", {u"a", u"--", u"-b"}, {u"a", u"-b"}, false},
      {"a negative number before --", {u"-1", u"--flag"}, {u"-1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tools::ParsedArguments parsed;
    std::u16string error;
    // The cases are all valid, so a refusal ends the test there, with the parser's own message in
    // the output.
    ASSERT_EQ(kTool.Parse(c.args, 0, 2, parsed, error), Outcome::Run) << Narrow(error);
    EXPECT_EQ(parsed.Operands(), c.operands);
    EXPECT_EQ(parsed.Has(u"--flag"), c.flag);
  }
}

// A rule's name in braces inside the usage text is replaced by that rule's range, so that help and
// checks cannot drift apart. Text in braces that yields no range is left exactly as written.
TEST(ToolArguments, TheUsageTakesItsRangesFromTheRules) {
  // `--wait` starts at 0.5 here, not at 0 as in kTool, to show that a fraction is printed as one.
  const OptionRule options[] = {{u"--count", Takes::Whole, 0, 15, true},
                                {u"--wait", Takes::Decimal, 0.5, 60},
                                {u"-o", Takes::Text}};
  // The bound is 2^32 - 1, more than a signed 32-bit integer holds; it must be printed with all
  // its digits, neither wrapped nor in exponent form.
  const OptionRule operands[] = {{u"SEED", Takes::Whole, 0, 4294967295.0}};
  struct Case {
    const char* label;
    std::u16string_view usage, expected;
  } cases[] = {
      {"a whole range, its -1 left to the text", u"N -1 or {--count}", u"N -1 or 0 to 15"},
      {"a decimal range", u"{--wait} s", u"0.5 to 60 s"},
      {"an operand's rule, past 32 bits", u"SEED {SEED}.", u"SEED 0 to 4294967295."},
      {"two in a line", u"{--count}, {--wait}", u"0 to 15, 0.5 to 60"},
      {"a name no rule has stays", u"{--frob} {--count}", u"{--frob} 0 to 15"},
      {"a rule without a range stays", u"{-o}", u"{-o}"},
      {"a brace left open", u"{--count} {--wait", u"0 to 15 {--wait"},
      {"no braces", u"usage: tool\n", u"usage: tool\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Names are looked up in both lists: {--count} is found among the options, {SEED} among the
    // operands.
    EXPECT_EQ(Narrow(tools::UsageWithRanges(c.usage, {options, operands})), Narrow(c.expected));
  }
}

// An exception for exhausted memory must not leave RunTool; it becomes the return value 1.
TEST(ToolArguments, MemoryRunningOutEndsTheToolWithExitOne) {
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not convert to this pointer type. Having no capture is what lets the lambda become a
  // plain function pointer.
  int (*body)(const std::vector<std::u16string>&) = [](const std::vector<std::u16string>&) -> int {
    throw std::bad_alloc();
  };
  EXPECT_EQ(tools::RunTool(u"tool", body, 0, nullptr), 1);
}

}  // namespace
