// The Win32 peers' answers on real windows: what the list answers to a
// navigation key, and what the grid hands its model for the wheel (as the
// system sets it), the scroll bar and the drag of a column's edge (with the
// pointer's coordinates as the window reports them). The models' own tables
// are in ControlsTest; here each input goes through the window.
#include "platform/win32/Win32Headers.h"
// after windows.h
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/StringGrid.h"
#include "ui/win32/Win32Form.h"
#include "ui/win32/Win32FormPeer.h"

namespace {

// Runs `body` once the form's windows are shown, then closes the form.
void WithWindows(ui::Form& form, const std::function<void()>& body) {
  form.left = 0, form.top = 0, form.width = 420, form.height = 320;
  form.onShown = [&] {
    body();
    form.Close();
  };
  EXPECT_EQ(ui::win32::RunForm(form, GetModuleHandleW(nullptr), 0), 0);
}

HWND WindowOf(const ui::Control& c) {
  return static_cast<ui::win32::ControlPeer*>(c.peer)->window;
}

// The window's outer size for a client area of the given size.
void SizeClient(HWND w, int clientWidth, int clientHeight) {
  RECT frame, client;
  GetWindowRect(w, &frame);
  GetClientRect(w, &client);
  const int dx = (frame.right - frame.left) - client.right;
  const int dy = (frame.bottom - frame.top) - client.bottom;
  SetWindowPos(w, nullptr, 0, 0, clientWidth + dx, clientHeight + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LPARAM Point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

TEST(Win32Peers, TheListAnswersItsNavigationKeysFromTheModel) {
  ui::Form form;
  ui::ListBox list{&form};
  list.SetBounds(8, 8, 160, 120);
  std::vector<std::u16string> items;
  for (int k = 0; k < 30; ++k)
    items.push_back(u"purpose " + std::u16string(1, static_cast<char16_t>(u'A' + k % 26)));
  list.SetItems(items);
  int clicks = 0;
  list.onClick = [&] { ++clicks; };
  WithWindows(form, [&] {
    HWND w = WindowOf(list);
    const auto itemHeight = static_cast<int>(SendMessageW(w, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    // Five whole rows and part of a sixth: a page is five rows, one kept.
    SizeClient(w, 160, 5 * itemHeight + itemHeight / 2);
    struct Case {
      const char* label;
      WPARAM key;
      int from, to;
    } cases[] = {
        {"down from none", VK_DOWN, -1, 0},
        {"end from none", VK_END, -1, 29},
        {"page down from none", VK_NEXT, -1, 4},
        {"down", VK_DOWN, 3, 4},
        {"up", VK_UP, 3, 2},
        {"up on the first stays", VK_UP, 0, 0},
        {"down on the last stays", VK_DOWN, 29, 29},
        {"page down", VK_NEXT, 3, 7},
        {"page up", VK_PRIOR, 10, 6},
        {"page down near the end", VK_NEXT, 27, 29},
        {"page up near the start", VK_PRIOR, 2, 0},
        {"home", VK_HOME, 10, 0},
        {"end", VK_END, 10, 29},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      list.itemIndex = c.from;
      SendMessageW(w, LB_SETCURSEL, static_cast<WPARAM>(c.from), 0);
      clicks = 0;
      SendMessageW(w, WM_KEYDOWN, c.key, 1);
      EXPECT_EQ(list.itemIndex, c.to);
      EXPECT_EQ(SendMessageW(w, LB_GETCURSEL, 0, 0), c.to);  // shown at once, moved once
      EXPECT_EQ(clicks, 1);
    }
  });
}

TEST(Win32Peers, TheGridTakesTheWheelAsTheSystemSetsIt) {
  ui::Form form;
  ui::StringGrid grid{&form};
  grid.SetRowCount(41);
  grid.SetBounds(8, 8, 300, 200);
  WithWindows(form, [&] {
    HWND w = WindowOf(grid);
    UINT saved = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    const int page = grid.VisibleRows();
    const int lastTop = grid.rowCount - page;
    ASSERT_GT(page, 1);
    struct Case {
      const char* label;
      UINT lines;
      short delta;
      int top, toTop;
    } cases[] = {
        {"three lines a notch, down", 3, -120, 10, 13},
        {"three lines a notch, up", 3, 120, 10, 7},
        {"a line a notch", 1, -120, 10, 11},
        {"no lines a notch", 0, -120, 10, 10},
        {"a page a notch, down", WHEEL_PAGESCROLL, -120, 10, 10 + page},
        {"a page a notch, up", WHEEL_PAGESCROLL, 120, 10, 10 - page},
        {"more lines than rows", 100000, -120, 10, lastTop},
        {"two notches at once", 1, -240, 10, 12},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.lines, nullptr, 0));
      grid.topRow = c.top;
      RECT r;
      GetWindowRect(w, &r);
      SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                   Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      EXPECT_EQ(grid.topRow, c.toTop);
    }
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
  });
}

TEST(Win32Peers, TheGridDragsAnEdgeWhereTheWindowReportsThePointer) {
  ui::Form form;
  ui::StringGrid grid{&form};
  grid.SetRowCount(3);
  grid.SetBounds(8, 8, 160, 160);
  WithWindows(form, [&] {
    HWND w = WindowOf(grid);
    SizeClient(w, 150, 140);  // 4 columns of 48 and their lines: 196 pixels
    SendMessageW(w, WM_HSCROLL, SB_LINEDOWN, 0);
    SendMessageW(w, WM_HSCROLL, SB_LINEDOWN, 0);
    ASSERT_EQ(grid.scrollX, 2 * ui::StringGrid::kLinePixels);
    const ui::CellBox shown = grid.CellRect(1, 0);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, Point(shown.right + 1, 5));
    ASSERT_TRUE(grid.Dragging());
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, Point(shown.left + 60, 5));
    EXPECT_EQ(grid.ColWidth(1), 60);
    // Held beyond the window's left edge: a negative x.
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, Point(-20, 5));
    EXPECT_EQ(grid.ColWidth(1), ui::StringGrid::kMinColWidth);
    // The narrower columns scrolled the view back: the column's left moved.
    const int left = grid.CellRect(1, 0).left;
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, Point(left + 70, 5));
    EXPECT_EQ(grid.ColWidth(1), 70);
    SendMessageW(w, WM_LBUTTONUP, 0, Point(left + 70, 5));
    EXPECT_FALSE(grid.Dragging());
    SendMessageW(w, WM_MOUSEMOVE, 0, Point(left + 90, 5));
    EXPECT_EQ(grid.ColWidth(1), 70);
    EXPECT_EQ(grid.ColWidth(0), 48);
    // The mouse taken away in the middle of a drag (another window took
    // the capture, a switch to another program) ends it where it was.
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, Point(grid.CellRect(1, 0).right, 5));
    ASSERT_TRUE(grid.Dragging());
    ReleaseCapture();
    EXPECT_FALSE(grid.Dragging());
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, Point(grid.CellRect(1, 0).left + 30, 5));
    EXPECT_EQ(grid.ColWidth(1), 70);
  });
}

}  // namespace
