#include "ui/win32/Win32Grid.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace ui::win32 {
namespace {

struct GridState {
  StringGrid* grid = nullptr;
  HFONT font = nullptr;
  int col = 0;     // the current column
  int topRow = 1;  // the first data row shown under the heading
  HWND editor = nullptr;
  int editCol = 0, editRow = 0;
  int dragCol = -1;  // the column whose right edge is being dragged
  HWND tooltip = nullptr;
  WNDPROC editorProc = nullptr;
};

GridState* StateOf(HWND window) {
  return reinterpret_cast<GridState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

const wchar_t* W(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

int ColLeft(const StringGrid& g, int col) {
  int x = 0;
  for (int c = 0; c < col; ++c) x += g.colWidths[static_cast<std::size_t>(c)] + 1;
  return x;
}

int VisibleRows(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return std::max(1, static_cast<int>((r.bottom - kGridRowHeight) / (kGridRowHeight + 1)));
}

RECT CellRect(const GridState& s, int col, int row) {
  const int y = row == 0 ? 0 : kGridRowHeight + 1 + (row - s.topRow) * (kGridRowHeight + 1);
  const int x = ColLeft(*s.grid, col);
  return RECT{x, y, x + s.grid->colWidths[static_cast<std::size_t>(col)], y + kGridRowHeight};
}

// The cell under a point: col and row, -1 when outside; `edge` is the column
// whose right edge is under the point within 3 pixels in the heading.
void HitTest(const GridState& s, int x, int y, int& col, int& row, int& edge) {
  const StringGrid& g = *s.grid;
  col = -1, row = -1, edge = -1;
  for (int c = 0; c < g.colCount; ++c) {
    const int left = ColLeft(g, c), right = left + g.colWidths[static_cast<std::size_t>(c)];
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

void UpdateScroll(HWND window, GridState& s) {
  const int dataRows = s.grid->rowCount - 1;
  const int visible = VisibleRows(window);
  s.topRow = std::clamp(s.topRow, 1, std::max(1, dataRows - visible + 1));
  SCROLLINFO info{sizeof info,
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  1,
                  std::max(1, dataRows),
                  static_cast<UINT>(visible),
                  s.topRow,
                  0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void Paint(HWND window, GridState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  HPEN lines = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, lines);
  const StringGrid& g = *s.grid;
  const int last = std::min(g.rowCount - 1, s.topRow + VisibleRows(window));
  auto drawRow = [&](int row) {
    for (int col = 0; col < g.colCount; ++col) {
      RECT r = CellRect(s, col, row);
      const bool current = row == g.row && col == s.col && row > 0;
      if (row == 0) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (current) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = r;
      text.left += 2;
      DrawTextW(dc, W(g.Cell(col, row)), -1, &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      MoveToEx(dc, r.right, r.top, nullptr);
      LineTo(dc, r.right, r.bottom + 1);
      MoveToEx(dc, r.left, r.bottom, nullptr);
      LineTo(dc, r.right + 1, r.bottom);
    }
  };
  drawRow(0);
  for (int row = s.topRow; row <= last; ++row) drawRow(row);
  SelectObject(dc, oldPen);
  DeleteObject(lines);
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

void EndEdit(HWND window, GridState& s, bool keep) {
  if (!s.editor) return;
  HWND editor = s.editor;
  s.editor = nullptr;
  if (keep) {
    const int n = GetWindowTextLengthW(editor);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(editor, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    if (s.editRow < s.grid->rowCount && s.editCol < s.grid->colCount)
      s.grid->Cell(s.editCol, s.editRow) = std::u16string(text.begin(), text.end());
  }
  DestroyWindow(editor);
  InvalidateRect(window, nullptr, TRUE);
  SetFocus(window);
}

LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND grid = GetParent(editor);
  GridState* s = StateOf(grid);
  if (message == WM_GETDLGCODE)
    return DLGC_WANTALLKEYS | CallWindowProcW(s->editorProc, editor, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    EndEdit(grid, *s, wParam == VK_RETURN);
    return 0;
  }
  if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) return 0;
  if (message == WM_KILLFOCUS && s->editor == editor) {
    const LRESULT r = CallWindowProcW(s->editorProc, editor, message, wParam, lParam);
    EndEdit(grid, *s, true);
    return r;
  }
  return CallWindowProcW(s->editorProc, editor, message, wParam, lParam);
}

void BeginEdit(HWND window, GridState& s, const wchar_t* initial) {
  StringGrid& g = *s.grid;
  if (g.row < 1 || g.row >= g.rowCount) return;
  EndEdit(window, s, true);
  RECT r = CellRect(s, s.col, g.row);
  s.editCol = s.col, s.editRow = g.row;
  s.editor = CreateWindowExW(0, L"EDIT", initial ? initial : W(g.Cell(s.col, g.row)),
                             WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, window, nullptr,
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)),
                             nullptr);
  SendMessageW(s.editor, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  s.editorProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(s.editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorProc)));
  SetFocus(s.editor);
  SendMessageW(s.editor, EM_SETSEL, initial ? 1 : 0, -1);
}

void MoveTo(HWND window, GridState& s, int col, int row) {
  StringGrid& g = *s.grid;
  s.col = std::clamp(col, 0, g.colCount - 1);
  g.row = std::clamp(row, 1, std::max(1, g.rowCount - 1));
  const int visible = VisibleRows(window);
  if (g.row < s.topRow) s.topRow = g.row;
  if (g.row >= s.topRow + visible) s.topRow = g.row - visible + 1;
  UpdateScroll(window, s);
  InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  GridState* s = StateOf(window);
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  StringGrid& g = *s->grid;
  switch (message) {
    case WM_PAINT:
      UpdateScroll(window, *s);
      Paint(window, *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      int col, row, edge;
      HitTest(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), col, row,
              edge);
      if (edge >= 0) {
        s->dragCol = edge;
        SetCapture(window);
      } else if (col >= 0 && row >= 1) {
        EndEdit(window, *s, true);
        MoveTo(window, *s, col, row);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->dragCol >= 0) {
        const int x = static_cast<short>(LOWORD(lParam));
        g.colWidths[static_cast<std::size_t>(s->dragCol)] = std::max(8, x - ColLeft(g, s->dragCol));
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->dragCol >= 0) {
        s->dragCol = -1;
        ReleaseCapture();
      }
      return 0;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(window, &p);
      int col, row, edge;
      HitTest(*s, p.x, p.y, col, row, edge);
      if (edge >= 0 || s->dragCol >= 0) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDBLCLK: {
      int col, row, edge;
      HitTest(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), col, row,
              edge);
      if (col >= 0 && row >= 1) {
        MoveTo(window, *s, col, row);
        BeginEdit(window, *s, nullptr);
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
          MoveTo(window, *s, s->col - 1, g.row);
          return 0;
        case VK_RIGHT:
          MoveTo(window, *s, s->col + 1, g.row);
          return 0;
        case VK_UP:
          MoveTo(window, *s, s->col, g.row - 1);
          return 0;
        case VK_DOWN:
          MoveTo(window, *s, s->col, g.row + 1);
          return 0;
        case VK_F2:
          BeginEdit(window, *s, nullptr);
          return 0;
        default:
          break;
      }
      break;
    case WM_CHAR:
      if (wParam >= 0x20) {
        const wchar_t typed[2] = {static_cast<wchar_t>(wParam), 0};
        BeginEdit(window, *s, typed);
      }
      return 0;
    case WM_VSCROLL: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(window, SB_VERT, &info);
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          --s->topRow;
          break;
        case SB_LINEDOWN:
          ++s->topRow;
          break;
        case SB_PAGEUP:
          s->topRow -= VisibleRows(window);
          break;
        case SB_PAGEDOWN:
          s->topRow += VisibleRows(window);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          s->topRow = info.nTrackPos;
          break;
        default:
          break;
      }
      EndEdit(window, *s, true);
      UpdateScroll(window, *s);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_DESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete s;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterGridClass(HINSTANCE instance) {
  WNDCLASSW c{};
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = GridProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = kGridClass;
  RegisterClassW(&c);
}

void AttachGrid(HWND window, StringGrid& grid, HFONT font) {
  auto* s = new GridState;
  s->grid = &grid;
  s->font = font;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
  if (grid.hint.empty()) return;
  s->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                               nullptr, nullptr, nullptr);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<wchar_t*>(W(grid.hint));
  SendMessageW(s->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(s->tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
}

}  // namespace ui::win32
