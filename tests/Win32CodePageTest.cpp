// Conversions through a Windows code page, under the system's own calls:
// code page 932 and UTF-8 (65001), where a character takes three bytes.
#include "platform/win32/Win32CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::win32::DecodeCodePage;
using platform::win32::EncodeCodePage;

TEST(Win32CodePage, TextGoesThereAndBackWhole) {
  struct Case {
    unsigned codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {932, u"線属性 ab", "\x90\xFC\x91\xAE\x90\xAB ab"},
      {65001, u"線属性 ab", "\xE7\xB7\x9A\xE5\xB1\x9E\xE6\x80\xA7 ab"},
      {65001, u"\U0001F600", "\xF0\x9F\x98\x80"},
      {932, u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(EncodeCodePage(c.codePage, c.text), c.bytes);
    EXPECT_EQ(DecodeCodePage(c.codePage, c.bytes), c.text);
  }
  // A long text, every byte of it: no piece of the room is guessed.
  const std::u16string many(100000, u'線');
  EXPECT_EQ(EncodeCodePage(65001, many).size(), 300000u);
  EXPECT_EQ(DecodeCodePage(65001, EncodeCodePage(65001, many)), many);
}

}  // namespace
