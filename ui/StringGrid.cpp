/*
 * Keeps the cells in one list, row after row, and turns keys, characters, the wheel, scroll bars
 * and the mouse into changes of the current cell, the view and the open edit. Moves of the current
 * cell by the user go through MoveTo, which ends the edit, limits the position and scrolls it into
 * view. Scrolling may overshoot, because ClampView then brings topRow and scrollX back into range.
 * During an edit the cell itself holds the live text and editOriginal_ the text to restore.
 */
#include "ui/StringGrid.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

// With 4 columns, Cell(2, 1) is index 6. Accesses outside share and clear outside_, so a reference
// to it must not be kept. After a change of colCount, SetRowCount must run before cells are used,
// since only it resizes cells_.
std::u16string& StringGrid::Cell(int c, int r) {
  if (c < 0 || c >= colCount || r < 0 || r >= rowCount) {
    outside_.clear();
    return outside_;
  }
  return cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(colCount) +
                static_cast<std::size_t>(c)];
}

const std::u16string& StringGrid::Cell(int c, int r) const {
  static const std::u16string empty;
  if (c < 0 || c >= colCount || r < 0 || r >= rowCount) return empty;
  return cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(colCount) +
                static_cast<std::size_t>(c)];
}

void StringGrid::SetRowCount(int count) {
  if (count < 1) count = 1;
  // Must come before the resize: an edit left open on a removed row would have its text go to
  // outside_.
  if (editing_ && editRow_ >= count) EndEdit(true);
  rowCount = count;
  cells_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(colCount));
  if (row >= rowCount) row = rowCount - 1;
  ClampView();
  Changed();
}

void StringGrid::MoveTo(int c, int r) {
  EndEdit(true);
  col = std::clamp(c, 0, colCount - 1);
  // std::clamp needs an upper bound not below the lower one, hence the max. With only the heading
  // left, row becomes fixedRows, which BeginEdit refuses.
  row = std::clamp(r, fixedRows, std::max(fixedRows, rowCount - 1));
  ShowCell(col, row);
  Changed();
}

int StringGrid::ColWidth(int c) const {
  return c >= 0 && c < static_cast<int>(colWidths.size()) ? colWidths[static_cast<std::size_t>(c)]
                                                          : defaultColWidth;
}

void StringGrid::SetColWidth(int c, int pixels) {
  if (c < 0 || c >= colCount) return;
  if (static_cast<int>(colWidths.size()) < colCount)
    colWidths.resize(static_cast<std::size_t>(colCount), defaultColWidth);
  colWidths[static_cast<std::size_t>(c)] = pixels;
  ClampView();
  Changed();
}

// A view that shrinks (a scroll bar came) keeps the current row wholly in
// sight when it was: the row just added, scrolled into view, stays whole.
void StringGrid::SetViewSize(int w, int h) {
  // Has to be read before the size changes. With topRow 1 and row 5, a height of 149 shows 5 rows;
  // at 124 only 4 fit, so topRow becomes 5 - 4 + 1 = 2.
  const bool rowShown = row >= topRow && row < topRow + VisibleRows();
  viewWidth_ = std::max(0, w);
  viewHeight_ = std::max(0, h);
  if (rowShown && row >= topRow + VisibleRows()) topRow = row - VisibleRows() + 1;
  ClampView();
}

int StringGrid::ViewWidth() const {
  return viewWidth_ >= 0 ? viewWidth_ : width;
}

int StringGrid::ViewHeight() const {
  return viewHeight_ >= 0 ? viewHeight_ : height;
}

int StringGrid::VisibleRows() const {
  return std::max(1, (ViewHeight() - kRowHeight) / (kRowHeight + 1));
}

int StringGrid::Measured(int c) const {
  return std::clamp(ColWidth(c), 0, kWidestMeasured);
}

int StringGrid::TotalWidth() const {
  long long total = 0;
  for (int c = 0; c < colCount; ++c) total += Measured(c) + 1;
  return static_cast<int>(std::min<long long>(total, kFarthest));
}

int StringGrid::ColLeft(int c) const {
  long long x = -static_cast<long long>(scrollX);
  for (int k = 0; k < c && k < colCount; ++k) x += Measured(k) + 1;
  return static_cast<int>(std::clamp<long long>(x, -kFarthest, kFarthest));
}

