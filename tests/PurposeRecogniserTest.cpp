#include "support/keys/PurposeRecogniser.h"

#include <gtest/gtest.h>

#include "app/LineAttrKeys.h"

namespace {

// The stand-in host must take back every purpose the tool can compose, and
// no other: otherwise the end-to-end test could pass on a wrong key.
TEST(PurposeRecogniser, TakesBackEveryComposedPurpose) {
  for (bool control : {false, true})
    for (int c : {-1, 1, 8, 9, 101, 116})
      for (int t : {-1, 1, 5, 12, 31, 45})
        for (int w : {-1, 0, 50, 30000}) {
          SCOPED_TRACE(testing::Message() << c << " " << t << " " << w << " " << control);
          const auto got =
              RecognisePurpose(TokensOfKeyString(ComposeLineAttrKeys(c, t, w, control)), control);
          ASSERT_TRUE(got.has_value());
          EXPECT_EQ(got->colour, c);
          EXPECT_EQ(got->type, t);
          EXPECT_EQ(got->width, w);
        }
}

TEST(PurposeRecogniser, RejectsStringsNoPurposeGives) {
  for (std::u16string_view keys : {u"{TAB 40} {ENTER}", u"{TAB} {TAB 3} ", u"a{ENTER}",
                                   u"{TAB} {TAB 27} {ENTER}", u"~{TAB}99999{TAB}{ENTER}"}) {
    SCOPED_TRACE(testing::Message() << keys.size());
    EXPECT_FALSE(RecognisePurpose(TokensOfKeyString(keys), false).has_value());
  }
  // The prefix Tab belongs to a dialog with the control, and only there.
  const auto withPrefix = TokensOfKeyString(u"{TAB} {TAB} {TAB 3} {ENTER}");
  EXPECT_FALSE(RecognisePurpose(withPrefix, false).has_value());
  EXPECT_TRUE(RecognisePurpose(withPrefix, true).has_value());
  EXPECT_EQ(TokensOfKeyString(u"~{TAB}5"), (std::vector<std::string>{"~09", "35"}));
}

}  // namespace
