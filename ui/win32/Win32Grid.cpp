#include "ui/win32/Win32Grid.h"

#include "platform/win32/Win32Headers.h"
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Text.h"

namespace ui::win32 {
namespace {

using platform::win32::PaintDc;
using platform::win32::SelectedObject;
using platform::win32::Wide;
using platform::win32::WindowText;

struct GridState {
  explicit GridState(StringGrid& g) : grid(g) {}
  StringGrid& grid;
  HFONT font = nullptr;
  int topRow = 1;   // the first data row shown under the heading
  int scrollX = 0;  // pixels scrolled to the right
  HWND editor = nullptr;
  int dragCol = -1;  // the column whose right edge is being dragged
  int wheelDelta = 0;
  HWND tooltip = nullptr;
};

constexpr UINT_PTR kEditorSubclass = 1;

GridState* StateOf(HWND window) {
  return reinterpret_cast<GridState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

int Width(const StringGrid& g, int col) {
  return col >= 0 && col < static_cast<int>(g.colWidths.size())
             ? g.colWidths[static_cast<std::size_t>(col)]
             : g.defaultColWidth;
}

int ColLeft(const GridState& s, int col) {
  int x = -s.scrollX;
  for (int c = 0; c < col; ++c) x += Width(s.grid, c) + 1;
  return x;
}

int TotalWidth(const StringGrid& g) {
  int total = 0;
  for (int c = 0; c < g.colCount; ++c) total += Width(g, c) + 1;
  return total;
}

RECT Client(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

int VisibleRows(HWND window) {
  const RECT r = Client(window);
  return std::max(1, static_cast<int>((r.bottom - kGridRowHeight) / (kGridRowHeight + 1)));
}

RECT CellRect(const GridState& s, int col, int row) {
  const int y = row == 0 ? 0 : kGridRowHeight + 1 + (row - s.topRow) * (kGridRowHeight + 1);
  const int x = ColLeft(s, col);
  return RECT{x, y, x + Width(s.grid, col), y + kGridRowHeight};
}

// The cell under a point: col and row, -1 when outside; `edge` is the column
// whose right edge is under the point within 3 pixels in the heading.
void HitTest(const GridState& s, int x, int y, int& col, int& row, int& edge) {
  const StringGrid& g = s.grid;
  col = -1, row = -1, edge = -1;
  for (int c = 0; c < g.colCount; ++c) {
    const int left = ColLeft(s, c), right = left + Width(g, c);
    if (y < kGridRowHeight && std::abs(x - right) <= 3) edge = c;
    if (x >= left && x <= right) col = c;
  }
  if (y < kGridRowHeight) {
    row = 0;
  } else {
    const int r = s.topRow + (y - kGridRowHeight - 1) / (kGridRowHeight + 1);
    if (r < g.rowCount) row = r;
  }
}

// Keeps the view within the cells and tells the scroll bars; a bar whose
// cells all fit is hidden.
void UpdateScroll(HWND window, GridState& s) {
  const int dataRows = s.grid.rowCount - 1;
  const int visible = VisibleRows(window);
  s.topRow = std::clamp(s.topRow, 1, std::max(1, dataRows - visible + 1));
  SCROLLINFO v{sizeof v,
               SIF_RANGE | SIF_PAGE | SIF_POS,
               1,
               std::max(1, dataRows),
               static_cast<UINT>(visible),
               s.topRow,
               0};
  SetScrollInfo(window, SB_VERT, &v, TRUE);
  const int clientWidth = static_cast<int>(Client(window).right);
  const int total = TotalWidth(s.grid);
  s.scrollX = std::clamp(s.scrollX, 0, std::max(0, total - clientWidth));
  SCROLLINFO h{sizeof h,
               SIF_RANGE | SIF_PAGE | SIF_POS,
               0,
               std::max(0, total - 1),
               static_cast<UINT>(std::max(1, clientWidth)),
               s.scrollX,
               0};
  SetScrollInfo(window, SB_HORZ, &h, TRUE);
}

// Scrolls so that the current cell is in view.
void ShowCurrent(HWND window, GridState& s) {
  const StringGrid& g = s.grid;
  const int visible = VisibleRows(window);
  if (g.row < s.topRow) s.topRow = g.row;
  if (g.row >= s.topRow + visible) s.topRow = g.row - visible + 1;
  const int left = ColLeft(s, g.col) + s.scrollX, right = left + Width(g, g.col);
  const int clientWidth = static_cast<int>(Client(window).right);
  if (left < s.scrollX) s.scrollX = left;
  if (right > s.scrollX + clientWidth) s.scrollX = std::min(left, right - clientWidth);
}

void Paint(HWND window, GridState& s) {
  PaintDc paint(window);
  HDC dc = paint.get();
  const RECT client = Client(window);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SelectedObject font(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  platform::win32::GdiObject<HPEN> lines(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
  SelectedObject pen(dc, lines.get());
  const StringGrid& g = s.grid;
  const bool focused = GetFocus() == window;
  const int last = std::min(g.rowCount - 1, s.topRow + VisibleRows(window));
  auto drawRow = [&](int row) {
    for (int col = 0; col < g.colCount; ++col) {
      RECT r = CellRect(s, col, row);
      if (r.right < 0 || r.left > client.right) continue;
      const bool current = row == g.row && col == g.col && row > 0;
      if (row == 0) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (current) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = r;
      text.left += 2;
      DrawTextW(dc, Wide(g.Cell(col, row)), -1, &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      // Where the keyboard is: the focus mark on the current cell.
      if (current && focused) {
        RECT mark = r;
        InflateRect(&mark, -1, -1);
        DrawFocusRect(dc, &mark);
      }
      MoveToEx(dc, r.right, r.top, nullptr);
      LineTo(dc, r.right, r.bottom + 1);
      MoveToEx(dc, r.left, r.bottom, nullptr);
      LineTo(dc, r.right + 1, r.bottom);
    }
  };
  drawRow(0);
  for (int row = s.topRow; row <= last; ++row) drawRow(row);
}

LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data);

void CloseEditor(HWND window, GridState& s) {
  if (!s.editor) return;
  HWND editor = s.editor;
  s.editor = nullptr;
  const bool hadFocus = GetFocus() == editor;
  DestroyWindow(editor);
  if (hadFocus) SetFocus(window);
}

void OpenEditor(HWND window, GridState& s, bool caretAtEnd) {
  StringGrid& g = s.grid;
  const RECT r = CellRect(s, g.EditCol(), g.EditRow());
  s.editor = CreateWindowExW(
      0, L"EDIT", Wide(g.Cell(g.EditCol(), g.EditRow())), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
      r.left, r.top, r.right - r.left, r.bottom - r.top, window, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), nullptr);
  if (!s.editor) {
    g.EndEdit(true);
    return;
  }
  SendMessageW(s.editor, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  SetWindowSubclass(s.editor, EditorProc, kEditorSubclass, reinterpret_cast<DWORD_PTR>(window));
  SetFocus(s.editor);
  // The caret after the typed character, or the whole text selected.
  const LRESULT length = GetWindowTextLengthW(s.editor);
  SendMessageW(s.editor, EM_SETSEL, caretAtEnd ? static_cast<WPARAM>(length) : 0,
               caretAtEnd ? length : -1);
}

// The editor as the model says: open on the cell being edited, or closed.
void SyncEditor(HWND window, GridState& s, bool caretAtEnd = false) {
  const StringGrid& g = s.grid;
  if (!g.Editing()) {
    CloseEditor(window, s);
    return;
  }
  if (s.editor) return;
  ShowCurrent(window, s);
  UpdateScroll(window, s);
  OpenEditor(window, s, caretAtEnd);
}

void Refresh(HWND window, GridState& s) {
  UpdateScroll(window, s);
  InvalidateRect(window, nullptr, TRUE);
}

void MoveTo(HWND window, GridState& s, int col, int row) {
  s.grid.EndEdit(true);
  SyncEditor(window, s);
  s.grid.MoveTo(col, row);
  ShowCurrent(window, s);
  Refresh(window, s);
}

void BeginEdit(HWND window, GridState& s, const wchar_t* typed) {
  StringGrid& g = s.grid;
  g.BeginEdit();
  if (!g.Editing()) return;
  if (typed) g.SetEditText(platform::win32::FromWide(typed, wcslen(typed)));
  SyncEditor(window, s, typed != nullptr);
}

LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
  HWND window = reinterpret_cast<HWND>(data);
  GridState* s = StateOf(window);
  try {
    if (!s || s->editor != editor) return DefSubclassProc(editor, message, wParam, lParam);
    StringGrid& g = s->grid;
    switch (message) {
      case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DefSubclassProc(editor, message, wParam, lParam);
      case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
          g.EndEdit(wParam == VK_RETURN);
          SyncEditor(window, *s);
          InvalidateRect(window, nullptr, TRUE);
          return 0;
        }
        if (wParam == VK_UP || wParam == VK_DOWN) {
          MoveTo(window, *s, g.col, g.row + (wParam == VK_UP ? -1 : 1));
          return 0;
        }
        break;
      case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        break;
      case WM_KILLFOCUS: {
        const LRESULT r = DefSubclassProc(editor, message, wParam, lParam);
        // Focus moving to another control of the tool ends the edit, keeping
        // what was typed; the editor goes at the next synchronisation.
        // Focus going to another program leaves it open.
        HWND to = reinterpret_cast<HWND>(wParam);
        HWND root = GetAncestor(window, GA_ROOT);
        if (to && (to == root || IsChild(root, to))) g.EndEdit(true);
        return r;
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(editor, EditorProc, kEditorSubclass);
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing may unwind through the system's code.
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

void Scroll(HWND window, GridState& s, int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  const bool vertical = bar == SB_VERT;
  int& position = vertical ? s.topRow : s.scrollX;
  const int line = vertical ? 1 : 16;
  const int page = vertical ? VisibleRows(window) : static_cast<int>(Client(window).right);
  switch (request) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    default:
      return;
  }
  s.grid.EndEdit(true);
  SyncEditor(window, s);
  Refresh(window, s);
}

bool OnKey(HWND window, GridState& s, WPARAM key) {
  const StringGrid& g = s.grid;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const int page = VisibleRows(window);
  switch (key) {
    case VK_LEFT:
      MoveTo(window, s, g.col - 1, g.row);
      return true;
    case VK_RIGHT:
      MoveTo(window, s, g.col + 1, g.row);
      return true;
    case VK_UP:
      MoveTo(window, s, g.col, g.row - 1);
      return true;
    case VK_DOWN:
      MoveTo(window, s, g.col, g.row + 1);
      return true;
    case VK_PRIOR:
      s.topRow -= page;
      MoveTo(window, s, g.col, g.row - page);
      return true;
    case VK_NEXT:
      s.topRow += page;
      MoveTo(window, s, g.col, g.row + page);
      return true;
    case VK_HOME:
      MoveTo(window, s, 0, ctrl ? 1 : g.row);
      return true;
    case VK_END:
      MoveTo(window, s, g.colCount - 1, ctrl ? g.rowCount - 1 : g.row);
      return true;
    case VK_F2:
      BeginEdit(window, s, nullptr);
      return true;
    default:
      return false;
  }
}

void OnWheel(HWND window, GridState& s, int delta) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) lines = static_cast<UINT>(VisibleRows(window));
  s.wheelDelta += delta;
  const int notches = s.wheelDelta / WHEEL_DELTA;
  if (notches == 0) return;
  s.wheelDelta -= notches * WHEEL_DELTA;
  s.topRow -= notches * static_cast<int>(lines);
  s.grid.EndEdit(true);
  SyncEditor(window, s);
  Refresh(window, s);
}

void CreateTooltip(HWND window, GridState& s) {
  if (s.grid.hint.empty()) return;
  s.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                              nullptr, nullptr, nullptr);
  if (!s.tooltip) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<wchar_t*>(Wide(s.grid.hint));
  SendMessageW(s.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(s.tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
}

LRESULT GridMessage(HWND window, GridState& s, UINT message, WPARAM wParam, LPARAM lParam,
                    bool& handled) {
  handled = true;
  StringGrid& g = s.grid;
  switch (message) {
    case WM_CREATE:
      CreateTooltip(window, s);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_SIZE:
      Refresh(window, s);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == s.editor && s.editor && HIWORD(wParam) == EN_CHANGE)
        g.SetEditText(WindowText(s.editor));
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      int col, row, edge;
      HitTest(s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), col, row,
              edge);
      if (edge >= 0) {
        g.EndEdit(true);
        SyncEditor(window, s);
        s.dragCol = edge;
        SetCapture(window);
      } else if (col >= 0 && row >= 1) {
        MoveTo(window, s, col, row);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.dragCol >= 0) {
        const int x = static_cast<short>(LOWORD(lParam));
        g.colWidths[static_cast<std::size_t>(s.dragCol)] = std::max(8, x - ColLeft(s, s.dragCol));
        Refresh(window, s);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.dragCol >= 0) {
        s.dragCol = -1;
        ReleaseCapture();
      }
      return 0;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(window, &p);
      int col, row, edge;
      HitTest(s, p.x, p.y, col, row, edge);
      if (edge >= 0 || s.dragCol >= 0) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      handled = false;
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int col, row, edge;
      HitTest(s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), col, row,
              edge);
      if (col >= 0 && row >= 1) {
        MoveTo(window, s, col, row);
        BeginEdit(window, s, nullptr);
      }
      return 0;
    }
    case WM_KEYDOWN:
      handled = OnKey(window, s, wParam);
      return 0;
    case WM_CHAR:
      if (wParam >= 0x20) {
        const wchar_t typed[2] = {static_cast<wchar_t>(wParam), 0};
        BeginEdit(window, s, typed);
      }
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(window, s, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_VSCROLL:
      Scroll(window, s, SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Scroll(window, s, SB_HORZ, LOWORD(wParam));
      return 0;
    default:
      handled = false;
      return 0;
  }
}

LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      auto* grid = static_cast<StringGrid*>(create->lpCreateParams);
      if (!grid) return FALSE;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new GridState(*grid)));
    }
    GridState* s = StateOf(window);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete s;
      return 0;
    }
    static const UINT cellRectMessage = RegisterWindowMessageW(kGridCellRectMessage);
    if (s && message == cellRectMessage) {
      const int col = LOWORD(wParam), row = HIWORD(wParam);
      if (col >= s->grid.colCount || row >= s->grid.rowCount) return 0;
      const RECT r = CellRect(*s, col, row);
      auto field = [](LONG v, int shift) {
        return static_cast<LRESULT>(static_cast<std::uint16_t>(v)) << shift;
      };
      return field(r.left, 0) | field(r.top, 16) | field(r.right, 32) | field(r.bottom, 48);
    }
    if (s) {
      bool handled = false;
      const LRESULT result = GridMessage(window, *s, message, wParam, lParam, handled);
      if (handled) return result;
    }
  } catch (...) {
    // Nothing may unwind through the system's code.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool RegisterGridClass(HINSTANCE instance) {
  WNDCLASSW c{};
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = GridProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = kGridClass;
  return RegisterClassW(&c) != 0;
}

void SyncGridWindow(HWND window) {
  GridState* s = StateOf(window);
  if (!s) return;
  SyncEditor(window, *s);
  Refresh(window, *s);
}

}  // namespace ui::win32
