// The window of our string grid: it paints the model (heading, grid lines,
// the current cell with a focus mark), shows both scroll bars when the cells
// do not fit (the thumb scrolls live), hosts the cell editor (an edit control
// over the cell), places the input method's composition window at the
// current cell and shows a tooltip. Keys, characters, the wheel, the scroll
// bars and the mouse go to the model, which decides what they do. The window
// is created with its StringGrid as the creation parameter.
#pragma once

#include "platform/win32/Win32Headers.h"
#include "ui/StringGrid.h"

namespace ui::win32 {

inline constexpr const wchar_t* kGridClass = L"TolvarGrid";

// The name of a message another program may send a grid window (tests that
// click a cell): wParam holds the column (low word) and row (high word); the
// result is the cell's client rectangle as it is now shown, packed as four
// 16-bit fields (left, top, right, bottom from the low end); 0 for a cell
// outside the grid.
inline constexpr const wchar_t* kGridCellRectMessage = L"TolvarGridCellRect";

bool RegisterGridClass(HINSTANCE instance);
// The key a virtual-key code stands for; false for one the controls ignore.
bool ToGridKey(WPARAM virtualKey, GridKey& key);
// Renders the model's state: the editor opened or closed as the model says,
// the scroll bars, the cells.
void SyncGridWindow(HWND window);

}  // namespace ui::win32
