// What a choice in the purpose list does: opens the host's line-attribute
// dialog with Alt+S, C, waits for it (Esc ends the wait), and types the key
// string that sets the purpose's values. -1 leaves a value as it is; when all
// three are -1 nothing is sent.
#pragma once

#include <string_view>

// How a click on a purpose ended.
enum class ClickEnd {
  Applied,           // the dialog took every key of the purpose
  NothingToSet,      // all three values -1: nothing sent
  Stopped,           // the user held Esc
  NoHost,            // no host window (none found, or it has closed): nothing sent
  HostNotInFront,    // the host's window did not come to the front: nothing sent to it
  DialogNotInFront,  // the dialog did not come to the front: nothing typed into it
  DialogClosed,      // the dialog closed before it was typed into
  NotTaken,          // the host did not take a key in its bound: the rest dropped
  LeftFront,         // another window came to the front while keys were typed
};

ClickEnd SetHostLineAttributes(int colour, int type, int width);

// What the window says of a click that did not set the purpose, in Japanese;
// empty for one that did, or that had nothing to set.
std::u16string_view ClickEndMessage(ClickEnd end);
