#include "support/ToolArguments.h"
