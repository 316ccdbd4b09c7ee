/*
 * Checks small helpers for numbers, text, characters, colours and files, mainly through tables of
 * input and expected result whose text goes into SCOPED_TRACE, so that a failure names its case.
 * The cases centre on bad input, which yields 0, -1, empty text or false instead of an error. Text
 * positions and lengths count UTF-16 units. The code page test reads the current platform's
 * locale, and the file test works in a temporary folder; the tests share no state and can run in
 * any order.
 */
#include "common/MyFunc.h"

#include <gtest/gtest.h>

#include "platform/Services.h"
#include "tests/TestSupport.h"

namespace {

// Text that is not wholly a number gives 0, so a caller cannot tell it from a real 0. Leading
// spaces pass but trailing ones do not, and a sign goes before the hex prefix: "-$10" is -16. Hex
// is held to the signed 32-bit range too, so "$FFFFFFFF" gives 0, not -1.
TEST(MyFunc, ToIntReadsForgivingly) {
  struct Case {
    std::u16string_view text;
    std::int32_t expected;
  } cases[] = {
      {u"", 0},
      {u"   ", 0},
      {u"12ab", 0},
      {u"1.5", 0},
      {u"2147483648", 0},
      {u"-2147483649", 0},
      {u"$1A", 26},
      {u"0x1a", 26},
      {u"X1A", 26},
      {u"  -5", -5},
      {u"+7", 7},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"-$10", -16},
      {u"0x", 0},
      {u"$", 0},
      {u"-", 0},
      {u"007", 7},
      {u"5 ", 0},
      {u"１２", 0},
      {u"$FFFFFFFF", 0},
      {u"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(ToInt(c.text), c.expected);
  }
}

TEST(MyFunc, IntToTextIsPlainDecimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(-15), u"-15");
  EXPECT_EQ(IntToText(30000), u"30000");
  // The magnitude of this value does not fit in 64 signed bits, so a conversion that negates first
  // would overflow here.
  EXPECT_EQ(IntToText(INT64_MIN), u"-9223372036854775808");
}

