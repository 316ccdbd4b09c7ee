#include "support/cli/ToolArguments.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <new>
#include <string>

#include "common/MyFunc.h"
#include "platform/Console.h"

namespace tools {
namespace {

using Takes = OptionRule::Takes;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// "-1", "-0.5" and "-.5" are numbers given as operands, not options.
bool IsOption(std::u16string_view arg) {
  if (arg.size() < 2 || arg[0] != u'-') return false;
  return !(IsDigit(arg[1]) || (arg[1] == u'.' && arg.size() > 2 && IsDigit(arg[2])));
}

// The ASCII of a number's text; false when it holds anything else.
bool Ascii(std::u16string_view text, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    if (c >= 0x80) return false;
    out += static_cast<char>(c);
  }
  return true;
}

std::u16string Quoted(std::u16string_view text) {
  return u"\"" + std::u16string(text) + u"\"";
}

std::u16string NumberText(double v, Takes takes) {
  if (takes == Takes::Whole) return IntToText(static_cast<std::int64_t>(v));
  return FloatToText(v);
}

std::u16string BareRangeText(const OptionRule& o) {
  return NumberText(o.min, o.takes) + u" to " + NumberText(o.max, o.takes);
}

std::u16string RangeText(const OptionRule& o) {
  return o.minusOneKeeps ? u"-1, or " + BareRangeText(o) : BareRangeText(o);
}

}  // namespace

std::u16string CheckValue(const OptionRule& o, std::u16string_view value) {
  const std::u16string name(o.name);
  switch (o.takes) {
    case Takes::Whole: {
      std::int64_t v;
      if (!ReadWholeNumber(value, v))
        return name + u": " + Quoted(value) + u" is not a whole number (" + RangeText(o) + u")";
      if (o.minusOneKeeps && v == -1) return {};
      if (static_cast<double>(v) < o.min || static_cast<double>(v) > o.max)
        return name + u": " + Quoted(value) + u" is out of range (" + RangeText(o) + u")";
      return {};
    }
    case Takes::Decimal: {
      double v;
      if (!ReadDecimalNumber(value, v))
        return name + u": " + Quoted(value) + u" is not a number (" + RangeText(o) + u")";
      if (v < o.min || v > o.max)
        return name + u": " + Quoted(value) + u" is out of range (" + RangeText(o) + u")";
      return {};
    }
    case Takes::Word: {
      std::u16string_view words = o.words;
      while (!words.empty()) {
        const std::size_t bar = words.find(u'|');
        if (words.substr(0, bar) == value) return {};
        words = bar == std::u16string_view::npos ? std::u16string_view() : words.substr(bar + 1);
      }
      std::u16string list(o.words);
      for (char16_t& c : list)
        if (c == u'|') c = u',';
      return name + u": " + Quoted(value) + u" is not one of " + list;
    }
    case Takes::Text:
      if (value.empty()) return name + u": the value is empty";
      return {};
    case Takes::Nothing:
    case Takes::Rest:
      break;
  }
  return {};
}

std::u16string UsageWithRanges(std::u16string_view usage,
                               std::initializer_list<std::span<const OptionRule>> rules) {
  std::u16string out;
  for (std::size_t at = 0; at < usage.size();) {
    const std::size_t open = usage.find(u'{', at);
    const std::size_t close = open == usage.npos ? usage.npos : usage.find(u'}', open);
    if (close == usage.npos) {
      out += usage.substr(at);
      break;
    }
    out += usage.substr(at, open - at);
    const std::u16string_view name = usage.substr(open + 1, close - open - 1);
    const OptionRule* found = nullptr;
    for (const std::span<const OptionRule> some : rules)
      for (const OptionRule& rule : some)
        if (rule.name == name && (rule.takes == Takes::Whole || rule.takes == Takes::Decimal))
          found = &rule;
    out += found ? BareRangeText(*found) : std::u16string(usage.substr(open, close + 1 - open));
    at = close + 1;
  }
  return out;
}

std::u16string ReadWholeOperands(std::span<const OptionRule> rules,
                                 std::span<const std::u16string> texts,
                                 std::span<std::int64_t> values) {
  for (std::size_t k = 0; k < rules.size() && k < texts.size() && k < values.size(); ++k) {
    std::u16string error = CheckValue(rules[k], texts[k]);
    if (!error.empty()) return error;
    ReadWholeNumber(texts[k], values[k]);
  }
  return {};
}

constinit const OptionRule kPurposeValues[3] = {
    {u"COLOUR", Takes::Whole, 1, 116, true},
    {u"TYPE", Takes::Whole, 1, 45, true},
    {u"WIDTH", Takes::Whole, 0, 30000, true},
};