CellBox StringGrid::CellRect(int c, int r) const {
  // The heading stays at 0 while data rows scroll: with topRow 3, row 5 starts at 25 + 2 * 25 =
  // 75. Rows above topRow get a place too, at 0 or less.
  const long long y =
      r < fixedRows ? 0 : kRowHeight + 1 + (static_cast<long long>(r) - topRow) * (kRowHeight + 1);
  const int cellTop = static_cast<int>(std::clamp<long long>(y, -kFarthest, kFarthest));
  const int x = ColLeft(c);
  return CellBox{x, cellTop, x + Measured(c), cellTop + kRowHeight};
}

GridHit StringGrid::HitTest(int x, int y) const {
  GridHit hit;
  for (int c = 0; c < colCount; ++c) {
    const int from = ColLeft(c), to = from + Measured(c);
    // Later columns win, so a column of width 0 can be dragged open again although the edge before
    // it is within reach as well.
    if (y < kRowHeight && std::abs(x - to) <= kEdgeReach) hit.edge = c;
    if (x >= from && x <= to) hit.col = c;
  }
  if (y < kRowHeight) {
    hit.row = 0;
  } else {
    // At y 24, the line under the heading, -1 / 25 truncates to 0, so that line belongs to topRow.
    const int r = topRow + (y - kRowHeight - 1) / (kRowHeight + 1);
    if (r < rowCount) hit.row = r;
  }
  return hit;
}

void StringGrid::ClampView() {
  const int dataRows = rowCount - fixedRows;
  topRow = std::clamp(topRow, fixedRows, std::max(fixedRows, fixedRows + dataRows - VisibleRows()));
  scrollX = std::clamp(scrollX, 0, std::max(0, TotalWidth() - ViewWidth()));
}

void StringGrid::ShowRow(int r) {
  const int shown = VisibleRows();
  if (r < topRow) topRow = r;
  if (r >= topRow + shown) topRow = r - shown + 1;
  ClampView();
  Changed();
}

void StringGrid::ShowCell(int c, int r) {
  const int from = ColLeft(c) + scrollX, to = from + Measured(c);
  if (from < scrollX) scrollX = from;
  // Both ends are measured without the scroll. A column wider than the view shows its left edge:
  // 49 to 249 in a view of 100 gives min(49, 149) = 49.
  if (to > scrollX + ViewWidth()) scrollX = std::min(from, to - ViewWidth());
  ShowRow(r);
}

void StringGrid::BeginEdit() {
  if (row < fixedRows || row >= rowCount || col < 0 || col >= colCount) return;
  EndEdit(true);
  editing_ = true;
  editCol_ = col;
  editRow_ = row;
  editOriginal_ = Cell(col, row);
  ShowCell(col, row);
  Changed();
}

void StringGrid::SetEditText(std::u16string text) {
  if (editing_) Cell(editCol_, editRow_) = std::move(text);
}

void StringGrid::EndEdit(bool keep) {
  if (!editing_) return;
  // Cleared before Changed, so that a call back into EndEdit from there returns at once. Keeping
  // needs no copy, as the cell already holds the typed text.
  editing_ = false;
  if (!keep) Cell(editCol_, editRow_) = std::move(editOriginal_);
  editOriginal_.clear();
  Changed();
}

bool StringGrid::KeyDown(GridKey key, bool ctrl) {
  const int page = VisibleRows();
  switch (key) {
    case GridKey::Left:
      MoveTo(col - 1, row);
      return true;
    case GridKey::Right:
      MoveTo(col + 1, row);
      return true;
    case GridKey::Up:
      MoveTo(col, row - 1);
      return true;
    case GridKey::Down:
      MoveTo(col, row + 1);
      return true;
    // A page moves the view and the current cell alike.
    case GridKey::PageUp:
      // Moved ahead of MoveTo, so that the current row keeps its place on the screen: with 5 rows
      // shown, topRow 6 and row 8 become 1 and 3.
      topRow -= page;
      MoveTo(col, row - page);
      return true;
    case GridKey::PageDown:
      topRow += page;
      MoveTo(col, row + page);
      return true;
    case GridKey::Home:
      MoveTo(0, ctrl ? fixedRows : row);
      return true;
    case GridKey::End:
      MoveTo(colCount - 1, ctrl ? rowCount - 1 : row);
      return true;
    case GridKey::F2:
      BeginEdit();
      return true;
    default:
      return false;
  }
}

// Wraps at the row's ends. At either end of the grid MoveTo still runs with the same cell, which
// closes the edit.
void StringGrid::TabTo(bool backwards) {
  int c = col + (backwards ? -1 : 1), r = row;
  if (c >= colCount) c = 0, ++r;
  if (c < 0) c = colCount - 1, --r;
  // Before the first cell or past the last one the current cell stays.
  if (r < fixedRows || r >= rowCount) c = col, r = row;
  MoveTo(c, r);
}

