// The tool as a user meets it: edits ended any way, files edited by hand,
// saves that fail, windows stored off screen, many purposes.
#include <chrono>

#include "common/MyFunc.h"
#include "platform/sim/FailingFiles.h"
#include "tests/Form1Fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::sim::FailingFiles;

std::string Utf8Lines(const std::vector<std::string>& lines, bool mark = true) {
  std::string bytes = mark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> Header(const std::string& count, const std::string& geometry = "") {
  std::vector<std::string> lines = {"50", "50", "250", "250", "0.2", "48", "48", "48", "48", count};
  if (!geometry.empty()) {
    // "left top width height"
    std::vector<std::string> parts;
    std::string part;
    for (char c : geometry + " ") {
      if (c != ' ') {
        part += c;
      } else if (!part.empty()) {
        parts.push_back(part), part.clear();
      }
    }
    for (std::size_t k = 0; k < parts.size(); ++k) lines[k] = parts[k];
  }
  return lines;
}

// Whatever ends an edit commits it first: the list, the grid and the file
// then hold what the user typed, normalised where the list rebuild ran.
TEST_F(Form1Test, EveryWayOutOfAnEditCommitsIt) {
  struct Case {
    const char* label;
    void (*leave)(TForm1&);
    bool rebuilt;
  } cases[] = {
      {"a tab switch by keyboard", [](TForm1& f) { f.PageControl1.UserSelects(0); }, true},
      {"a button", [](TForm1& f) { f.Button5.Click(); }, false},
      {"closing the window", [](TForm1& f) { f.Close(); }, false},
      {"OK", [](TForm1& f) { f.Button1.Click(); }, false},
      {"the session ending", [](TForm1& f) { f.SessionEnds(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(fs::path(folder.File(u"tolvar.dat")));
    auto form = Shown();
    form->PageControl1.UserSelects(1);
    form->SG1.MoveTo(1, 1);
    form->SG1.BeginEdit();
    form->SG1.SetEditText(u"10");
    c.leave(*form);
    EXPECT_FALSE(form->SG1.Editing());
    EXPECT_EQ(form->SG1.Cell(1, 1), c.rebuilt ? u"-1" : u"10");
    if (c.rebuilt) {
      EXPECT_EQ(form->ListBox1.items.at(0), u"（線色:-1 線種:-1 線幅:0）");
    }
    if (form->closed) {
      EXPECT_EQ(SettingsLines().at(11), u"10");
    }
  }
}

TEST_F(Form1Test, EscInTheCellEditorRestoresTheCell) {
  auto form = Shown();
  form->SG1.MoveTo(0, 1);
  form->SG1.BeginEdit();
  form->SG1.SetEditText(u"typed");
  EXPECT_EQ(form->SG1.Cell(0, 1), u"typed");  // live, as the user sees it
  form->SG1.EndEdit(false);
  EXPECT_EQ(form->SG1.Cell(0, 1), u"");
}

TEST_F(Form1Test, ClosingFromTheSettingsTabSavesTheWaitTyped) {
  auto form = Shown();
  form->PageControl1.UserSelects(1);
  form->Edit1.UserTypes(u"0.75");
  form->Close();
  EXPECT_EQ(SettingsLines().at(4), u"0.75");
}

TEST_F(Form1Test, TheStoredWaitIsShownWhole) {
  for (const char* wait : {"0.00001", "0.1234567", "123456"}) {
    SCOPED_TRACE(wait);
    std::vector<std::string> lines = Header("0");
    lines[4] = wait;
    WriteSettings(Utf8Lines(lines));
    auto form = Shown();
    EXPECT_EQ(Narrow(form->Edit1.text), wait);
    form->PageControl1.UserSelects(1);
    form->PageControl1.UserSelects(0);
    EXPECT_EQ(KeyWait, std::stod(wait));
  }
  fs::remove(fs::path(folder.File(u"tolvar.dat")));
  {
    auto form = Shown();
    form->PageControl1.UserSelects(1);
    form->Edit1.UserTypes(u"1E-5");
    form->Close();
  }
  EXPECT_EQ(Shown()->Edit1.text, u"0.00001");
  EXPECT_EQ(KeyWait, 1e-5);
}

// Every purpose in the file survives a start and a close, byte for byte.
TEST_F(Form1Test, AHundredThousandPurposesRoundTrip) {
  constexpr int kPurposes = 100000;
  std::vector<std::string> lines = Header(std::to_string(kPurposes));
  for (int k = 0; k < kPurposes; ++k) {
    lines.push_back("用途" + std::to_string(k));
    lines.push_back(std::to_string(k % 9 + 1));
    lines.push_back(std::to_string(k % 9 + 1));
    lines.push_back(std::to_string(k % 100));
  }
  const std::string bytes = Utf8Lines(lines);
  WriteSettings(bytes);
  auto form = Shown();
  ASSERT_EQ(form->ListBox1.items.size(), static_cast<std::size_t>(kPurposes));
  EXPECT_EQ(form->ListBox1.items.back(), u"用途99999（線色:1 線種:1 線幅:99）");
  form->Close();
  EXPECT_TRUE(ReadBytes(fs::path(form->DatFile)) == bytes);
}

// A file edited in an editor that writes UTF-8 without a mark keeps its
// names; a code page 932 file is still read as before.
TEST_F(Form1Test, SettingsInUtf8WithoutAMark) {
  WriteSettings(Utf8Lines(
      {"50", "50", "250", "250", "0.2", "48", "48", "48", "48", "1", "外壁", "3", "2", "1"},
      false));
  auto form = Shown();
  EXPECT_EQ(form->ListBox1.items.at(0), u"外壁（線色:3 線種:2 線幅:1）");
  form->Close();
  EXPECT_EQ(SettingsLines().at(10), u"外壁");
  EXPECT_EQ(ReadBytes(fs::path(form->DatFile)).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(Form1Test, ASaveThatCannotMakeATemporaryFileWritesInPlace) {
  WriteSettings(Utf8Lines(Header("0")));
  auto form = Shown();
  form->SG1.Cell(0, 1) = u"kept";
  FailingFiles noNewFiles(*platform::Native().files, FailingFiles::Step::CreateBeside);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &noNewFiles, nullptr});
  form->Close();
  EXPECT_EQ(SettingsLines().at(10), u"kept");
  EXPECT_TRUE(sim.gui.errors.empty());
  EXPECT_EQ(folder.Listing(), "tolvar.dat");
}

// When the save fails in the end, the previous file stays whole and the
// user is told where and why.
TEST_F(Form1Test, AFailedSaveIsReportedAndKeepsThePreviousFile) {
  const std::string old = Utf8Lines(
      {"1", "2", "300", "300", "0.5", "48", "48", "48", "48", "1", "keep", "2", "3", "4"});
  struct Case {
    const char* label;
    FailingFiles::Step first, second;
    int after;  // calls of the second step that work before it fails
    std::u16string reason;
  } cases[] = {
      {"the temporary file cannot be written", FailingFiles::Step::Write, FailingFiles::Step::None,
       0, u"simulated failure"},
      // The journal's three writes and the line of its cut work.
      {"no temporary file, and writing in place fails half way", FailingFiles::Step::CreateBeside,
       FailingFiles::Step::Write, 4, u"simulated failure"},
      {"no temporary file, and the file cannot be opened", FailingFiles::Step::CreateBeside,
       FailingFiles::Step::Update, 0, u"simulated failure"},
      {"no temporary file, and no journal for writing in place", FailingFiles::Step::CreateBeside,
       FailingFiles::Step::Journal, 0,
       u"ファイルのあるフォルダーにも一時フォルダーにも書き込めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteSettings(old);
    sim.gui.errors.clear();
    auto form = Shown();
    form->SG1.Cell(0, 1) = u"changed";
    FailingFiles first(*platform::Native().files, c.first);
    FailingFiles second(first, c.second, 1, c.after);  // once: putting the old bytes back works
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &second, nullptr});
    form->Close();
    EXPECT_EQ(ReadBytes(fs::path(form->DatFile)), old);
    EXPECT_EQ(folder.Listing(), "tolvar.dat");
    ASSERT_EQ(sim.gui.errors.size(), 1u);
    EXPECT_EQ(sim.gui.errors[0],
              u"設定を保存できませんでした。\n" + form->DatFile + u"\n" + c.reason);
  }
}

// Temporary files left by saves that were cut off never stop a save and are
// cleared away; files of other names stay.
TEST_F(Form1Test, LeftoversOfInterruptedSavesAreCleared) {
  WriteSettings(Utf8Lines(Header("0")));
  for (const char* name :
       {"tolvar.dat.0.tmp", "tolvar.dat.7.tmp", "tolvar.dat.00ff00ff00ff00ff.tmp", "notes.tmp"}) {
    const fs::path leftover = fs::path(folder.File(u"")) / name;
    WriteBytes(leftover, "partial");
    // Left by a save some time ago: a fresh one may be a save beginning.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  auto form = Shown();
  form->SG1.Cell(0, 1) = u"saved";
  form->Close();
  EXPECT_EQ(SettingsLines().at(10), u"saved");
  EXPECT_EQ(folder.Listing(), "notes.tmp tolvar.dat");
}

// A stored rectangle that does not lie wholly inside the nearest monitor's
// work area is moved into it, no larger than it, as the system places a
// saved placement; one too small to use is grown; one inside stays.
TEST_F(Form1Test, StoredGeometryStaysReachable) {
  sim.gui.monitors = {{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}};
  struct Case {
    const char* stored;
    int left, top, width, height;
  } cases[] = {
      {"120 80 300 400", 120, 80, 300, 400},
      {"2000 100 300 400", 2000, 100, 300, 400},   // on the second monitor
      {"-200 100 300 400", 0, 100, 300, 400},      // partly off the left edge
      {"1800 900 260 330", 1920, 710, 260, 330},   // more on the second, off the bottom
      {"1700 100 300 400", 1620, 100, 300, 400},   // over the edge, mostly on the first
      {"5000 5000 250 250", 3590, 790, 250, 250},  // off every monitor
      {"-5000 -20 250 250", 0, 0, 250, 250},       // above the top
      {"10 10 113 28", 10, 10, 200, 200},          // too small for the controls
      {"0 0 9999 9999", 0, 0, 1920, 1040},         // larger than the monitor
      {"2147483647 -2147483648 2147483647 0", 1920, 0, 1920, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSettings(Utf8Lines(Header("0", c.stored)));
    auto form = Shown();
    EXPECT_EQ(form->left, c.left);
    EXPECT_EQ(form->top, c.top);
    EXPECT_EQ(form->width, c.width);
    EXPECT_EQ(form->height, c.height);
  }
  // On a desktop of 1000 x 700 a window stored at 900, 650 shows only a
  // corner of its title bar: it comes back whole, OK within reach.
  sim.gui.monitors = {{0, 0, 1000, 700}};
  WriteSettings(Utf8Lines(Header("0", "900 650 260 330")));
  auto form = Shown();
  EXPECT_EQ(form->left, 740);
  EXPECT_EQ(form->top, 370);
}

// Two windows on one settings file: the later close does not overwrite the
// earlier one's save unseen. It asks; No keeps the file as it is.
TEST_F(Form1Test, TheSecondWindowOnOneFileAsksBeforeOverwriting) {
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "overwrite" : "keep");
    WriteSettings(Utf8Lines(
        {"50", "50", "250", "250", "0.2", "48", "48", "48", "48", "1", "old", "1", "1", "1"}));
    auto first = Shown();
    auto second = Shown();
    first->SG1.Cell(0, 1) = u"first";
    sim.gui.questions.clear();
    first->Close();
    EXPECT_TRUE(sim.gui.questions.empty());  // nobody else saved: no question
    second->SG1.Cell(0, 1) = u"second";
    sim.gui.answer = overwrite;
    second->Close();
    ASSERT_EQ(sim.gui.questions.size(), 1u);
    EXPECT_EQ(sim.gui.questions[0].substr(0, 9), u"設定ファイルは、こ");
    EXPECT_NE(sim.gui.questions[0].find(second->DatFile), std::u16string::npos);
    EXPECT_EQ(SettingsLines().at(10), overwrite ? u"second" : u"first");
    EXPECT_TRUE(sim.gui.errors.empty());
  }
  // At the end of the session nothing may ask: the other window's file
  // stays, and this window's table is kept beside it, under a name of its
  // own, a second one after the first.
  for (const char16_t* kept : {u"tolvar (終了時の内容).dat", u"tolvar (終了時の内容 2).dat"}) {
    SCOPED_TRACE(Narrow(kept));
    const std::u16string n = kept[14] == u')' ? u"1" : u"2";
    auto early = Shown();
    auto late = Shown();
    early->SG1.Cell(0, 1) = u"early" + n;
    early->Close();
    late->SG1.Cell(0, 1) = u"late" + n;
    sim.gui.questions.clear();
    late->SessionEnds();
    EXPECT_TRUE(sim.gui.questions.empty());
    EXPECT_EQ(SettingsLines().at(10), u"early" + n);
    EXPECT_EQ(SettingsLines(kept).at(10), u"late" + n);
  }
  // A file that another window saved with what this one would write, or one
  // that is gone, is saved without a question.
  auto third = Shown();
  auto fourth = Shown();
  third->SG1.Cell(1, 1) = u"5";
  fourth->SG1.Cell(1, 1) = u"5";
  sim.gui.questions.clear();
  third->Close();
  fourth->Close();
  auto fifth = Shown();
  fs::remove(fs::path(folder.File(u"tolvar.dat")));
  fifth->Close();
  EXPECT_TRUE(sim.gui.questions.empty());
  EXPECT_EQ(SettingsLines().at(11), u"5");
}

// The other side of the edge: no file when the window opened, and another
// window has made one since. That file is another window's save as much as a
// file rewritten: the later close asks, and No keeps it.
TEST_F(Form1Test, AFileMadeSinceTheWindowOpenedIsNotOverwrittenUnseen) {
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "overwrite" : "keep");
    fs::remove(fs::path(folder.File(u"tolvar.dat")));
    auto first = Shown();
    auto second = Shown();
    first->SG1.Cell(0, 1) = u"first";
    sim.gui.questions.clear();
    first->Close();  // makes the file
    EXPECT_TRUE(sim.gui.questions.empty());
    second->SG1.Cell(0, 1) = u"second";
    sim.gui.answer = overwrite;
    second->Close();
    EXPECT_EQ(sim.gui.questions.size(), 1u);
    EXPECT_EQ(SettingsLines().at(10), overwrite ? u"second" : u"first");
  }
}

// A window opening where another window of the tool lies is moved down and
// right, as the system cascades windows; back to the work area's corner when
// it would leave it.
TEST_F(Form1Test, ASecondWindowOpensOffsetFromTheFirst) {
  const int step = sim.gui.CascadeStep();
  struct Case {
    const char* label;
    std::string stored;
    std::vector<platform::sim::SimWindow> others;
    int left, top;
  } cases[] = {
      {"alone", "440 20 260 330", {}, 440, 20},
      {"over the first",
       "440 20 260 330",
       {{u"Tolvar－線属性", 0, 0, true, false, {440, 20, 700, 350}}},
       440 + step,
       20 + step},
      {"over two cascaded",
       "440 20 260 330",
       {{u"Tolvar－線属性", 0, 0, true, false, {440 + step, 20 + step, 700, 350}},
        {u"Tolvar－線属性", 0, 0, true, false, {440, 20, 700, 350}}},
       440 + 2 * step,
       20 + 2 * step},
      {"a hidden one or another title does not count",
       "440 20 260 330",
       {{u"Tolvar－線属性", 0, 0, false, false, {440, 20, 700, 350}},
        {u"メモ帳", 0, 0, true, false, {440, 20, 700, 350}}},
       440,
       20},
      {"at the bottom right the cascade starts again",
       "1660 710 260 330",
       {{u"Tolvar－線属性", 0, 0, true, false, {1660, 710, 1920, 1040}}},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::sim::SimPlatform desk;
    for (const auto& w : c.others) desk.desktop.Add(w);
    WriteSettings(Utf8Lines(Header("0", c.stored)));
    auto form = Shown();
    EXPECT_EQ(form->left, c.left);
    EXPECT_EQ(form->top, c.top);
  }
}

// 追加 adds a row where the user sees it, whole: the grid scrolls to it, and
// keeps it in sight when a scroll bar then takes room from the view (a view
// that shrinks with a row not in sight stays where it is).
TEST_F(Form1Test, AnAddedRowIsScrolledIntoView) {
  constexpr int kThreeRows = ui::StringGrid::kRowHeight + 3 * (ui::StringGrid::kRowHeight + 1) + 5;
  auto form = Shown();
  ui::StringGrid& g = form->SG1;
  g.SetViewSize(200, kThreeRows);
  g.SetRowCount(4);
  ASSERT_EQ(g.VisibleRows(), 3);
  form->Button3Click();
  EXPECT_EQ(g.rowCount, 5);
  EXPECT_EQ(g.topRow, 2);  // rows 2 to 4 shown: the new one among them
  EXPECT_EQ(g.row, 4);
  g.SetViewSize(183, kThreeRows - 17);  // both scroll bars came
  ASSERT_EQ(g.VisibleRows(), 2);
  EXPECT_EQ(g.topRow, 3);
  g.SetViewSize(200, kThreeRows);
  g.row = 1;
  const int top = g.topRow;
  g.SetViewSize(183, kThreeRows - 17);
  EXPECT_EQ(g.topRow, top);
}

TEST_F(Form1Test, UnusableColumnWidthsFallBackToTheDefault) {
  std::vector<std::string> lines = Header("0");
  lines[5] = "0", lines[6] = "7", lines[7] = "8", lines[8] = "100000";
  WriteSettings(Utf8Lines(lines));
  auto form = Shown();
  EXPECT_EQ(form->SG1.colWidths, (std::vector<int>{48, 48, 8, 48}));
  form->Close();
  EXPECT_EQ(SettingsLines().at(5), u"48");
  EXPECT_EQ(SettingsLines().at(8), u"48");
}

TEST_F(Form1Test, MemoryRunningOutWhileReadingGivesTheDefaults) {
  WriteSettings(Utf8Lines(Header("0", "120 80 300 400")));
  FailingFiles failing(*platform::Native().files, FailingFiles::Step::OutOfMemory);
  platform::ScopedServices scope({nullptr, nullptr, nullptr, &failing, nullptr});
  auto form = Shown();
  EXPECT_EQ(form->left, 50);
  EXPECT_EQ(form->width, 250);
  EXPECT_EQ(form->ListBox1.items.size(), 1u);
}

TEST_F(Form1Test, TheListHasTheFocusAtStart) {
  auto form = Shown();
  EXPECT_EQ(form->activeControl, &form->ListBox1);
}

// The question names a long purpose by its beginning, so that its buttons
// stay on screen; a pair of surrogates is never split.
TEST_F(Form1Test, TheDeleteQuestionCutsALongName) {
  struct Case {
    std::u16string name, shown;
  } cases[] = {
      {u"外壁", u"外壁"},
      {std::u16string(30, u'あ'), std::u16string(30, u'あ')},
      {std::u16string(200, u'あ'), std::u16string(30, u'あ') + u"…"},
      {std::u16string(59, u'a') + u"\U00020BB7" + u"tail", std::u16string(59, u'a') + u"…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    auto form = Shown();
    form->SG1.Cell(0, 1) = c.name;
    sim.gui.questions.clear();
    form->Button6Click();
    ASSERT_EQ(sim.gui.questions.size(), 1u);
    EXPECT_EQ(Narrow(sim.gui.questions[0]),
              Narrow(u"名前「" + c.shown + u"」の行を消してもよろしいですか？"));
  }
}

}  // namespace
