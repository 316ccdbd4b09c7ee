// A small string-grid window of ours: one fixed heading row, grid lines, a
// current cell with a focus mark, columns the user resizes by dragging their
// edge in the heading, cells edited in place (double-click, F2 or typing;
// Enter keeps, Esc drops), the arrow keys, PgUp/PgDn, Home/End and
// Ctrl+Home/Ctrl+End, the mouse wheel, both scroll bars when the cells do
// not fit (the thumb scrolls live) and a tooltip. The window is created with
// its StringGrid as the creation parameter; the grid's state is the model's.
#pragma once

#include "platform/win32/Win32Headers.h"
#include "ui/Controls.h"

namespace ui::win32 {

inline constexpr const wchar_t* kGridClass = L"TolvarGrid";
inline constexpr int kGridRowHeight = 24;

// The name of a message another program may send a grid window (tests that
// click a cell): wParam holds the column (low word) and row (high word); the
// result is the cell's client rectangle as it is now shown, packed as four
// 16-bit fields (left, top, right, bottom from the low end); 0 for a cell
// outside the grid.
inline constexpr const wchar_t* kGridCellRectMessage = L"TolvarGridCellRect";

bool RegisterGridClass(HINSTANCE instance);
// Renders the model's state: the editor opened or closed as the model says,
// the scroll bars, the cells.
void SyncGridWindow(HWND window);

}  // namespace ui::win32
