// The key string that sets a purpose's line colour, line type and line width
// in the host's line-attribute dialog ("線属性"), typed from the focus position
// at which the dialog opens. -1 leaves a value as it is.
#pragma once

#include <string>

// `colour1ControlFound`: the dialog holds a visible control captioned
// "線  色  １", which puts the focus one Tab earlier.
std::u16string ComposeLineAttrKeys(int colour, int type, int width, bool colour1ControlFound);