bool StringGrid::EditorKeyDown(GridKey key, bool shift, int selStart, int selEnd) {
  if (!editing_) return false;
  const int length = static_cast<int>(Cell(editCol_, editRow_).size());
  const bool caretOnly = selStart == selEnd;
  switch (key) {
    case GridKey::Enter:
    case GridKey::Escape:
      EndEdit(key == GridKey::Enter);
      return true;
    case GridKey::Tab:
      TabTo(shift);
      return true;
    case GridKey::Up:
      MoveTo(col, row - 1);
      return true;
    case GridKey::Down:
      MoveTo(col, row + 1);
      return true;
    // Within the text the arrows move the caret; at its end they move on.
    case GridKey::Left:
      if (!caretOnly || selStart > 0) return false;
      MoveTo(col - 1, row);
      return true;
    case GridKey::Right:
      if (!caretOnly || selEnd < length) return false;
      MoveTo(col + 1, row);
      return true;
    default:
      return false;
  }
}

bool StringGrid::TypeCharacter(char16_t unit) {
  if (unit < 0x20 || unit == 0x7F) return false;  // control characters type nothing
  if (editing_) {
    Cell(editCol_, editRow_) += unit;
    return true;
  }
  // Saves the old text first, so that Escape can bring it back. Its Changed goes out while the
  // cell still holds that text, hence the second one below.
  BeginEdit();
  if (!editing_) return false;
  Cell(editCol_, editRow_) = std::u16string(1, unit);
  Changed();
  return true;
}

void StringGrid::Wheel(int delta, int rowsPerNotch) {
  wheelDelta_ += delta;
  // Small movements add up: three deltas of 50 make 150, which scrolls one notch and leaves 30. A
  // positive delta lowers topRow.
  const int notches = wheelDelta_ / kWheelNotch;
  if (notches == 0) return;
  wheelDelta_ -= notches * kWheelNotch;
  const long long rows = rowsPerNotch < 0 ? VisibleRows() : rowsPerNotch;
  EndEdit(true);
  topRow = static_cast<int>(std::clamp<long long>(topRow - notches * rows, -(1 << 30), 1 << 30));
  ClampView();
  Changed();
}

void StringGrid::Scroll(bool vertical, ScrollRequest request, int thumb) {
  int& position = vertical ? topRow : scrollX;
  const int line = vertical ? 1 : kLinePixels;
  const int page = vertical ? VisibleRows() : std::max(1, ViewWidth());
  switch (request) {
    case ScrollRequest::LineBack:
      position -= line;
      break;
    case ScrollRequest::LineOn:
      position += line;
      break;
    case ScrollRequest::PageBack:
      position -= page;
      break;
    case ScrollRequest::PageOn:
      position += page;
      break;
    case ScrollRequest::ToStart:
      position = 0;
      break;
    case ScrollRequest::ToEnd:
      position = vertical ? rowCount : TotalWidth();
      break;
    case ScrollRequest::Thumb:
      position = thumb;
      break;
  }
  // The editor stays where its cell was: it closes, keeping what was typed.
  EndEdit(true);
  ClampView();
  Changed();
}

void StringGrid::MouseDown(int x, int y) {
  const GridHit hit = HitTest(x, y);
  // An edge also lies within a column, so it is tested before the cell. A heading click away from
  // the edges leaves an open edit alone.
  if (hit.edge >= 0) {
    EndEdit(true);
    dragCol_ = hit.edge;
  } else if (hit.col >= 0 && hit.row >= fixedRows) {
    MoveTo(hit.col, hit.row);
  }
}

void StringGrid::MouseMove(int x) {
  if (dragCol_ < 0) return;
  // ColLeft is read afresh because SetColWidth may change scrollX. A column starting at 49 gets
  // width 71 at x 120, and the minimum of 8 at x 50.
  SetColWidth(dragCol_, std::max(kMinColWidth, x - ColLeft(dragCol_)));
}

void StringGrid::MouseUp() {
  dragCol_ = -1;
}

void StringGrid::DoubleClick(int x, int y) {
  const GridHit hit = HitTest(x, y);
  if (hit.col < 0 || hit.row < fixedRows) return;
  MoveTo(hit.col, hit.row);
  BeginEdit();
}

}  // namespace ui
