// Numbers as ASCII bytes, for the library's hot paths and the tests that
// hold them to the general rules: the writer formats straight into its line
// buffer, the header reader takes hexadecimal digits one by one. Not
// installed; a transformation formats through FloatToText and IntToText of
// common/MyFunc.h.
#pragma once

#include <cstdint>

// The room FormatFloatText and FormatIntText need at `out`.
inline constexpr int kNumberTextMax = 32;

// A number as FloatToText writes it, as ASCII at `out` (room for
// kNumberTextMax characters): the number of characters written.
int FormatFloatText(double value, char* out);

// The general form itself, without the shortcut for short decimals: what
// FormatFloatText gives for every value (the tests hold it to that).
int FormatFloatGeneral(double value, char* out);

// An integer as ASCII at `out` (room for kNumberTextMax characters): the
// number of characters written.
int FormatIntText(std::int64_t value, char* out);

// The value of one hexadecimal digit (either case), -1 for any other unit.
int HexDigitValue(char16_t u);
