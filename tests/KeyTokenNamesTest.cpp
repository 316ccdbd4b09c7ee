#include "support/keys/KeyTokenNames.h"

#include <gtest/gtest.h>

#include "app/LineAttrKeys.h"
#include "support/keys/PurposeRecogniser.h"

namespace {

TEST(KeyTokenNames, TheDialogShowsAPurposeAsThePersonTypingItWouldSayIt) {
  // The purpose colour 3, type 2, width 50 in a dialog with the colour-1 control.
  EXPECT_EQ(KeyTokensAsRead(TokensOfKeyString(ComposeLineAttrKeys(3, 2, 50, true))),
            "Tab Space Shift+Tab 5 0 Tab Tab Space Tab Tab Tab Tab Space 1 Tab Space Enter");
  EXPECT_EQ(KeyTokensAsRead({}), "");
}

TEST(KeyTokenNames, EachKeyByItsName) {
  struct Case {
    const char* token;
    const char* read;
  };
  // BA shows the fallback for a code without a name, and zz, which is no hex number, comes back
  // unchanged.
  const Case cases[] = {
      {"09", "Tab"},    {"~09", "Shift+Tab"},
      {"20", "Space"},  {"0D", "Enter"},
      {"26", "Up"},     {"35", "5"},
      {"30", "0"},      {"41", "A"},
      {"@53", "Alt+S"}, {"^@~41", "Ctrl+Alt+Shift+A"},
      {"70", "F1"},     {"7B", "F12"},
      {"6D", "Num-"},   {"BC", ","},
      {"1B", "Esc"},    {"BA", "key BA"},
      {"zz", "zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(KeyTokenAsRead(c.token), c.read);
  }
}

}  // namespace
