// The JSON dump: a shared font written once, and the output handed on in
// pieces rather than built whole.
#include "support/exchange-views/ExchangeJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return n;
}

// 10,000 texts under one font of 65,536 characters: about 210 KB of input.
std::string ManyTextsUnderALongFont() {
  std::string bytes = "cn$" + std::string(65536, 'F') + "\r\n";
  for (int k = 0; k < 10000; ++k) bytes += "ch 0 0 1 0 \"t\r\n";
  return bytes;
}

TEST(ExchangeJson, TextsReferToTheirFontInOneTable) {
  TJGdata jg;
  ASSERT_TRUE(
      jg.OpenTempBytes("cn$Mincho\r\nch 0 0 1 0 \"a\r\ncn$Arial\r\nch 0 0 1 0 \"b\r\ncn$Mincho\r\n"
                       "msg\r\n0 0 10 0\r\ncs 5 1 1 0 \"10\r\n"));
  const std::string json = ExchangeToJson(jg);
  EXPECT_NE(json.find("\"fonts\":[\"Mincho\",\"Arial\"]"), std::string::npos) << json;
  EXPECT_EQ(Count(json, "\"fo\":0"), 2u);  // the first text and the dimension's
  EXPECT_EQ(Count(json, "\"fo\":1"), 1u);
  EXPECT_LT(json.find("\"fonts\""), json.find("\"entities\""));
}

TEST(ExchangeJson, ALongSharedFontCostsItsLengthOnce) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempBytes(ManyTextsUnderALongFont()));
  ASSERT_EQ(jg.EntTextN, 10000);
  const std::string json = ExchangeToJson(jg);
  // Once as the current font, once in the table.
  EXPECT_EQ(Count(json, std::string(65536, 'F')), 2u);
  EXPECT_LT(json.size(), 3'000'000u);  // it was 657 MB with the font in every text
}

TEST(ExchangeJson, PiecesAreBoundedAndARefusedPieceEndsTheOutput) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempBytes(ManyTextsUnderALongFont()));
  std::string whole;
  std::size_t pieces = 0, largest = 0;
  ASSERT_TRUE(WriteExchangeJson(jg, [&](std::string_view piece) {
    ++pieces, largest = std::max(largest, piece.size());
    whole += piece;
    return true;
  }));
  EXPECT_EQ(whole, ExchangeToJson(jg));
  EXPECT_GT(pieces, 10u);
  // A piece is what gathered past 64 KiB: at most one entity more, except the
  // one that holds the font table.
  EXPECT_LT(largest, 2u * 65536 + 4096);
  int offered = 0;
  EXPECT_FALSE(WriteExchangeJson(jg, [&](std::string_view) { return ++offered < 3; }));
  EXPECT_EQ(offered, 3);
}

}  // namespace
