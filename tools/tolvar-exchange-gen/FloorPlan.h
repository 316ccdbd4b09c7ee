// A small floor plan drawn with the class's writer: walls, doors, windows,
// a column grid, dimensions and room names, the kind of drawing a user
// hands to an external transformation. The README's picture of `render`.
#pragma once

#include "exchange/JwwGaibu.h"

// Writes the plan into the writer's buffer of `jg` (after S_Init), in UTF-8.
void DrawFloorPlan(TJGdata& jg);
