/*
 * Puts a window round a StringGrid: window messages become calls on the model, and after a call
 * that may change it Render brings the editor, the scroll bars and the cells in line with it. A
 * GridState hung on the window's user data holds what the model does not know, such as the font
 * and the editor's handle; it lives from WM_NCCREATE to WM_NCDESTROY. The cell editor is a child
 * edit control whose subclass procedure finds the same state through the grid window. Text typed
 * there reaches the model at each change, so ending an edit needs nothing read back from the
 * control.
 */
#include "ui/win32/Win32Grid.h"

#include "platform/win32/Win32Headers.h"
// after windows.h
#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Text.h"

namespace ui::win32 {
namespace {

using platform::win32::PaintDc;
using platform::win32::SelectedObject;
using platform::win32::Wide;
using platform::win32::WindowText;

// One for each grid window. The grid is only referred to and must outlive the window; the font
// belongs to whoever sent WM_SETFONT and is not deleted here.
struct GridState {
  explicit GridState(StringGrid& g) : grid(g) {}
  StringGrid& grid;
  HFONT font = nullptr;
  HWND editor = nullptr;
  int editorCol = -1, editorRow = -1;  // the cell the editor lies over
  HWND tooltip = nullptr;
};

constexpr UINT_PTR kEditorSubclass = 1;

// Null before WM_NCCREATE has stored the state and again once WM_NCDESTROY has cleared it, so
// callers test the result.
GridState* StateOf(HWND window) {
  return reinterpret_cast<GridState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

RECT Client(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

RECT ToRect(const CellBox& b) {
  return RECT{b.left, b.top, b.right, b.bottom};
}

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the result
// negative.
bool KeyHeld(int virtualKey) {
  return GetKeyState(virtualKey) < 0;
}

// Tells the model its client area and the scroll bars the model's view; a
// bar whose cells all fit is hidden.
void UpdateScroll(HWND window, StringGrid& g) {
  const RECT client = Client(window);
  g.SetViewSize(client.right, client.bottom);
  // Rows from the first below the heading to the last, both inclusive. With fixedRows 1, rowCount
  // 21 and 5 visible rows the range is 1 to 20 and the thumb stops at 20 - 5 + 1 = 16, which shows
  // rows 16 to 20. The max keeps the range from inverting when there are only heading rows.
  SCROLLINFO v{sizeof v,
               SIF_RANGE | SIF_PAGE | SIF_POS,
               g.fixedRows,
               std::max(g.fixedRows, g.rowCount - 1),
               static_cast<UINT>(g.VisibleRows()),
               g.topRow,
               0};
  SetScrollInfo(window, SB_VERT, &v, TRUE);
  // This bar counts pixels, not columns: a total width of 500 in a view of 200 gives 0 to 499 and
  // a last position of 300. The page is held at 1 or more because a negative width cast to UINT
  // would become huge.
  SCROLLINFO h{sizeof h,
               SIF_RANGE | SIF_PAGE | SIF_POS,
               0,
               std::max(0, g.TotalWidth() - 1),
               static_cast<UINT>(std::max(1, g.ViewWidth())),
               g.scrollX,
               0};
  SetScrollInfo(window, SB_HORZ, &h, TRUE);
}

void Paint(HWND window, GridState& s) {
  PaintDc paint(window);
  HDC dc = paint.get();
  const RECT client = Client(window);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SelectedObject font(dc, s.font);
  SetBkMode(dc, TRANSPARENT);
  // Declared before the object that selects it, so it is destroyed after that one: a pen must not
  // be deleted while a device context still has it selected.
  platform::win32::GdiObject<HPEN> lines(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
  SelectedObject pen(dc, lines.get());
  const StringGrid& g = s.grid;
  const bool focused = GetFocus() == window;
  // One row more than VisibleRows(), which leaves room for a row partly shown at the bottom:
  // topRow 5 with 4 visible rows draws 5 to 9, unless the grid ends sooner.
  const int last = std::min(g.rowCount - 1, g.topRow + g.VisibleRows());
  auto drawRow = [&](int row) {
    for (int col = 0; col < g.colCount; ++col) {
      RECT r = ToRect(g.CellRect(col, row));
      if (r.right < 0 || r.left > client.right) continue;
      // A heading cell is not highlighted, even if the model's current row lies in the heading.
      const bool current = row == g.row && col == g.col && row >= g.fixedRows;
      if (row < g.fixedRows) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (current) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = r;
      // The same margin of 2 as in PlaceComposition, so that composed text lines up with the drawn
      // text.
      text.left += 2;
      DrawTextW(dc, Wide(g.Cell(col, row)), -1, &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      // Where the keyboard is: the focus mark on the current cell.
      if (current && focused) {
        RECT mark = r;
        InflateRect(&mark, -1, -1);
        DrawFocusRect(dc, &mark);
      }
      // FillRect leaves out the right and bottom edges of its rectangle, and the grid lines go
      // exactly there. LineTo leaves out its end point, hence the + 1 to close the corner.
      MoveToEx(dc, r.right, r.top, nullptr);
      LineTo(dc, r.right, r.bottom + 1);
      MoveToEx(dc, r.left, r.bottom, nullptr);
      LineTo(dc, r.right + 1, r.bottom);
    }
  };
  for (int row = 0; row < g.fixedRows; ++row) drawRow(row);
  for (int row = g.topRow; row <= last; ++row) drawRow(row);
}

// Declared ahead because the two depend on each other: OpenEditor installs this procedure, and the
// procedure calls Render, which can open an editor.
LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data);

void CloseEditor(HWND window, GridState& s) {
  if (!s.editor) return;
  HWND editor = s.editor;
  // Cleared before DestroyWindow, which sends the editor further messages, a loss of focus among
  // them. EditorProc then no longer recognises the editor as the current one and leaves the model
  // alone.
  s.editor = nullptr;
  s.editorCol = s.editorRow = -1;
  // Asked while the editor still exists. The grid takes the focus back only if the editor had it;
  // otherwise closing would pull it away from the control the user has moved to.
  const bool hadFocus = GetFocus() == editor;
  DestroyWindow(editor);
  if (hadFocus) SetFocus(window);
}

void OpenEditor(HWND window, GridState& s, bool caretAtEnd) {
  StringGrid& g = s.grid;
  const RECT r = ToRect(g.CellRect(g.EditCol(), g.EditRow()));
  s.editor = CreateWindowExW(
      0, L"EDIT", Wide(g.Cell(g.EditCol(), g.EditRow())), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
      r.left, r.top, r.right - r.left, r.bottom - r.top, window, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), nullptr);
  if (!s.editor) {
    // Without an edit control the model must not stay in editing mode, or later calls of Render
    // would keep trying to open one.
    g.EndEdit(true);
    return;
  }
  s.editorCol = g.EditCol(), s.editorRow = g.EditRow();
  SendMessageW(s.editor, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  SetWindowSubclass(s.editor, EditorProc, kEditorSubclass, reinterpret_cast<DWORD_PTR>(window));
  SetFocus(s.editor);
  // The caret after the typed character, or the whole text selected.
  const LRESULT length = GetWindowTextLengthW(s.editor);
  // Equal ends give a bare caret: after one typed character that is 1, 1. The pair 0, -1 selects
  // everything, so the next character typed replaces the text.
  SendMessageW(s.editor, EM_SETSEL, caretAtEnd ? static_cast<WPARAM>(length) : 0,
               caretAtEnd ? length : -1);
}

// The editor as the model says: open over the cell being edited, or closed.
void SyncEditor(HWND window, GridState& s, bool caretAtEnd) {
  const StringGrid& g = s.grid;
  // An editor over another cell does not count. If it lies over column 2 and the model now edits
  // column 3 of the same row, it is closed and a new one opened; one already in place keeps its
  // caret and selection.
  const bool current = g.Editing() && s.editorCol == g.EditCol() && s.editorRow == g.EditRow();
  if (s.editor && !current) CloseEditor(window, s);
  if (!g.Editing() || s.editor) return;
  // Comes before the cell's rectangle is read, since the view size and the bars can change where
  // the cell lies.
  UpdateScroll(window, s.grid);
  OpenEditor(window, s, caretAtEnd);
}

// The window after the model changed: the editor, the scroll bars, the cells.
void Render(HWND window, GridState& s, bool caretAtEnd = false) {
  SyncEditor(window, s, caretAtEnd);
  UpdateScroll(window, s.grid);
  InvalidateRect(window, nullptr, TRUE);
}

// The selection of the editor, in UTF-16 units of its text.
void EditorSelection(HWND editor, int& start, int& end) {
  DWORD from = 0, to = 0;
  // The pointers are used because the message's return value has only 16 bits for each end.
  SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from), end = static_cast<int>(to);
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
        // Makes IsDialogMessageW hand Tab, Enter, Esc and the arrows to the editor instead of
        // moving the focus or pressing the default button.
        return DLGC_WANTALLKEYS | DefSubclassProc(editor, message, wParam, lParam);
      case WM_KEYDOWN: {
        GridKey key;
        if (!ToGridKey(wParam, key)) break;
        int start = 0, end = 0;
        EditorSelection(editor, start, end);
        // The model gets the selection and Shift to decide whether the key is its own; a key it
        // declines goes on to the edit control.
        if (!g.EditorKeyDown(key, KeyHeld(VK_SHIFT), start, end)) break;
        Render(window, *s);
        // Render may have destroyed this editor, so the key must not be passed on to it.
        return 0;
      }
      case WM_CHAR:
        // Enter, Esc and Tab act as keys; they type nothing.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
        break;
      case WM_KILLFOCUS: {
        // The edit control deals with losing the focus first. After that only the model is
        // changed, so the editor is not destroyed inside its own message.
        const LRESULT r = DefSubclassProc(editor, message, wParam, lParam);
        // Focus moving to another control of the tool ends the edit, keeping
        // what was typed; the editor goes at the next synchronisation.
        // Focus going to another program leaves it open.
        HWND to = reinterpret_cast<HWND>(wParam);
        HWND root = GetAncestor(window, GA_ROOT);
        // The root is compared separately because IsChild is false for a window and itself. The
        // new focus is null when it belongs to another thread.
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

// Serves both bars, as the horizontal codes have the same values as the vertical ones.
// SB_ENDSCROLL falls to the default and scrolls nothing.
bool ToScrollRequest(WORD code, ScrollRequest& request) {
  switch (code) {
    case SB_LINEUP:
      request = ScrollRequest::LineBack;
      return true;
    case SB_LINEDOWN:
      request = ScrollRequest::LineOn;
      return true;
    case SB_PAGEUP:
      request = ScrollRequest::PageBack;
      return true;
    case SB_PAGEDOWN:
      request = ScrollRequest::PageOn;
      return true;
    case SB_TOP:
      request = ScrollRequest::ToStart;
      return true;
    case SB_BOTTOM:
      request = ScrollRequest::ToEnd;
      return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      request = ScrollRequest::Thumb;
      return true;
    default:
      return false;
  }
}

void OnScroll(HWND window, GridState& s, int bar, WORD code) {
  ScrollRequest request;
  if (!ToScrollRequest(code, request)) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // The message itself carries the thumb in 16 bits, where row 70000 would arrive as 4464; the
  // scroll bar's own tracking position has 32.
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window, bar, &info);
  s.grid.Scroll(bar == SB_VERT, request, info.nTrackPos);
  Render(window, s);
}

// The input method's composition window opens over the current cell, where
// the characters it delivers will go.
void PlaceComposition(HWND window, GridState& s) {
  HIMC context = ImmGetContext(window);
  if (!context) return;
  const CellBox cell = s.grid.CellRect(s.grid.col, s.grid.row);
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = POINT{cell.left + 2, cell.top + 2};
  ImmSetCompositionWindow(context, &form);
  LOGFONTW font{};
  if (s.font && GetObjectW(s.font, sizeof font, &font)) ImmSetCompositionFontW(context, &font);
  ImmReleaseContext(window, context);
}

void CreateTooltip(HWND window, GridState& s) {
  if (s.grid.hint.empty()) return;
  s.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                              nullptr, nullptr, nullptr);
  if (!s.tooltip) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tool is the whole window, named by its handle, and the tooltip watches the mouse messages
  // itself, so none are relayed to it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<wchar_t*>(Wide(s.grid.hint));
  SendMessageW(s.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Setting a maximum width also lets the tooltip break its text over several lines.
  SendMessageW(s.tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
}

int X(LPARAM lParam) {
  // Through short to keep the sign: during a drag left of the window 0xFFFB must read as -5, not
  // 65531.
  return static_cast<short>(LOWORD(lParam));
}
int Y(LPARAM lParam) {
  return static_cast<short>(HIWORD(lParam));
}

// When handled comes back false, GridProc ignores the result and passes the message to
// DefWindowProcW.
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
      Render(window, s);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      // Tab, Enter and Esc are not claimed here, unlike in the editor, so the dialog navigation
      // keeps them. DLGC_WANTCHARS also stops the form's message loop from dropping plain
      // characters.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_COMMAND:
      // The test for null matters: a command that comes from no control has lParam 0 and would
      // otherwise match an absent editor.
      if (reinterpret_cast<HWND>(lParam) == s.editor && s.editor && HIWORD(wParam) == EN_CHANGE)
        g.SetEditText(WindowText(s.editor));
      return 0;
    case WM_LBUTTONDOWN:
      // Must come first: taking the focus from an open editor makes EditorProc end the edit before
      // the model sees the click.
      SetFocus(window);
      g.MouseDown(X(lParam), Y(lParam));
      if (g.Dragging()) SetCapture(window);
      Render(window, s);
      return 0;
    case WM_MOUSEMOVE:
      if (g.Dragging()) {
        g.MouseMove(X(lParam));
        Render(window, s);
      }
      return 0;
    case WM_LBUTTONUP:
      if (g.Dragging()) {
        g.MouseUp();
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // ReleaseCapture sends this message as well, so MouseUp runs a second time after an ordinary
      // release. It also ends the drag when another window takes the capture.
      g.MouseUp();
      return 0;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(window, &p);
      if (g.HitTest(p.x, p.y).edge >= 0 || g.Dragging()) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      handled = false;
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      g.DoubleClick(X(lParam), Y(lParam));
      Render(window, s);
      return 0;
    case WM_KEYDOWN: {
      GridKey key;
      // The key is read only if ToGridKey has set it; keys unknown to it or declined by the model
      // get the default handling.
      handled = ToGridKey(wParam, key) && g.KeyDown(key, KeyHeld(VK_CONTROL));
      if (handled) Render(window, s);
      return 0;
    }
    // Characters typed, pasted or delivered by an input method, however many
    // and however fast: the first on a cell not being edited opens the editor
    // with it; the rest go into that editor at its caret, in order.
    case WM_CHAR:
    case WM_IME_CHAR:
      // Characters queued for the grid before the editor took the focus still arrive here. For a
      // quick "ab" the a opens the editor and the b is sent on to it at once, so the order holds.
      // The caret stands at the end for this reason: with the text selected, b would replace a.
      if (s.editor && g.Editing()) {
        SendMessageW(s.editor, WM_CHAR, wParam, lParam);
      } else if (g.TypeCharacter(static_cast<char16_t>(wParam))) {
        Render(window, s, true);
      }
      return 0;
    case WM_IME_STARTCOMPOSITION:
      PlaceComposition(window, s);
      handled = false;
      return 0;
    case WM_MOUSEWHEEL: {
      // Stays 3 if the system setting cannot be read.
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      // A page a notch (WHEEL_PAGESCROLL) is the model's negative count.
      g.Wheel(GET_WHEEL_DELTA_WPARAM(wParam),
              lines == WHEEL_PAGESCROLL ? -1 : static_cast<int>(std::min<UINT>(lines, 1000)));
      Render(window, s);
      return 0;
    }
    case WM_VSCROLL:
      OnScroll(window, s, SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnScroll(window, s, SB_HORZ, LOWORD(wParam));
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
      // FALSE here makes CreateWindowExW fail, so no grid window exists without a model.
      if (!grid) return FALSE;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new GridState(*grid)));
    }
    GridState* s = StateOf(window);
    if (message == WM_NCDESTROY) {
      // Cleared before the delete, so that StateOf cannot return a dangling pointer.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete s;
      return 0;
    }
    // The number is assigned at run time, the same for every program that registers the name, so
    // it cannot be a case label in GridMessage.
    static const UINT cellRectMessage = RegisterWindowMessageW(kGridCellRectMessage);
    if (s && message == cellRectMessage) {
      const int col = LOWORD(wParam), row = HIWORD(wParam);
      if (col >= s->grid.colCount || row >= s->grid.rowCount) return 0;
      const CellBox r = s->grid.CellRect(col, row);
      // Cut to 16 bits before the shift, so that a negative coordinate of a scrolled cell does not
      // spill its sign into the fields above. Left 10, top 20, right 110, bottom 40 give
      // 0x0028006E0014000A.
      auto field = [](int v, int shift) {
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

// On false the key is left as it was, so callers must not read it. The list box peer uses this
// mapping too.
bool ToGridKey(WPARAM virtualKey, GridKey& key) {
  switch (virtualKey) {
    case VK_LEFT:
      key = GridKey::Left;
      return true;
    case VK_RIGHT:
      key = GridKey::Right;
      return true;
    case VK_UP:
      key = GridKey::Up;
      return true;
    case VK_DOWN:
      key = GridKey::Down;
      return true;
    case VK_PRIOR:
      key = GridKey::PageUp;
      return true;
    case VK_NEXT:
      key = GridKey::PageDown;
      return true;
    case VK_HOME:
      key = GridKey::Home;
      return true;
    case VK_END:
      key = GridKey::End;
      return true;
    case VK_TAB:
      key = GridKey::Tab;
      return true;
    case VK_F2:
      key = GridKey::F2;
      return true;
    case VK_RETURN:
      key = GridKey::Enter;
      return true;
    case VK_ESCAPE:
      key = GridKey::Escape;
      return true;
    default:
      return false;
  }
}

bool RegisterGridClass(HINSTANCE instance) {
  WNDCLASSW c{};
  // Without this style the second press would arrive as another WM_LBUTTONDOWN and
  // WM_LBUTTONDBLCLK would not come. No background brush is set, as Paint fills the whole client
  // area.
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = GridProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = kGridClass;
  // Registered already by an earlier form of this process: it serves.
  return RegisterClassW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void SyncGridWindow(HWND window) {
  // An edit ended by a loss of focus has its editor removed here, when the peer synchronises. A
  // window without state is passed over.
  if (GridState* s = StateOf(window)) Render(window, *s);
}

}  // namespace ui::win32
