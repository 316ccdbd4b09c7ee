// Text in a Windows code page and back: the ANSI code page of the user's
// system (932 on the host's Japanese machines, 65001 where the user has
// chosen UTF-8 for every program) or any other. The room a conversion
// needs is asked first, and text of any length is converted in pieces that
// never split a character. Bytes the code page lacks become U+FFFD or its
// replacement character; nothing fails.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::u16string DecodeCodePage(unsigned codePage, std::string_view bytes);
std::string EncodeCodePage(unsigned codePage, std::u16string_view text);

}  // namespace platform::win32
