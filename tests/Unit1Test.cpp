/*
 * Drives the form through its controls and checks what reaches the list, the settings file and the
 * host window. Purposes are edited in the grid SG1; choosing the first tab normalises them,
 * rebuilds ListBox1 from them and takes the wait from Edit1 into KeyWait. Close writes tolvar.dat,
 * and the next form shown reads it back. Tests therefore set cells first, trigger the event next
 * and compare last: a cell changed without a tab switch is not yet in the list.
 */
#include "tests/Form1Fixture.h"

#include "common/MyFunc.h"
#include "platform/Encoding.h"
#include "platform/sim/FailingFiles.h"

namespace {

namespace fs = std::filesystem;

// With no settings file there is still one purpose. Its cells are blank, and the list shows blanks
// as -1, -1 and width 0. No host window exists either, so TargetWnd stays 0.
TEST_F(Form1Test, WithoutFilesTheDefaultsApply) {
  auto form = Shown();
  EXPECT_EQ(form->AppPath, folder.File(u""));
  EXPECT_EQ(form->DatFile, folder.File(u"tolvar.dat"));
  EXPECT_EQ(form->left, 50);
  EXPECT_EQ(form->top, 50);
  EXPECT_EQ(form->width, 250);
  EXPECT_EQ(form->height, 250);
  EXPECT_EQ(form->Edit1.text, u"0.2");
  EXPECT_EQ(KeyWait, 0.2);
  ASSERT_EQ(form->ListBox1.items.size(), 1u);
  EXPECT_EQ(form->ListBox1.items[0], u"（線色:-1 線種:-1 線幅:0）");
  EXPECT_EQ(form->SG1.Cell(2, 0), u"線種");
  EXPECT_EQ(form->SG1.colWidths, std::vector<int>(4, 48));
  EXPECT_EQ(form->PageControl1.activePage, 0);
  EXPECT_EQ(form->caption, u"Tolvar－線属性");
  EXPECT_FALSE(form->Button2.visible);
  EXPECT_EQ(TargetWnd, 0u);
}

// Pins the edges of what each column accepts. Colours 3, 9, 101 and 116 are kept, while 10, 100
// and 117 become -1; line types 2, 19 and 31 are kept, while 10, 20, 30 and 46 become -1. A width
// from 0 to 30000 stays and a number outside gives -1, but text that is no number gives 0. A sign
// is read, so +7 turns into 7.
TEST_F(Form1Test, TheListRebuildNormalisesEveryValue) {
  auto form = Shown();
  struct Case {
    const char16_t *c, *t, *w;
    std::u16string_view item;
  } cases[] = {
      {u"3", u"2", u"50", u"a（線色:3 線種:2 線幅:50）"},
      {u"10", u"10", u"30001", u"a（線色:-1 線種:-1 線幅:-1）"},
      {u"100", u"20", u"-5", u"a（線色:-1 線種:-1 線幅:-1）"},
      {u"101", u"30", u"0", u"a（線色:101 線種:-1 線幅:0）"},
      {u"116", u"31", u"30000", u"a（線色:116 線種:31 線幅:30000）"},
      {u"117", u"46", u"x", u"a（線色:-1 線種:-1 線幅:0）"},
      {u"9", u"19", u"+7", u"a（線色:9 線種:19 線幅:7）"},
      {u"", u"", u"", u"a（線色:-1 線種:-1 線幅:0）"},
  };
  // One more than the cases, because row 0 holds the headings; case k is therefore in row k + 1.
  form->SG1.SetRowCount(static_cast<int>(std::size(cases)) + 1);
  for (int r = 1; r <= static_cast<int>(std::size(cases)); ++r) {
    const Case& c = cases[r - 1];
    form->SG1.Cell(0, r) = u"a";
    form->SG1.Cell(1, r) = c.c;
    form->SG1.Cell(2, r) = c.t;
    form->SG1.Cell(3, r) = c.w;
  }
  form->PageControl1.UserSelects(1);  // nothing happens on the second tab
  // Still the single item from the start, although the grid already has eight purposes.
  EXPECT_EQ(form->ListBox1.items.size(), 1u);
  form->PageControl1.UserSelects(0);
  ASSERT_EQ(form->ListBox1.items.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Narrow(form->ListBox1.items[k]), Narrow(cases[k].item));
  }
  EXPECT_EQ(form->SG1.Cell(1, 2), u"-1");  // the grid shows the normalised value
  EXPECT_GE(form->ListBox1.horizontalExtent, form->ListBox1.width);
}