// The decimal separator is a point whatever the user's locale, so "2,5" gives 0. A number too
// large for a double, "1e999", gives 0 rather than infinity, and a second sign spoils the whole
// text.
TEST(MyFunc, ToFloatReadsForgivingly) {
  struct Case {
    std::u16string_view text;
    double expected;
  } cases[] = {
      {u"", 0},
      {u"abc", 0},
      {u"2.5", 2.5},
      {u"1E3", 1000},
      {u"  -0.25", -0.25},
      {u"+4", 4},
      {u".5", 0.5},
      {u"5.", 5},
      {u"1e-3", 0.001},
      {u"2,5", 0},
      {u"1E", 0},
      {u"inf", 0},
      {u"nan", 0},
      {u"0x10", 0},
      {u"1e999", 0},
      {u".", 0},
      {u"-", 0},
      {u"3 ", 0},
      {u"--1", 0},
      {u"+-5", 0},
      {u"-+5", 0},
      {u"++5", 0},
      {u"+-5.123456789012345678", 0},
      {u"-12345678901234567890", -12345678901234567890.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(ToFloat(c.text), c.expected);
  }
}

TEST(MyFunc, SubstringOperationsUseZeroBasedIndices) {
  EXPECT_EQ(FindText(u"ab", u"xxab"), 2);
  EXPECT_EQ(FindText(u"ab", u"xyz"), -1);
  // Unlike std::u16string::find, which finds an empty text at 0, FindText reports it as not found.
  EXPECT_EQ(FindText(u"", u"xyz"), -1);
  EXPECT_EQ(FindText(u"x", u""), -1);

  struct Mid {
    std::u16string_view text;
    int start, count;
    std::u16string_view expected;
  } mids[] = {
      {u"abcdef", 4, 10, u"ef"}, {u"abc", 5, 1, u""},  {u"abc", -2, 2, u"ab"},
      {u"abc", 0, 0, u""},       {u"abc", 1, -1, u""}, {u"abc", 3, 1, u""},
  };
  // A negative start counts as 0 and leaves the count whole: -2 with 2 gives "ab", not an empty
  // text. A count past the end is cut short, so 4 with 10 gives "ef".
  for (const Mid& m : mids) {
    SCOPED_TRACE(Narrow(m.text) + " " + std::to_string(m.start) + " " + std::to_string(m.count));
    EXPECT_EQ(TextMid(m.text, m.start, m.count), m.expected);
  }
  EXPECT_EQ(TextFrom(u"abc", -1), u"abc");
  EXPECT_EQ(TextFrom(u"abc", 2), u"c");
  EXPECT_EQ(TextFrom(u"abc", 3), u"");
  EXPECT_EQ(CharAt(u"abc", 1), u"b");
  EXPECT_EQ(CharAt(u"abc", 3), u"");
  EXPECT_EQ(TextLength(u"線属性"), 3);
}

// A full-width character is never split: from 0 with width 3, "ab" takes 2 and 全 would make 4, so
// the cut ends at index 2. With width 1 at 全 the piece is empty and next stays 2, so a loop over
// pieces would not advance.
TEST(MyFunc, CutByWidthCountsFullWidthAsTwo) {
  struct Case {
    std::u16string_view text;
    int start, maxWidth;
    std::u16string_view piece;
    int next;
  } cases[] = {
      {u"ab全c", 0, 3, u"ab", 2},    {u"ab全c", 0, 4, u"ab全", 3}, {u"ab全c", 2, 1, u"", 2},
      {u"ab全c", 1, 10, u"b全c", 4}, {u"abc", 5, 3, u"", 5},       {u"abc", 0, -1, u"", 0},
      {u"ｱｲ", 0, 2, u"ｱｲ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + " " + std::to_string(c.start) + " " + std::to_string(c.maxWidth));
    const WidthCut cut = CutByWidth(c.text, c.start, c.maxWidth);
    EXPECT_EQ(cut.piece, c.piece);
    EXPECT_EQ(cut.next, c.next);
  }
}

TEST(MyFunc, CharacterClasses) {
  EXPECT_EQ(RemoveSpaces(u"a\u3000b c\t"), u"abc");
  EXPECT_EQ(RemoveSpaces(u"\u0001x\u007Fy"), u"x\u007Fy");
  EXPECT_TRUE(IsHalfWidth(u"ｱ"));
  EXPECT_TRUE(IsHalfWidth(u"~"));
  EXPECT_TRUE(IsHalfWidth(u" "));
  EXPECT_FALSE(IsHalfWidth(u"全"));
  EXPECT_FALSE(IsHalfWidth(u"\u007F"));
  // U+FFA0 lies just past the half-width katakana, which end at U+FF9F, and so checks the upper
  // bound of that range.
  EXPECT_FALSE(IsHalfWidth(u"\uFFA0"));
  // The first unit decides: 1 for a leading surrogate, 2 for a trailing one, 0 for anything else.
  EXPECT_EQ(SurrogateKind(u"\xD83D"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDE00x"), 2);
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(MakeRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
  // The excess carries into green: 300 is 44 + 256, which reads back as red 44, green 1.
  EXPECT_EQ(MakeRGB(300, 0, 0), 300);  // no masking
  EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5);
}

// Upper-casing comes from the platform: the user's locale on Windows, our own
// table elsewhere. Both must agree on the letters drawing names use.
TEST(MyFunc, UpperTextCoversLatinGreekCyrillicAndFullWidth) {
  // "÷" sits among the Latin-1 small letters, 32 above "×", so a plain subtraction of 32 would
  // change it wrongly. "ą" and "ž" are one above their capitals, but one is odd and the other
  // even, so no single parity rule covers both.
  struct Case {
    std::u16string_view text, expected;
  } cases[] = {
      {u"", u""},
      {u"plan-7.drawing", u"PLAN-7.DRAWING"},
      {u"àéîõüçñþ", u"ÀÉÎÕÜÇÑÞ"},
      {u"÷", u"÷"},
      {u"ａｂｚ", u"ＡＢＺ"},
      {u"αβω", u"ΑΒΩ"},
      {u"жяё", u"ЖЯЁ"},
      {u"無題.jww", u"無題.JWW"},
      {u"ąčž", u"ĄČŽ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(UpperText(c.text), c.expected);
  }
}

// The ANSI code page of the host's machines is 932; the Windows tests run
// with it as the system code page.
TEST(MyFunc, AnsiCodePageIsShiftJis) {
  platform::Locale& locale = *platform::Current().locale;
  // An assertion that ends the test, as the bytes below have these meanings only in code page 932.
  ASSERT_EQ(locale.AnsiCodePage(), 932u);
  const std::string bytes = "\x90\xFC\x91\xAE\x90\xAB\x96\xB3\x91\xE8\xB1 a";
  EXPECT_EQ(locale.DecodeAnsi(bytes), u"線属性無題ｱ a");
  EXPECT_EQ(locale.EncodeAnsi(u"線属性無題ｱ a"), bytes);
  EXPECT_EQ(locale.EncodeAnsi(u"a\U0001F600b"), "a??b");  // one "?" per unit
  EXPECT_EQ(locale.DecodeAnsi(""), u"");
  // Trail bytes in the ASCII range belong to their lead byte.
  EXPECT_EQ(locale.DecodeAnsi("\x83\x5C\x95\x5C\\a"), u"ソ表\\a");
  EXPECT_EQ(locale.EncodeAnsi(u"ソ表\\a"), "\x83\x5C\x95\x5C\\a");
  // A lead byte without its trail byte does not fail the rest.
  const std::u16string cut = locale.DecodeAnsi("ab\x90");
  // Only the length pins the third character, so the platform may choose what stands for the lone
  // lead byte.
  EXPECT_EQ(cut.substr(0, 2), u"ab");
  EXPECT_EQ(cut.size(), 3u);
}

TEST(MyFunc, SafeFileOperationsNeverFail) {
  TempFolder folder;
  const std::u16string file = folder.File(u"線.dat");
  EXPECT_FALSE(SafeFileExists(u""));
  EXPECT_FALSE(SafeDeleteFile(u""));
  EXPECT_FALSE(SafeFileExists(file));
  // Deleting a file that is not there returns false, so true means that a file was really removed.
  EXPECT_FALSE(SafeDeleteFile(file));
  WriteBytes(folder.Path() / std::filesystem::path(file), "x");
  EXPECT_TRUE(SafeFileExists(file));
  EXPECT_FALSE(SafeFileExists(folder.Path().u16string()));  // a folder is no file
  EXPECT_TRUE(SafeDeleteFile(file));
  EXPECT_FALSE(SafeFileExists(file));
}

}  // namespace
