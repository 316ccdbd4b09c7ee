// What the user's locale decides: upper-casing and the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Locale {
 public:
  virtual ~Locale() = default;
  // Linguistic upper-casing in the user's default locale; keeps the length.
  virtual std::u16string Upper(std::u16string_view text) = 0;
  // The number of the ANSI code page (932 for the host's Japanese Windows).
  virtual unsigned AnsiCodePage() = 0;
  // Decodes bytes in the ANSI code page; invalid bytes become a replacement
  // character instead of failing.
  virtual std::u16string DecodeAnsi(std::string_view bytes) = 0;
  // Encodes into the ANSI code page; characters it lacks become the code
  // page's replacement ("?").
  virtual std::string EncodeAnsi(std::u16string_view text) = 0;
};

}  // namespace platform
