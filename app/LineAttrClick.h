// What a choice in the purpose list does: opens the host's line-attribute
// dialog with Alt+S, C, waits for it (Esc ends the wait), and types the key
// string that sets the purpose's values. -1 leaves a value as it is; when all
// three are -1 nothing is sent.
#pragma once

void SetHostLineAttributes(int colour, int type, int width);
