// Resource numbers of the tool's executable.
#pragma once

#define IDI_TOLVAR 1