TEST_F(Form1Test, TheWaitTakesEffectOnTheFirstTab) {
  auto form = Shown();
  form->PageControl1.UserSelects(1);
  // Setting the text alone changes nothing: KeyWait keeps 0.2 until the first tab is chosen, and
  // then takes 0.5, the value without its sign.
  form->Edit1.SetText(u"-0.5");
  EXPECT_EQ(KeyWait, 0.2);
  form->PageControl1.UserSelects(0);
  EXPECT_EQ(KeyWait, 0.5);
  form->Edit1.UserTypes(u"1234567");
  EXPECT_EQ(form->Edit1.text, u"123456");  // typing takes at most 6 characters
}

// Adds, moves and names rows. The grid starts with the heading and one purpose, so two additions
// make four rows. A move swaps a row with its neighbour, and the selection goes along with the
// moved row.
TEST_F(Form1Test, TableButtons) {
  auto form = Shown();
  ui::StringGrid& g = form->SG1;
  g.Cell(0, 1) = u"first";
  // Calls the handler directly and leaves row 2 being edited, so that the real click after it has
  // an edit to end.
  form->Button3Click();
  form->Button3.Click();  // the new row's edit ends first
  ASSERT_EQ(g.rowCount, 4);
  EXPECT_EQ(g.Cell(0, 3), u"(新規)");
  EXPECT_EQ(g.Cell(1, 3), u"");
  // What is typed next names the new purpose.
  EXPECT_TRUE(g.Editing());
  EXPECT_EQ(g.EditCol(), 0);
  EXPECT_EQ(g.EditRow(), 3);
  EXPECT_EQ(g.row, 3);
  g.SetEditText(u"dashed");
  g.EndEdit(true);
  EXPECT_EQ(g.Cell(0, 3), u"dashed");
  g.Cell(0, 3) = u"(新規)";
  g.row = 1;
  g.Cell(0, 2) = u"second";
  // Above row 1 is only the heading row, which must not be swapped into the purposes.
  form->Button4Click();  // up on row 1: nothing
  EXPECT_EQ(g.Cell(0, 1), u"first");
  form->Button5Click();
  EXPECT_EQ(g.Cell(0, 2), u"first");
  EXPECT_EQ(g.row, 2);
  g.row = 3;
  form->Button5Click();  // down on the last row: nothing
  EXPECT_EQ(g.row, 3);
  // Before this the names are second, first, (新規); row 3 changes places with row 2.
  form->Button4Click();
  EXPECT_EQ(g.Cell(0, 2), u"(新規)");
  EXPECT_EQ(g.Cell(0, 3), u"first");
  EXPECT_EQ(g.row, 2);
}

TEST_F(Form1Test, DeletingAsksFirst) {
  auto form = Shown();
  ui::StringGrid& g = form->SG1;
  g.SetRowCount(4);
  for (int r = 1; r < 4; ++r) g.Cell(0, r) = u"p" + IntToText(r);
  g.row = 1;
  sim.gui.answer = false;
  form->Button6Click();
  ASSERT_EQ(sim.gui.questions.size(), 1u);
  EXPECT_EQ(sim.gui.questions[0], u"名前「p1」の行を消してもよろしいですか？");
  EXPECT_FALSE(sim.gui.yesByDefaults[0]);  // Enter keeps the row
  EXPECT_EQ(g.rowCount, 4);
  sim.gui.answer = true;
  form->Button6Click();  // the first row: the others move up
  EXPECT_EQ(g.rowCount, 3);
  EXPECT_EQ(g.Cell(0, 1), u"p2");
  EXPECT_EQ(g.Cell(0, 2), u"p3");
  // The selected row number stays, so it now points at p2, which moved up into the gap.
  EXPECT_EQ(g.row, 1);
  g.row = 2;
  form->Button6Click();  // the last row
  EXPECT_EQ(g.rowCount, 2);
  EXPECT_EQ(g.Cell(0, 1), u"p2");
  g.row = 1;
  // Filled in so that the check below can tell a row that was emptied from one that was simply
  // left alone.
  g.Cell(1, 1) = u"3";
  form->Button6Click();  // the only row stays, emptied
  EXPECT_EQ(g.rowCount, 2);
  EXPECT_EQ(g.Cell(0, 1), u"(新規)");
  EXPECT_EQ(g.Cell(1, 1), u"");
}

