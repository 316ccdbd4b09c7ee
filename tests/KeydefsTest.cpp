/*
 * Checks the key name table for doubled names and lower-case letters, and the lookup for mixed
 * case and for names it must refuse.
 */
#include "sendkey/Keydefs.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/TestSupport.h"

namespace {

TEST(Keydefs, TableHoldsUniqueUpperCaseNames) {
  std::set<std::u16string_view> names;
  for (const KeyName& entry : KeyNameTable) {
    EXPECT_TRUE(names.insert(entry.name).second) << Narrow(entry.name);
    for (char16_t u : entry.name) EXPECT_FALSE(u >= u'a' && u <= u'z') << Narrow(entry.name);
  }
  EXPECT_EQ(names.size(), 31u);
}

TEST(Keydefs, LookupIgnoresCase) {
  struct Case {
    std::u16string_view name;
    bool found;
    std::uint8_t code;
  } cases[] = {
      {u"ENTER", true, 0x0D},   {u"enter", true, 0x0D}, {u"Esc", true, 0x1B},
      {u"ESCAPE", true, 0x1B},  {u"spc", true, 0x20},   {u"SPACE", true, 0x20},
      {u"f10", true, 0x79},     {u"F1", true, 0x70},    {u"pgdn", true, 0x22},
      {u"FOO", false, 0xEE},    {u"", false, 0xEE},     {u"F13", false, 0xEE},
      {u"ＴＡＢ", false, 0xEE},  // full-width letters upper-case, but are no key name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    // 0xEE marks a code that was not written. A failed lookup must leave the caller's variable as
    // it was, so the cases that are not found expect 0xEE back.
    std::uint8_t code = 0xEE;
    EXPECT_EQ(KeyLookup(c.name, code), c.found);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
