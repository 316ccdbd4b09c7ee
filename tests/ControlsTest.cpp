// Our toolkit's controls, headless: where the grid lets the current cell go,
// what editing a cell keeps, how the grid answers keys, characters, the
// wheel, the scroll bars and the mouse, what typing into an edit takes.
#include "ui/StringGrid.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"

namespace {

TEST(StringGrid, TheCurrentCellStaysOnTheGrid) {
  ui::StringGrid g{nullptr};
  g.SetRowCount(5);
  struct Case {
    int c, r, col, row;
  } cases[] = {
      {2, 3, 2, 3},   {-5, -5, 0, 1},  // never onto the title row
      {99, 99, 3, 4}, {0, 0, 0, 1},   {3, 4, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << "," << c.r);
    g.MoveTo(c.c, c.r);
    EXPECT_EQ(g.col, c.col);
    EXPECT_EQ(g.row, c.row);
  }
  g.SetRowCount(3);  // fewer rows take the current row with them
  EXPECT_EQ(g.row, 2);
  EXPECT_EQ(g.Cell(9, 9), u"");  // outside the grid: an empty cell, no throw
}

TEST(StringGrid, EditingKeepsOrRestoresTheCell) {
  ui::StringGrid g{nullptr};
  g.Cell(1, 1) = u"3";
  g.MoveTo(1, 1);
  g.BeginEdit();
  g.SetEditText(u"10");
  EXPECT_EQ(g.Cell(1, 1), u"10");  // shown as typed
  g.EndEdit(false);
  EXPECT_EQ(g.Cell(1, 1), u"3");
  g.BeginEdit();
  g.SetEditText(u"7");
  g.SetRowCount(1);  // the edited row goes: the edit ends first
  EXPECT_FALSE(g.Editing());
  g.SetRowCount(2);
  g.MoveTo(1, 1);
  g.BeginEdit();
  g.SetEditText(u"8");
  g.EndEditing();
  EXPECT_FALSE(g.Editing());
  EXPECT_EQ(g.Cell(1, 1), u"8");
}

// A grid of 20 data rows in a view of 5 whole rows and 150 pixels.
void MakeTwentyRowsInAViewOfFive(ui::StringGrid& g) {
  g.SetRowCount(21);
  g.SetViewSize(150, ui::StringGrid::kRowHeight + 5 * (ui::StringGrid::kRowHeight + 1) + 10);
}

class GridView : public ::testing::Test {
 protected:
  GridView() { MakeTwentyRowsInAViewOfFive(g); }
  ui::StringGrid g{nullptr};
};

TEST_F(GridView, KeysMoveTheCurrentCellAndTheView) {
  ASSERT_EQ(g.VisibleRows(), 5);
  struct Case {
    const char* label;
    int col, row, top;
    ui::GridKey key;
    bool ctrl;
    int toCol, toRow, toTop;
  } cases[] = {
      {"down", 1, 1, 1, ui::GridKey::Down, false, 1, 2, 1},
      {"down past the view scrolls a row", 0, 5, 1, ui::GridKey::Down, false, 0, 6, 2},
      {"down on the last row of the view stays in it", 0, 4, 1, ui::GridKey::Down, false, 0, 5, 1},
      {"up above the view scrolls a row", 0, 6, 6, ui::GridKey::Up, false, 0, 5, 5},
      {"up on the first row of the view stays in it", 0, 7, 6, ui::GridKey::Up, false, 0, 6, 6},
      {"up on the first data row stays", 2, 1, 1, ui::GridKey::Up, false, 2, 1, 1},
      {"down on the last data row stays", 2, 20, 16, ui::GridKey::Down, false, 2, 20, 16},
      {"left", 2, 3, 1, ui::GridKey::Left, false, 1, 3, 1},
      {"right", 2, 3, 1, ui::GridKey::Right, false, 3, 3, 1},
      {"left on the first column stays", 0, 3, 1, ui::GridKey::Left, false, 0, 3, 1},
      {"right on the last column stays", 3, 3, 1, ui::GridKey::Right, false, 3, 3, 1},
      {"page down moves view and cell", 1, 2, 1, ui::GridKey::PageDown, false, 1, 7, 6},
      {"page down near the end", 1, 18, 16, ui::GridKey::PageDown, false, 1, 20, 16},
      {"page down to the last page exactly", 1, 15, 11, ui::GridKey::PageDown, false, 1, 20, 16},
      {"page up moves view and cell", 1, 12, 10, ui::GridKey::PageUp, false, 1, 7, 5},
      {"page up to the first page exactly", 1, 6, 6, ui::GridKey::PageUp, false, 1, 1, 1},
      {"page up near the start", 1, 4, 3, ui::GridKey::PageUp, false, 1, 1, 1},
      {"home", 3, 9, 5, ui::GridKey::Home, false, 0, 9, 5},
      {"end", 0, 9, 5, ui::GridKey::End, false, 3, 9, 5},
      {"ctrl+home", 3, 9, 5, ui::GridKey::Home, true, 0, 1, 1},
      {"ctrl+end", 0, 9, 5, ui::GridKey::End, true, 3, 20, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g.topRow = c.top;
    g.col = c.col, g.row = c.row;
    EXPECT_TRUE(g.KeyDown(c.key, c.ctrl));
    EXPECT_EQ(g.col, c.toCol);
    EXPECT_EQ(g.row, c.toRow);
    EXPECT_EQ(g.topRow, c.toTop);
  }
  // Tab and Enter stay the form's: the dialog navigation and the default button.
  EXPECT_FALSE(g.KeyDown(ui::GridKey::Tab, false));
  EXPECT_FALSE(g.KeyDown(ui::GridKey::Enter, false));
  EXPECT_FALSE(g.KeyDown(ui::GridKey::Escape, false));  // the cancel button's
  EXPECT_FALSE(g.Editing());
  EXPECT_TRUE(g.KeyDown(ui::GridKey::F2, false));
  EXPECT_TRUE(g.Editing());
}

TEST_F(GridView, TheWheelScrollsByWholeNotches) {
  g.topRow = 10;
  g.Wheel(-60, 3);  // half a notch: nothing yet
  EXPECT_EQ(g.topRow, 10);
  g.Wheel(-60, 3);
  EXPECT_EQ(g.topRow, 13);
  g.Wheel(-240, 3);  // two notches at once, clamped at the last page
  EXPECT_EQ(g.topRow, 16);
  g.Wheel(120, -1);  // a page a notch
  EXPECT_EQ(g.topRow, 11);
  g.MoveTo(0, 12);
  g.BeginEdit();
  g.SetEditText(u"typed");
  g.Wheel(480, 3);  // the editor stays over its cell: the edit ends, kept
  EXPECT_FALSE(g.Editing());
  EXPECT_EQ(g.Cell(0, 12), u"typed");
  EXPECT_EQ(g.topRow, 1);
}

// Every count the peer passes on: the system's lines a notch may be 0 (the
// wheel scrolls nothing), 1, more than the grid has rows, or a page a notch;
// a notch either way at either end of the cells.
TEST(StringGrid, TheWheelTakesEveryCountOfLinesTheSystemGives) {
  struct Case {
    const char* label;
    int top, delta, rowsPerNotch, toTop;
  } cases[] = {
      {"no lines a notch", 10, -120, 0, 10},
      {"no lines a notch, upwards", 10, 120, 0, 10},
      {"a line a notch down", 10, -120, 1, 11},
      {"a line a notch up", 10, 120, 1, 9},
      {"a notch up at the top", 1, 120, 3, 1},
      {"a notch up onto the top", 4, 120, 3, 1},
      {"a notch down at the end", 16, -120, 3, 16},
      {"a notch down onto the end", 13, -120, 3, 16},
      {"more lines than rows", 10, -120, 1000, 16},
      {"a page a notch down", 5, -120, -1, 10},
      {"a page a notch up", 10, 120, -1, 5},
      {"a wheel a unit short of a notch", 10, -119, 3, 10},
      {"seven notches at once", 10, -120 * 7, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ui::StringGrid g{nullptr};
    MakeTwentyRowsInAViewOfFive(g);
    g.topRow = c.top;
    g.Wheel(c.delta, c.rowsPerNotch);
    EXPECT_EQ(g.topRow, c.toTop);
  }
}

TEST_F(GridView, ScrollingStaysWithinTheCells) {
  struct Case {
    const char* label;
    bool vertical;
    ui::ScrollRequest request;
    int thumb, from, to;
  } cases[] = {
      {"a line back at the top", true, ui::ScrollRequest::LineBack, 0, 1, 1},
      {"a line on", true, ui::ScrollRequest::LineOn, 0, 1, 2},
      {"a page on", true, ui::ScrollRequest::PageOn, 0, 1, 6},
      {"to the end: the last page", true, ui::ScrollRequest::ToEnd, 0, 1, 16},
      {"the thumb beyond the end", true, ui::ScrollRequest::Thumb, 99, 1, 16},
      {"to the start", true, ui::ScrollRequest::ToStart, 0, 9, 1},
      {"a line back", true, ui::ScrollRequest::LineBack, 0, 9, 8},
      {"a page back", true, ui::ScrollRequest::PageBack, 0, 9, 4},
      {"a page back near the top", true, ui::ScrollRequest::PageBack, 0, 3, 1},
      {"a line on at the end", true, ui::ScrollRequest::LineOn, 0, 16, 16},
      {"a page on near the end", true, ui::ScrollRequest::PageOn, 0, 14, 16},
      {"the thumb at the end", true, ui::ScrollRequest::Thumb, 16, 1, 16},
      {"the thumb at the start", true, ui::ScrollRequest::Thumb, 1, 9, 1},
      {"the thumb before the start", true, ui::ScrollRequest::Thumb, -3, 9, 1},
      // 4 columns of 48 and their lines are 196 pixels in a view of 150.
      {"right a line", false, ui::ScrollRequest::LineOn, 0, 0, 16},
      {"right a page", false, ui::ScrollRequest::PageOn, 0, 0, 46},
      {"left of the start", false, ui::ScrollRequest::PageBack, 0, 30, 0},
      {"left a line", false, ui::ScrollRequest::LineBack, 0, 30, 14},
      {"left a line at the start", false, ui::ScrollRequest::LineBack, 0, 0, 0},
      {"right a line at the right end", false, ui::ScrollRequest::LineOn, 0, 46, 46},
      {"to the right end", false, ui::ScrollRequest::ToEnd, 0, 0, 46},
      {"to the left end", false, ui::ScrollRequest::ToStart, 0, 30, 0},
      {"the thumb at the right end", false, ui::ScrollRequest::Thumb, 46, 0, 46},
      {"the thumb past the right end", false, ui::ScrollRequest::Thumb, 500, 0, 46},
      {"the thumb left of the start", false, ui::ScrollRequest::Thumb, -5, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int& position = c.vertical ? g.topRow : g.scrollX;
    position = c.from;
    g.Scroll(c.vertical, c.request, c.thumb);
    EXPECT_EQ(position, c.to);
  }
  g.topRow = 16;
  g.SetRowCount(8);  // fewer rows: the view follows
  EXPECT_EQ(g.topRow, 3);
  g.SetViewSize(400, 1000);  // everything fits
  EXPECT_EQ(g.topRow, 1);
  EXPECT_EQ(g.scrollX, 0);
}

TEST_F(GridView, HitsAndCellRectanglesAgree) {
  g.colWidths = {80, 48, 48, 48};
  g.topRow = 4;
  const int row = ui::StringGrid::kRowHeight + 1;
  struct Case {
    const char* label;
    int x, y;
    ui::GridHit hit;
  } cases[] = {
      {"the heading of column 0", 10, 5, {0, 0, -1}},
      {"the first row shown", 10, row + 2, {0, 4, -1}},
      {"the edge of column 0 in the heading", 82, 5, {1, 0, 0}},
      {"the same place below the heading: no edge", 82, row + 2, {1, 4, -1}},
      {"the edge's reach, on its right end", 83, 5, {1, 0, 0}},
      {"a pixel past the reach on the right", 84, 5, {1, 0, -1}},
      {"the edge's reach, on its left end", 77, 5, {0, 0, 0}},
      {"a pixel before the reach on the left", 76, 5, {0, 0, -1}},
      {"the heading's last pixels reach the edge", 82, ui::StringGrid::kRowHeight - 1, {1, 0, 0}},
      {"the line under the heading does not", 82, ui::StringGrid::kRowHeight, {1, 4, -1}},
      {"the line right of column 0 is column 0's", 80, row + 2, {0, 4, -1}},
      {"the first pixel of column 1", 81, row + 2, {1, 4, -1}},
      {"the last row", 10, row + 16 * row + 2, {0, 20, -1}},
      {"below the last row", 10, row + 17 * row + 2, {0, -1, -1}},
      {"the third row shown, column 2", 140, row * 3 + 2, {2, 6, -1}},
      {"right of every column", 1000, row + 2, {-1, 4, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(g.HitTest(c.x, c.y), c.hit);
  }
  const ui::CellBox cell = g.CellRect(2, 6);
  EXPECT_EQ(g.HitTest(cell.left + 1, cell.top + 1), (ui::GridHit{2, 6, -1}));
  g.scrollX = 30;  // scrolled: the same cell is drawn further left
  EXPECT_EQ(g.CellRect(2, 6).left, cell.left - 30);
  EXPECT_EQ(g.HitTest(82 - 30, 5).edge, 0);
}

TEST_F(GridView, DraggingAColumnEdge) {
  g.colWidths = {48};  // fewer widths than columns: the rest have the default
  const ui::CellBox last = g.CellRect(3, 0);
  g.MoveTo(1, 2);
  g.BeginEdit();
  g.MouseDown(last.right, 5);
  EXPECT_TRUE(g.Dragging());
  EXPECT_FALSE(g.Editing());  // a drag ends the edit
  g.MouseMove(last.left + 70);
  EXPECT_EQ(g.ColWidth(3), 70);
  EXPECT_EQ(g.colWidths.size(), 4u);
  g.MouseMove(last.left - 100);  // never narrower than the minimum
  EXPECT_EQ(g.ColWidth(3), ui::StringGrid::kMinColWidth);
  g.MouseUp();
  g.MouseMove(last.left + 90);  // after the button is up nothing changes
  EXPECT_EQ(g.ColWidth(3), ui::StringGrid::kMinColWidth);
  EXPECT_EQ(g.ColWidth(1), 48);
  const ui::CellBox cell = g.CellRect(2, 3);
  g.MouseDown(cell.left + 4, cell.top + 4);  // a click on a cell makes it current
  EXPECT_FALSE(g.Dragging());
  EXPECT_EQ(g.col, 2);
  EXPECT_EQ(g.row, 3);
  g.DoubleClick(cell.left + 4, cell.top + 4);
  EXPECT_TRUE(g.Editing());
}

// Scrolled to the right, an edge is where it is drawn and the width runs
// from the column's drawn left; the pointer may leave the window on the
// left while the button is down, and the peer then passes a negative x.
TEST_F(GridView, DraggingAColumnEdgeWhileScrolled) {
  g.scrollX = 30;
  const ui::CellBox shown = g.CellRect(1, 0);
  ASSERT_EQ(shown.left, 49 - 30);
  g.MouseDown(shown.right + ui::StringGrid::kEdgeReach, 5);
  ASSERT_TRUE(g.Dragging());
  g.MouseMove(shown.left + 60);
  EXPECT_EQ(g.ColWidth(1), 60);
  EXPECT_EQ(g.scrollX, 30);
  g.MouseMove(-20);
  EXPECT_EQ(g.ColWidth(1), ui::StringGrid::kMinColWidth);
  g.MouseUp();
  EXPECT_EQ(g.ColWidth(0), 48);
  EXPECT_EQ(g.ColWidth(2), 48);
}

// Characters that arrive while an edit is being started go into that edit,
// in order, however many: an input method delivers a confirmed text as a
// burst of characters to the grid.
TEST_F(GridView, ABurstOfCharactersFillsOneEdit) {
  g.Cell(0, 2) = u"old";
  g.MoveTo(0, 2);
  const std::u16string name = u"外壁の線";
  std::u16string burst;
  for (int k = 0; k < 250; ++k) burst += name;
  for (char16_t unit : burst) EXPECT_TRUE(g.TypeCharacter(unit));
  EXPECT_TRUE(g.Editing());
  EXPECT_EQ(g.Cell(0, 2), burst);       // the first character replaced the text
  EXPECT_FALSE(g.TypeCharacter(u''));  // control characters type nothing
  g.EndEdit(true);
  EXPECT_EQ(g.Cell(0, 2), burst);
  g.MoveTo(1, 2);
  for (char16_t unit : std::u16string(u"𠮷")) g.TypeCharacter(unit);
  g.EndEdit(false);  // Esc gives the cell its text back
  EXPECT_EQ(g.Cell(1, 2), u"");
}

// In the open editor: Tab, Shift+Tab, the arrows at the ends of the text,
// Up and Down commit and move as in any string grid.
TEST_F(GridView, TheEditorsKeysCommitAndMove) {
  g.MoveTo(0, 1);
  for (const std::u16string value : {u"5", u"12", u"25"}) {
    for (char16_t unit : value) g.TypeCharacter(unit);
    const int end = static_cast<int>(value.size());
    EXPECT_TRUE(g.EditorKeyDown(ui::GridKey::Right, false, end, end));
  }
  EXPECT_EQ(g.Cell(0, 1) + u" " + g.Cell(1, 1) + u" " + g.Cell(2, 1), u"5 12 25");
  EXPECT_EQ(g.col, 3);
  struct Case {
    const char* label;
    int col, row;
    ui::GridKey key;
    bool shift;
    int selStart, selEnd;  // in the text "abc"
    bool used;
    int toCol, toRow;
  } cases[] = {
      {"tab", 1, 2, ui::GridKey::Tab, false, 3, 3, true, 2, 2},
      {"tab past the row's last cell", 3, 2, ui::GridKey::Tab, false, 0, 0, true, 0, 3},
      {"shift+tab before the row's first cell", 0, 3, ui::GridKey::Tab, true, 0, 0, true, 3, 2},
      {"tab on the grid's last cell stays", 3, 20, ui::GridKey::Tab, false, 0, 0, true, 3, 20},
      {"shift+tab on the first cell stays", 0, 1, ui::GridKey::Tab, true, 0, 0, true, 0, 1},
      {"shift+tab", 2, 2, ui::GridKey::Tab, true, 0, 0, true, 1, 2},
      {"right inside the text", 1, 2, ui::GridKey::Right, false, 1, 1, false, 1, 2},
      {"right with the text selected", 1, 2, ui::GridKey::Right, false, 0, 3, false, 1, 2},
      {"right with a selection up to the end", 1, 2, ui::GridKey::Right, false, 1, 3, false, 1, 2},
      {"right at the end", 1, 2, ui::GridKey::Right, false, 3, 3, true, 2, 2},
      {"right at the end of the last column stays", 3, 2, ui::GridKey::Right, false, 3, 3, true, 3,
       2},
      {"left at the start", 1, 2, ui::GridKey::Left, false, 0, 0, true, 0, 2},
      {"left with the text selected", 1, 2, ui::GridKey::Left, false, 0, 3, false, 1, 2},
      {"left with a selection from the start", 1, 2, ui::GridKey::Left, false, 0, 1, false, 1, 2},
      {"left at the start of the first column stays", 0, 2, ui::GridKey::Left, false, 0, 0, true, 0,
       2},
      {"left inside the text", 1, 2, ui::GridKey::Left, false, 2, 2, false, 1, 2},
      {"up", 1, 2, ui::GridKey::Up, false, 1, 1, true, 1, 1},
      {"up on the first row stays", 1, 1, ui::GridKey::Up, false, 1, 1, true, 1, 1},
      {"down", 1, 2, ui::GridKey::Down, false, 1, 1, true, 1, 3},
      {"down on the last row stays", 1, 20, ui::GridKey::Down, false, 1, 1, true, 1, 20},
      {"enter", 1, 2, ui::GridKey::Enter, false, 1, 1, true, 1, 2},
      {"home is the editor's", 1, 2, ui::GridKey::Home, false, 1, 1, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g.MoveTo(c.col, c.row);
    g.BeginEdit();
    g.SetEditText(u"abc");
    EXPECT_EQ(g.EditorKeyDown(c.key, c.shift, c.selStart, c.selEnd), c.used);
    EXPECT_EQ(g.Editing(), !c.used);
    EXPECT_EQ(g.Cell(c.col, c.row), u"abc");  // committed, or still being edited
    EXPECT_EQ(g.col, c.toCol);
    EXPECT_EQ(g.row, c.toRow);
    g.EndEdit(true);
  }
  g.MoveTo(1, 2);
  g.BeginEdit();
  g.SetEditText(u"dropped");
  EXPECT_TRUE(g.EditorKeyDown(ui::GridKey::Escape, false, 0, 0));
  EXPECT_EQ(g.Cell(1, 2), u"abc");
}

TEST(Edit, TheLimitAppliesToTypingOnly) {
  ui::Edit e{nullptr};
  e.maxLength = 6;
  e.SetText(u"0.1234567");
  EXPECT_EQ(e.text, u"0.1234567");
  e.UserTypes(u"0.1234567");
  EXPECT_EQ(e.text, u"0.1234");
}

TEST(ListBox, ItemsAreReplacedAtOnce) {
  struct CountingPeer : ui::Peer {
    int changes = 0;
    void StateChanged() override { ++changes; }
  } peer;
  ui::ListBox list{nullptr};
  list.peer = &peer;
  const unsigned before = list.itemsVersion;
  list.SetItems({u"a", u"b", u"c"});
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.itemsVersion, before + 1);
  EXPECT_EQ(peer.changes, 1);  // the window behind is refilled once
}

TEST(ListBox, NavigationKeysSelectFromTheSelection) {
  ui::ListBox list{nullptr};
  list.SetItems({u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
  struct Case {
    const char* label;
    int from;
    ui::GridKey key;
    int to;
  } cases[] = {
      // Nothing selected yet (the first key after the start): End is the last.
      {"end from none", -1, ui::GridKey::End, 6},
      {"home from none", -1, ui::GridKey::Home, 0},
      {"down from none", -1, ui::GridKey::Down, 0},
      {"up from none", -1, ui::GridKey::Up, 0},
      {"page down from none", -1, ui::GridKey::PageDown, 2},
      {"page up from none", -1, ui::GridKey::PageUp, 0},
      {"down", 3, ui::GridKey::Down, 4},
      {"up", 3, ui::GridKey::Up, 2},
      {"down onto the last", 5, ui::GridKey::Down, 6},
      {"up onto the first", 1, ui::GridKey::Up, 0},
      {"down on the last stays", 6, ui::GridKey::Down, 6},
      {"up on the first stays", 0, ui::GridKey::Up, 0},
      {"page down keeps a row in sight", 1, ui::GridKey::PageDown, 3},
      {"page down onto the last", 4, ui::GridKey::PageDown, 6},
      {"page down near the end", 5, ui::GridKey::PageDown, 6},
      {"page down on the last stays", 6, ui::GridKey::PageDown, 6},
      {"page up", 5, ui::GridKey::PageUp, 3},
      {"page up onto the first", 2, ui::GridKey::PageUp, 0},
      {"page up near the start", 1, ui::GridKey::PageUp, 0},
      {"page up on the first stays", 0, ui::GridKey::PageUp, 0},
      {"home", 4, ui::GridKey::Home, 0},
      {"end", 2, ui::GridKey::End, 6},
      // The keys the peer passes on that a list leaves to the window.
      {"left is the window's", 3, ui::GridKey::Left, -1},
      {"right is the window's", 3, ui::GridKey::Right, -1},
      {"tab is the dialog's", 3, ui::GridKey::Tab, -1},
      {"F2 moves nothing", 3, ui::GridKey::F2, -1},
      {"escape is the cancel button's", 3, ui::GridKey::Escape, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    list.itemIndex = c.from;
    EXPECT_EQ(list.KeyTarget(c.key, 3), c.to);
  }
  list.itemIndex = 2;
  EXPECT_EQ(list.KeyTarget(ui::GridKey::Enter, 3), -1);    // the form's key
  EXPECT_EQ(list.KeyTarget(ui::GridKey::PageDown, 0), 2);  // a list too low for a row
  EXPECT_EQ(list.KeyTarget(ui::GridKey::PageDown, 1), 2);  // a row shown: none to keep
  EXPECT_EQ(list.KeyTarget(ui::GridKey::PageDown, 2), 3);
  EXPECT_EQ(list.KeyTarget(ui::GridKey::PageDown, 100), 6);
  list.SetItems({u"only"});  // one item: every key selects it
  for (ui::GridKey key : {ui::GridKey::Down, ui::GridKey::Up, ui::GridKey::PageDown,
                          ui::GridKey::PageUp, ui::GridKey::Home, ui::GridKey::End}) {
    list.itemIndex = -1;
    EXPECT_EQ(list.KeyTarget(key, 3), 0);
    list.itemIndex = 0;
    EXPECT_EQ(list.KeyTarget(key, 3), 0);
  }
  list.SetItems({});
  EXPECT_EQ(list.KeyTarget(ui::GridKey::End, 3), -1);
}

}  // namespace
