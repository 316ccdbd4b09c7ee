/// @file
/// The small conversions and text operations every unit uses, and that a
/// transformation may call too. Indices are 0-based, lengths count UTF-16
/// units, and malformed numbers read as 0: none of these helpers fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers.
/// The integer `text` holds: leading blanks, a sign, decimal digits or
/// hexadecimal ones after "$", "x" or "0x". 0 when the text is not wholly
/// one, or when it lies outside 32 bits.
std::int32_t ToInt(std::u16string_view text);
/// The same rules on text of ASCII bytes (a line read without decoding).
std::int32_t ToInt(std::string_view ascii);
/// An integer as decimal text, "-" before a negative one.
std::u16string IntToText(std::int64_t value);
/// The same text appended to `out`.
void AppendIntText(std::u16string& out, std::int64_t value);
/// The number `text` holds: leading blanks, a sign, digits with a full stop
/// as the decimal separator, an exponent. 0 when the text is not wholly one.
double ToFloat(std::u16string_view text);
/// The same rules on text of ASCII bytes (a line read without decoding).
double ToFloat(std::string_view ascii);
/// A number as the host writes one: the general form with at most 15
/// significant digits, a full stop as the decimal separator, exponent form
/// below 0.00001 or from 1E15 on.
std::u16string FloatToText(double value);
/// The same, appended to a buffer.
void AppendFloatText(std::u16string& out, double value);
/// The distance between (x1, y1) and (x2, y2).
double PointDistance(double x1, double y1, double x2, double y2);
/// red + green * 256 + blue * 65536, without masking.
std::int32_t MakeRGB(std::int32_t red, std::int32_t green, std::int32_t blue);

// Text.
/// The number of UTF-16 units of `text`.
int TextLength(std::u16string_view text);
/// The unit at `index`; empty when the index lies outside the text.
std::u16string CharAt(std::u16string_view text, int index);
/// Upper-cased with the user's default locale (linguistic casing).
std::u16string UpperText(std::u16string_view text);
/// Index of the first occurrence, or -1 (also when either text is empty).
int FindText(std::u16string_view needle, std::u16string_view haystack);
/// The text from index `start` on; empty when it lies past the end.
std::u16string TextFrom(std::u16string_view text, int start);
/// At most `count` units from index `start`; empty outside the text.
std::u16string TextMid(std::u16string_view text, int start, int count);

// Display width: half-width units count 1, all others 2.
/// Whether `unit` is drawn half-width: printable ASCII and the half-width
/// katakana U+FF61 to U+FF9F.
bool IsHalfWidth(char16_t unit);
/// The same for the first unit of `oneUnit`; false for an empty text.
bool IsHalfWidth(std::u16string_view oneUnit);
/// A piece cut from a text by display width (CutByWidth).
struct WidthCut {
  std::u16string piece;  ///< The units taken.
  int next;              ///< Index of the first unit not taken.
};
/// The units from `start` that fit in `maxWidth` columns, half-width units
/// counting 1 and others 2.
WidthCut CutByWidth(std::u16string_view text, int start, int maxWidth);
/// Drops U+3000, U+0020 and every unit below U+0020.
std::u16string RemoveSpaces(std::u16string_view text);
/// Whether RemoveSpaces leaves nothing, without building its text.
bool OnlySpaces(std::u16string_view text);
/// 1 for a high surrogate first unit, 2 for a low one, 0 otherwise.
int SurrogateKind(std::u16string_view text);

// Files.
/// Whether a file of that name exists; false for an empty name.
bool SafeFileExists(const std::u16string& fileName);
/// Deletes the file; false when it could not, or for an empty name.
bool SafeDeleteFile(const std::u16string& fileName);
