// A command-line program's arguments and output, in UTF-16 on every build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program name. On Windows they come from the wide
// command line; elsewhere `argv` is decoded as UTF-8.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

// Writes UTF-8 to standard output or standard error.
void WriteOut(std::u16string_view text);
void WriteError(std::u16string_view text);

}  // namespace platform
