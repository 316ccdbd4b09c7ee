// The string grid of our toolkit: text cells with one fixed heading row,
// edited in place, and everything the user does to it (keys, characters,
// the wheel, the scroll bars, clicks and the drag of a column's edge), with
// the view that scrolls over the cells. It runs headless; on Windows a peer
// paints it, hosts the cell editor's window and forwards input to it.
#pragma once

#include <string>
#include <vector>

#include "ui/Controls.h"

namespace ui {

// What a scroll bar asks for: a line or a page either way, either end, or
// the place the thumb was dragged to.
enum class ScrollRequest { LineBack, LineOn, PageBack, PageOn, ToStart, ToEnd, Thumb };

// A rectangle in the grid's client pixels; right and bottom lie just outside.
struct CellBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CellBox&) const = default;
};

// What lies under a point of the client area: the cell (-1 when none) and
// the column whose right edge is within reach in the heading (-1 when none).
struct GridHit {
  int col = -1, row = -1, edge = -1;
  bool operator==(const GridHit&) const = default;
};

// Cell(col, row). While the editor is open the cell holds what it shows, so
// that every reader of the grid sees the text the user sees.
class StringGrid : public Control {
 public:
  using Control::Control;
  static constexpr int kRowHeight = 24;   // pixels, grid lines apart
  static constexpr int kMinColWidth = 8;  // a column dragged narrower stays this wide
  static constexpr int kEdgeReach = 3;    // pixels either side of a column's edge
  static constexpr int kWheelNotch = 120;
  static constexpr int kLinePixels = 16;  // a horizontal line of the scroll bar

  int colCount = 4;
  int rowCount = 2;
  int defaultColWidth = 48;
  int fixedRows = 1;
  int row = 1;  // the current row
  int col = 0;  // the current column
  // Widths by column; a column beyond the list has the default width.
  std::vector<int> colWidths = std::vector<int>(4, 48);
  std::u16string hint;
  int topRow = 1;   // the first data row shown under the heading
  int scrollX = 0;  // pixels scrolled to the right

  // A cell outside the grid reads as empty, and what is written to it is
  // lost: no access can fail.
  std::u16string& Cell(int c, int r);
  const std::u16string& Cell(int c, int r) const;
  // Keeps the cells of the rows that stay; new rows are empty.
  void SetRowCount(int count);
  // Makes (c, r) the current cell, within the data rows, and scrolls it into
  // view; an edit in progress ends first, keeping what was typed.
  void MoveTo(int c, int r);

  int ColWidth(int c) const;
  // Stores the width as given; a column outside the grid has none.
  void SetColWidth(int c, int pixels);

  // The view. The peer reports its client area; until it does, the
  // control's bounds stand for it. The current row, when wholly shown,
  // stays so.
  void SetViewSize(int viewWidth, int viewHeight);
  int ViewWidth() const;
  int ViewHeight() const;
  // Data rows wholly shown under the heading; at least 1.
  int VisibleRows() const;
  int TotalWidth() const;    // every column with its grid line
  int ColLeft(int c) const;  // in client pixels, after the horizontal scroll
  CellBox CellRect(int c, int r) const;
  GridHit HitTest(int x, int y) const;
  // Scrolls as little as needed to show the cell, or the row.
  void ShowCell(int c, int r);
  void ShowRow(int r);

  // In-place editing of the current cell.
  bool Editing() const { return editing_; }
  int EditCol() const { return editCol_; }
  int EditRow() const { return editRow_; }
  void BeginEdit();
  // What the editor shows now, kept in the cell as it is typed.
  void SetEditText(std::u16string text);
  // Closes the editor: `keep` leaves what was typed, else the cell gets back
  // the text it had when the edit began.
  void EndEdit(bool keep);
  void EndEditing() override { EndEdit(true); }

  // What the user does. Each returns true when the grid used the input;
  // what it leaves goes on to the form (Tab and Enter to the dialog
  // navigation and the default button).
  //
  // A key on the grid while no cell is being edited.
  bool KeyDown(GridKey key, bool ctrl);
  // A key in the open editor, whose selection runs from `selStart` to
  // `selEnd` in its text; false leaves the key to the editor.
  bool EditorKeyDown(GridKey key, bool shift, int selStart, int selEnd);
  // A typed character (one UTF-16 unit, as the keyboard or an input method
  // delivers it): on a cell not being edited it begins an edit that replaces
  // the text; every character after it goes into that edit, in order.
  bool TypeCharacter(char16_t unit);
  // Wheel movement in 120ths of a notch, `rowsPerNotch` rows a notch; a
  // negative number scrolls a page a notch.
  void Wheel(int delta, int rowsPerNotch);
  // `thumb` is the thumb's place for ScrollRequest::Thumb.
  void Scroll(bool vertical, ScrollRequest request, int thumb = 0);
  void MouseDown(int x, int y);
  void MouseMove(int x);
  void MouseUp();
  bool Dragging() const { return dragCol_ >= 0; }
  void DoubleClick(int x, int y);

 private:
  // Keeps the view within the cells.
  void ClampView();
  // A column's width as the view measures it: a stored width beyond any
  // screen (a settings file may hold anything until the form checks it)
  // counts as kWidestMeasured, and no sum of pixels leaves the int range.
  static constexpr int kWidestMeasured = 1 << 20;
  static constexpr int kFarthest = 1 << 30;
  int Measured(int c) const;
  void TabTo(bool backwards);

  std::vector<std::u16string> cells_ = std::vector<std::u16string>(8);
  std::u16string outside_;
  bool editing_ = false;
  int editCol_ = 0, editRow_ = 0;
  std::u16string editOriginal_;
  int viewWidth_ = -1, viewHeight_ = -1;
  int dragCol_ = -1;
  int wheelDelta_ = 0;
};

}  // namespace ui
