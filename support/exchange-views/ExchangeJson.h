// The model of a TJGdata object as JSON: header values, current attributes,
// tables, and every entity in drawing order with its kind code, index,
// attributes and fields. Keys are the class's own field names; numbers are
// written in their shortest form that reads back exactly.
//
// Fonts are written once: "fonts" (before "EntN" and "entities") lists each
// font that a text or a dimension's text uses, in the order of first use, and
// a text's "fo" is the index of its font in that list. So a long font shared
// by many texts costs its length once, not once per text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"

// Hands the JSON to `write` a piece at a time (a few tens of kilobytes), so
// that the whole of it never sits in memory. Stops at the first piece that
// `write` refuses and returns false; true when every piece was taken.
bool WriteExchangeJson(const TJGdata& jg, const std::function<bool(std::string_view)>& write);

// The whole JSON as one text, for tests and small models.
std::string ExchangeToJson(const TJGdata& jg);
