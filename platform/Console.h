// A command-line program's arguments and output, in UTF-16 on every build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program name. On Windows they come from the wide
// command line; elsewhere `argv` is decoded as UTF-8.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

// Writes UTF-8 to standard output or standard error; false when the stream
// did not take it all.
bool WriteOut(std::u16string_view text);
bool WriteError(std::u16string_view text);
// Bytes as they are to standard output.
bool WriteOutBytes(std::string_view bytes);

// Standard output as a file handle of the platform's files, to tell which
// file it writes into (a shell's redirection: `> FILE`, `>> FILE`).
std::intptr_t StandardOutputHandle();

// Flushes standard output: true when everything written to it has gone out.
// A program checks it before it reports success.
bool OutputComplete();

}  // namespace platform
