// The model of a TJGdata object as JSON: header values, current attributes,
// tables, and every entity in drawing order with its kind code, index,
// attributes and fields. Keys are the class's own field names; numbers are
// written in their shortest form that reads back exactly.
#pragma once

#include <string>

#include "exchange/JwwGaibu.h"

std::string ExchangeToJson(const TJGdata& jg);
