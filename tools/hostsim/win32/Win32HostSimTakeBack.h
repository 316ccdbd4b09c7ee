// What the host does when a program it started has ended: it reads the
// exchange file back and takes the entities in it.
#pragma once

#include <functional>
#include <string>

// Reads "JWC_TEMP.TXT" beside `program` and logs the entities the host would
// add, one line each through `log` (tools/hostsim/takeback/TakeBack.h), or
// "adds nothing: no JWC_TEMP.TXT" when the program left no file.
void TakeBack(const std::wstring& program, const std::function<void(const std::string&)>& log);
