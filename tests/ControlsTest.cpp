// Our toolkit's controls, headless: where the grid lets the current cell go,
// what editing a cell keeps, what typing into an edit takes.
#include "ui/Controls.h"

#include <gtest/gtest.h>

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

}  // namespace
