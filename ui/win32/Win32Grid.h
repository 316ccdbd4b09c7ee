// A small string-grid window of ours: one fixed heading row, grid lines, a
// current cell, columns the user resizes by dragging their edge in the
// heading, cells edited in place (double-click, F2 or typing; Enter keeps,
// Esc drops), live scrolling and a tooltip.
#pragma once

#include "platform/win32/Win32Headers.h"
#include "ui/Controls.h"

namespace ui::win32 {

inline constexpr const wchar_t* kGridClass = L"TolvarGrid";
inline constexpr int kGridRowHeight = 24;

void RegisterGridClass(HINSTANCE instance);
void AttachGrid(HWND window, StringGrid& grid, HFONT font);

}  // namespace ui::win32