TEST_F(Form1Test, SettingsRoundTrip) {
  {
    auto form = Shown();
    form->left = 120, form->top = 80, form->width = 300, form->height = 400;
    form->Edit1.SetText(u"0.35");
    form->SG1.colWidths = {90, 40, 41, 42};
    form->SG1.SetRowCount(3);
    // The blanks around the name must come back: names are stored as typed, not trimmed.
    form->SG1.Cell(0, 1) = u"  外壁 ";
    form->SG1.Cell(1, 1) = u"3";
    form->SG1.Cell(2, 1) = u"2";
    form->SG1.Cell(3, 1) = u"+50";
    // The file holds one value per line, so a line break within a name would push every later
    // value out of place; it is taken out.
    form->SG1.Cell(0, 2) = u"line\r\nbreak";
    form->SG1.Cell(1, 2) = u"x";
    // Runs the rebuild that turns +50 into 50 and x into -1 in the grid. Closing without it would
    // store the cells as typed.
    form->PageControl1.UserSelects(0);
    form->Close();
  }
  // Left, top, width, height, wait, four column widths and the row count make ten lines; each
  // purpose adds four, so two purposes give 18.
  const std::vector<std::u16string> expected = {
      u"120", u"80",      u"300", u"400", u"0.35", u"90",        u"40", u"41", u"42",
      u"2",   u"  外壁 ", u"3",   u"2",   u"50",   u"linebreak", u"-1", u"-1", u"0"};
  EXPECT_EQ(SettingsLines(), expected);
  auto again = Shown();
  EXPECT_EQ(again->left, 120);
  EXPECT_EQ(again->height, 400);
  EXPECT_EQ(KeyWait, 0.35);
  EXPECT_EQ(again->Edit1.text, u"0.35");
  EXPECT_EQ(again->SG1.colWidths, (std::vector<int>{90, 40, 41, 42}));
  EXPECT_EQ(again->SG1.Cell(0, 1), u"  外壁 ");
  EXPECT_EQ(again->SG1.Cell(3, 1), u"50");
  EXPECT_EQ(again->ListBox1.items.size(), 2u);
}

TEST_F(Form1Test, SavingAnEmptyRow) {
  auto form = Shown();
  form->Close();
  const auto lines = SettingsLines();
  ASSERT_EQ(lines.size(), 14u);
  // Index 9 is the row count; the four lines of the one purpose follow it.
  EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 9, lines.end()),
            (std::vector<std::u16string>{u"1", u"", u"-1", u"-1", u"0"}));
  // The UTF-8 mark and the first value, left = 50. The literal is in two pieces because \xBF would
  // otherwise take the 5 and the 0 as further hex digits.
  EXPECT_EQ(ReadBytes(fs::path(form->DatFile)).substr(0, 5),
            "\xEF\xBB\xBF"
            "50");
}

TEST_F(Form1Test, AFailedSaveKeepsThePreviousSettings) {
  const std::string old =
      Utf8File({"1", "2", "3", "4", "0.5", "48", "48", "48", "48", "1", "keep", "2", "3", "4"});
  WriteSettings(old);
  auto form = Shown();
  form->SG1.Cell(0, 1) = u"changed";
  platform::sim::FailingFiles failing(*platform::Native().files,
                                      platform::sim::FailingFiles::Step::Write);
  // Put in place after Shown, so the settings were read normally and only the save meets the
  // failure.
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
  form->Close();
  EXPECT_EQ(ReadBytes(fs::path(folder.File(u"tolvar.dat"))), old);
  // The save must also leave no temporary file behind.
  EXPECT_EQ(folder.Listing(), "tolvar.dat");
}

