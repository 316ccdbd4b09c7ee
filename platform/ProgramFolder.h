// Where the running program lies. The host writes its exchange file into the
// folder of the program it starts, so a transformation finds the file there.
#pragma once

#include <string>

/// The seam between the system's code and the operating system.
namespace platform {

/// The folder of the running program's executable, ending in its separator
/// ("C:\jw\tools\" on Windows, "/opt/tools/" elsewhere); empty when the system
/// cannot tell. The host's exchange file for this program is
/// `ProgramFolder() + u"JWC_TEMP.TXT"`.
std::u16string ProgramFolder();

}  // namespace platform