int RunTool(std::u16string_view program, int (*body)(const std::vector<std::u16string>& args),
            int argc, char** argv) {
  try {
    return body(platform::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    platform::WriteError(std::u16string(program) + u": not enough memory\n");
    return 1;
  }
}

bool ReadWholeNumber(std::u16string_view text, std::int64_t& value) {
  std::string a;
  if (!Ascii(text, a)) return false;
  const std::size_t sign = !a.empty() && (a[0] == '+' || a[0] == '-') ? 1 : 0;
  if (a.size() == sign) return false;
  for (std::size_t i = sign; i < a.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(a[i]))) return false;
  // from_chars takes a minus sign but no plus sign.
  const char* first = a.data() + (a[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, a.data() + a.size(), value);
  return error == std::errc() && end == a.data() + a.size();
}

bool ReadDecimalNumber(std::u16string_view text, double& value) {
  std::string a;
  if (!Ascii(text, a) || a.empty()) return false;
  // Digits with at most one point, an exponent after them: nothing else
  // (no "inf", "nan" or hexadecimal, which from_chars would take).
  std::size_t i = a[0] == '+' || a[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; i < a.size() && (std::isdigit(static_cast<unsigned char>(a[i])) || a[i] == '.'); ++i) {
    if (a[i] == '.') {
      if (point) return false;
      point = true;
    } else {
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < a.size() && (a[i] == 'e' || a[i] == 'E')) {
    ++i;
    if (i < a.size() && (a[i] == '+' || a[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) ++i;
    if (i == exponent) return false;
  }
  if (i != a.size()) return false;
  const char* first = a.data() + (a[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, a.data() + a.size(), value);
  return error == std::errc() && end == a.data() + a.size() && std::isfinite(value);
}

bool ParsedArguments::Has(std::u16string_view option) const {
  for (const auto& [name, value] : values_)
    if (name == option) return true;
  return false;
}

std::u16string ParsedArguments::Text(std::u16string_view option,
                                     std::u16string_view fallback) const {
  for (const auto& [name, value] : values_)
    if (name == option) return value;
  return std::u16string(fallback);
}

std::int64_t ParsedArguments::Whole(std::u16string_view option, std::int64_t fallback) const {
  std::int64_t v;
  return Has(option) && ReadWholeNumber(Text(option), v) ? v : fallback;
}

double ParsedArguments::Decimal(std::u16string_view option, double fallback) const {
  double v;
  return Has(option) && ReadDecimalNumber(Text(option), v) ? v : fallback;
}

ToolCommandLine::ToolCommandLine(std::u16string_view program, std::u16string_view usage,
                                 std::vector<OptionRule> options,
                                 std::span<const OptionRule> operands)
    : program_(program), options_(std::move(options)) {
  usage_ = UsageWithRanges(usage, {options_, operands});
}

const OptionRule* ToolCommandLine::Find(std::u16string_view name) const {
  for (const OptionRule& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

ToolCommandLine::Outcome ToolCommandLine::Parse(const std::vector<std::u16string>& args,
                                                std::size_t minOperands, std::size_t maxOperands,
                                                ParsedArguments& parsed,
                                                std::u16string& error) const {
  parsed = ParsedArguments();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (optionsEnded || !IsOption(arg)) {
      parsed.operands_.push_back(arg);
      continue;
    }
    if (arg == u"--") {
      optionsEnded = true;
      continue;
    }
    if (arg == u"--help") return Outcome::Help;
    const OptionRule* o = Find(arg);
    if (!o) {
      error = u"unknown option " + arg;
      return Outcome::Wrong;
    }
    if (parsed.Has(arg)) {
      error = arg + u" is given more than once";
      return Outcome::Wrong;
    }
    if (o->takes == Takes::Rest) {
      parsed.values_.emplace_back(arg, u"");
      parsed.rest_.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      if (parsed.rest_.empty()) {
        error = arg + u" needs a value";
        return Outcome::Wrong;
      }
      break;
    }
    std::u16string value;
    if (o->takes != Takes::Nothing) {
      if (i + 1 >= args.size()) {
        error = arg + u" needs a value";
        return Outcome::Wrong;
      }
      value = args[++i];
      error = CheckValue(*o, value);
      if (!error.empty()) return Outcome::Wrong;
    }
    parsed.values_.emplace_back(arg, std::move(value));
  }
  const std::size_t n = parsed.operands_.size();
  if (n < minOperands) {
    error = n == 0 ? u"arguments are missing" : u"an argument is missing";
    return Outcome::Wrong;
  }
  if (n > maxOperands) {
    error = u"unexpected argument " + Quoted(parsed.operands_[maxOperands]);
    if (parsed.operands_[maxOperands].starts_with(u"-"))
      error += u" (put \"--\" before an argument that begins with \"-\")";
    return Outcome::Wrong;
  }
  return Outcome::Run;
}

bool ToolCommandLine::Accept(const std::vector<std::u16string>& args, std::size_t minOperands,
                             std::size_t maxOperands, ParsedArguments& parsed, int& exit) const {
  std::u16string error;
  switch (Parse(args, minOperands, maxOperands, parsed, error)) {
    case Outcome::Run:
      return true;
    case Outcome::Help:
      exit = Help();
      return false;
    case Outcome::Wrong:
      exit = Wrong(error);
      return false;
  }
  return false;
}

int ToolCommandLine::Wrong(std::u16string_view message) const {
  platform::WriteError(program_ + u": " + std::u16string(message) + u"\n" + usage_);
  return 2;
}

int ToolCommandLine::Help() const {
  return platform::WriteOut(usage_) && platform::OutputComplete() ? 0 : 1;
}

}  // namespace tools