// The stored count is only a hint. 0, -4 and x still give one purpose, so two rows with the
// heading; 3 gives four rows, the last one blank as the lines run out; a huge count must not make
// the grid grow to match.
TEST_F(Form1Test, TheRowCountLine) {
  struct Case {
    const char* label;
    std::string count;
    int rows;
    const char16_t* firstName;
  } cases[] = {
      {"zero", "0", 2, u"a"},
      {"negative", "-4", 2, u"a"},
      {"not a number", "x", 2, u"a"},
      {"more than given", "3", 4, u"a"},
      {"corrupt: bounded by the lines present", "2147483647", 5, u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteSettings(Utf8File({"1", "2", "3", "4", "-0.3", "48", "48", "48", "48", c.count.c_str(),
                            "a", "5", "6", "7", "b"}));
    auto form = Shown();
    EXPECT_EQ(form->SG1.rowCount, c.rows);
    EXPECT_EQ(form->SG1.Cell(0, 1), c.firstName);
    EXPECT_EQ(form->SG1.Cell(1, 1), u"5");
    if (c.rows > 2) {
      EXPECT_EQ(form->SG1.Cell(0, 2), u"b");
    }
    if (c.rows > 3) {
      EXPECT_EQ(form->SG1.Cell(0, 3), u"");
    }
    EXPECT_EQ(KeyWait, 0.3);
    EXPECT_EQ(form->Edit1.text, u"0.3");  // what the settings tab shows
  }
}

TEST_F(Form1Test, SettingsInUtf16AndCodePage932) {
  const std::u16string text =
      u"10\r\n20\r\n300\r\n200\r\n0.1\r\n60\r\n48\r\n48\r\n48\r\n1\r\n壁\r\n3\r\n2\r\n1\r\n";
  // The little-endian UTF-16 mark; each unit then follows low byte first, so 壁, U+58C1, is written
  // as C1 58.
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : text) {
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  for (const std::string& bytes : {utf16, platform::Current().locale->EncodeAnsi(text)}) {
    WriteSettings(bytes);
    auto form = Shown();
    EXPECT_EQ(form->left, 10);
    EXPECT_EQ(form->SG1.colWidths[0], 60);
    EXPECT_EQ(form->ListBox1.items.at(0), u"壁（線色:3 線種:2 線幅:1）");
  }
}

TEST_F(Form1Test, AClickOnAPurposeDrivesTheHost) {
  // Written before the form is shown, as the target is checked right after: the file names
  // plan.jww, and the window whose title starts with that name becomes TargetWnd.
  WriteBytes(fs::path(folder.File(u"JWC_TEMP.TXT")), "file=C:\\w\\plan.jww\r\n");
  const platform::WindowHandle host = sim.desktop.Add({u"plan.jww - jw_win"});
  auto form = Shown();
  EXPECT_EQ(TargetWnd, host);
  sim.keyboard.HoldEsc(true);  // the host never opens its dialog: Esc ends the wait
  form->ListBox1.Select(-1);   // no selection: nothing
  EXPECT_TRUE(sim.log.empty());
  form->ListBox1.Select(0);  // all three unspecified but the width 0
  ASSERT_FALSE(sim.log.empty());
  EXPECT_EQ(sim.log[0],
            platform::sim::SimEvent::Activation(platform::sim::SimEvent::Kind::Show, host));
  sim.log.clear();
  // No tab switch follows, so the click has to go by the cells as they are now. The width was the
  // one value specified; with -1 there too, nothing is left to send.
  form->SG1.Cell(1, 1) = u"-1";
  form->SG1.Cell(3, 1) = u"-1";
  form->ListBox1.Select(0);
  EXPECT_TRUE(sim.log.empty());  // all three -1: not even Alt+S, C
}

}  // namespace
