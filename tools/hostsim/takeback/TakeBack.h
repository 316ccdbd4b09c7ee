// What the host would add from the exchange file a transformation leaves
// behind: how many entities of each kind, and the first few of each in a
// readable form. The stand-in host logs it and tolvar-takeback prints it, so
// a transformation's author sees what the host takes from the file.
#pragma once

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"

// "adds N entities" ("adds 1 entity"), then for each kind that occurs, in the order of the kind
// codes, "adds KIND COUNT" followed by its first `shown` entities, each as
// "adds   KIND ATTRIBUTES GEOMETRY" (see TakeBack.cpp).
std::vector<std::u16string> TakeBackReport(const TJGdata& jg, int shown = 3);
