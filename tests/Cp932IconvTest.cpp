#include <gtest/gtest.h>

#include <string>

#include "platform/posix/Cp932Iconv.h"

namespace {

// Every pair of a lead byte and any byte after it, and every byte from 0x80
// alone, decode from the table as the converter decodes them: at the start,
// between ASCII, at the end, and a lead byte cut off by the end.
TEST(Cp932Iconv, TheTableDecodesEveryCharacterAsTheConverter) {
  platform::Cp932Iconv cp932;
  for (unsigned first = 0x80; first <= 0xFF; ++first) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      for (const std::string& bytes : {pair, "a" + pair + "b", pair + "\x81", "\x88\x9F" + pair}) {
        ASSERT_EQ(cp932.Decode(bytes), cp932.DecodeThroughConverter(bytes))
            << std::hex << first << " " << second << " in " << bytes.size() << " bytes";
      }
    }
    const std::string single(1, static_cast<char>(first));
    ASSERT_EQ(cp932.Decode(single), cp932.DecodeThroughConverter(single)) << std::hex << first;
  }
  EXPECT_EQ(cp932.Decode("\x90\xFC\x91\xAE\xB1 \x83\x5C"), u"線属ｱ ソ");
}

}  // namespace
