// How the stand-in host starts a program, as the host starts an external
// transformation: the exchange file first, then the program in its folder.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Win32Handle.h"

// Writes "JWC_TEMP.TXT" into the program's folder and starts `program` (path
// and arguments) there. The file is a copy of `exchange` when that is given,
// else the one line file=DRAWING in the ANSI code page. The process handle,
// none when it could not be started.
platform::win32::ScopedHandle StartProgram(const std::vector<std::wstring>& program,
                                           const std::wstring& drawing,
                                           const std::wstring& exchange);
// The path of "JWC_TEMP.TXT" in the folder of `program`.
std::wstring ExchangeFileOf(const std::wstring& program);
