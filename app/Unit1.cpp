#include "app/Unit1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/LineAttrClick.h"
#include "common/MyFunc.h"
#include "common/Trace.h"
#include "platform/Services.h"
#include "sendkey/SendKey1.h"
#include "sendkey/SendKey2.h"

namespace {

constexpr ui::Colour kFormColour = 192 + 220 * 256 + 192 * 65536;
constexpr ui::Colour kSettingsPanelColour = 166 + 202 * 256 + 240 * 65536;
constexpr std::u16string_view kNewName = u"(新規)";

// The trailing separator stays, so that a file name can be appended directly: "C:\a\b.exe" gives
// "C:\a\". A path without a separator gives an empty folder.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

std::u16string WithExtension(const std::u16string& path, std::u16string_view extension) {
  // A dot counts only behind the last separator: "C:\a.b\tool" becomes "C:\a.b\tool.dat" instead
  // of being cut inside the folder name.
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::size_t dot = path.find_last_of(u'.');
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + std::u16string(extension);
}

// The valid sets of the purpose table; anything else becomes -1.
int NormalColour(int c) {
  // Keeps 1 to 9 and 101 to 116: 9 stays 9, while 10, 100 and 117 become -1. ComposeLineAttrKeys
  // derives its Tab counts from these ranges.
  return c <= 0 || (c >= 10 && c <= 100) || c > 116 ? -1 : c;
}
int NormalType(int t) {
  return t <= 0 || t == 10 || (t >= 20 && t <= 30) || t > 45 ? -1 : t;
}
int NormalWidth(int w) {
  // Unlike for colour and type, 0 is a valid value here.
  return w < 0 || w > 30000 ? -1 : w;
}

// A name as the delete question shows it: a very long one is cut, with "…",
// so that the box's buttons stay on the screen.
constexpr int kQuestionNameWidth = 60;  // half-width units
std::u16string ShortName(const std::u16string& name) {
  WidthCut cut = CutByWidth(name, 0, kQuestionNameWidth);
  if (cut.next >= static_cast<int>(name.size())) return name;
  // The cut may fall inside a surrogate pair; the half left at the end is dropped before the
  // ellipsis is added.
  if (SurrogateKind(CharAt(cut.piece, TextLength(cut.piece) - 1)) == 1) cut.piece.pop_back();
  return cut.piece + u"…";
}

}  // namespace

// ListBox1, Panel3 and SG1 start without a parent because their tab sheets exist only after
// AddPage; the body links them in both directions, child list and parent pointer. No file is
// touched here: the path is only stored for FormShow.
TForm1::TForm1(std::u16string exePath)
    : ListBox1(nullptr, ui::Align::Client),
      Panel3(nullptr, ui::Align::Top),
      Label17(&Panel3),
      Edit1(&Panel3),
      Label18(&Panel3),
      Button3(&Panel3),
      Button4(&Panel3),
      Button5(&Panel3),
      Button6(&Panel3),
      SG1(nullptr, ui::Align::Client),
      exePath_(std::move(exePath)) {
  caption = u"Tolvar－線属性";
  colour = kFormColour;
  clientWidth = 235;
  clientHeight = 309;
  width = 250;
  height = 250;

  Panel2.height = 41;
  Panel2.colour = kFormColour;
  Button1.SetBounds(4, 4, 85, 35);
  Button1.caption = u"ＯＫ (&Y)";
  Button1.isDefault = true;
  Button2.SetBounds(100, 4, 130, 35);
  Button2.caption = u"キャンセル (&N)";
  Button2.isCancel = true;
  Button2.visible = false;
  Panel1.colour = kFormColour;
  LabelM.height = 16;
  LabelM.centred = true;

  TabSheet1 = PageControl1.AddPage(u"メイン(&M)");
  TabSheet2 = PageControl1.AddPage(u"設定(&S)");
  TabSheet1->children.push_back(&ListBox1);
  ListBox1.parent = TabSheet1;
  TabSheet2->children.push_back(&Panel3);
  Panel3.parent = TabSheet2;
  TabSheet2->children.push_back(&SG1);
  SG1.parent = TabSheet2;

  Panel3.height = 89;
  Panel3.colour = kSettingsPanelColour;
  Label17.SetBounds(8, 8, 200, 16);
  Label17.caption = u"キー送信時のウエイト";
  Edit1.SetBounds(16, 28, 57, 24);
  Edit1.maxLength = 6;
  Edit1.imeDisabled = true;
  Label18.SetBounds(80, 32, 20, 16);
  Label18.caption = u"秒";
  const struct {
    ui::Button* button;
    int left;
    const char16_t* text;
  } tableButtons[] = {{&Button3, 0, u"追加(&A"},
                      {&Button4, 55, u"上へ(&U"},
                      {&Button5, 110, u"下へ(&D"},
                      {&Button6, 165, u"削除(&E"}};
  for (const auto& b : tableButtons) {
    b.button->SetBounds(b.left, 54, 55, 32);
    b.button->caption = b.text;
  }
  SG1.hint =
      u"名前、線色(1～9,101～116)、線種(1～9,11～19,31～45)、線幅(0～30000)を入力して下さい。"
      u"指定しない場合は「-1」を入力して下さい。SXFユーザー定義は使えません。";

  onShow = [this] { FormShow(); };
  onClose = [this] { FormClose(); };
  Button1.onClick = [this] { Button1Click(); };
  Button2.onClick = [this] { Button2Click(); };
  Button3.onClick = [this] { Button3Click(); };
  Button4.onClick = [this] { Button4Click(); };
  Button5.onClick = [this] { Button5Click(); };
  Button6.onClick = [this] { Button6Click(); };
  PageControl1.onChange = [this] { PageControl1Change(); };
  ListBox1.onClick = [this] { ListBox1Click(); };
  PageControl1.SetActivePage(0);
  activeControl = &ListBox1;
  Realign();
}

TForm1::~TForm1() = default;

// Everything is done before the window shows, the exchange file read
// included: the window comes up ready for input, and no click can wait in
// it for a window that is still busy.
void TForm1::FormShow() {
  AppPath = FolderOf(exePath_);
  DatFile = WithExtension(exePath_, u".dat");
  OpenDatFile();
  StepAsideFromOtherWindows();
  LabelM.caption.clear();
  LabelM.Changed();
  TraceStep("start: settings read");
  JG = std::make_unique<TJGdata>();
  // The tool runs on its one thread; under Wine the read takes as long
  // either way (measured).
  JG->SetReadThreads(1);
  JG->OpenTempFile(AppPath + u"JWC_TEMP.TXT");
  if (Tracing()) TraceStep("start: exchange file read, " + std::to_string(JG->EntN) + " entities");
  JG->S_Init();
  Edit1.SetText(FloatToText(KeyWait));
  const char16_t* headings[] = {u"名前", u"線色", u"線種", u"線幅"};
  for (int col = 0; col < 4; ++col) SG1.Cell(col, 0) = headings[col];
  SG1.Changed();
  PageControl1.SetActivePage(0);
  PageControl1Change();
  FindHostWindow(JG->ZumenFile);
  TraceStep("start: ready");
}

void TForm1::StepAsideFromOtherWindows() {
  platform::Services& p = platform::Current();
  std::vector<platform::ScreenRect> others;
  p.desktop->ForEachTopLevel([&](platform::WindowHandle window) {
    if (p.desktop->IsVisible(window) && p.desktop->Title(window) == caption)
      others.push_back(p.desktop->Bounds(window));
    return true;
  });
  // At least 1, because with a step of 0 the test below could not be true even for two windows at
  // the same spot.
  const int step = std::max(1, p.gui->CascadeStep());
  auto covered = [&] {
    return std::any_of(others.begin(), others.end(), [&](const platform::ScreenRect& r) {
      // Both offsets must be below the step. With a step of 26, a window at 50,50 over another at
      // 50,50 is covered; moved to 76,76 it is clear, as 26 is not less than 26.
      return std::abs(r.left - left) < step && std::abs(r.top - top) < step;
    });
  };
  // Each step clears at most one window, so the steps are bounded.
  for (std::size_t k = 0; k < others.size() && covered(); ++k) {
    left += step, top += step;
    const platform::ScreenRect area =
        p.gui->WorkAreaNearest({left, top, left + width, top + height});
    // Off the work area the cascade starts again at its top left corner.
    if (left + width > area.right || top + height > area.bottom) left = area.left, top = area.top;
  }
  Changed();
}

void TForm1::FormClose() {
  // The wait as the list rebuild takes it: closing from the settings tab
  // keeps what was typed there.
  KeyWait = std::abs(ToFloat(Edit1.text));
  JG.reset();
  SaveDatFile();
}

void TForm1::Button1Click() {
  Close();
}

void TForm1::Button2Click() {
  Close();
}

void TForm1::PageControl1Change() {
  // Only the list page needs the work below, so edits in the table take effect when the user
  // returns to it.
  if (PageControl1.activePage != 0) return;
  KeyWait = std::abs(ToFloat(Edit1.text));
  std::vector<std::u16string> items;
  items.reserve(static_cast<std::size_t>(std::max(0, SG1.rowCount - 1)));
  for (int r = 1; r < SG1.rowCount; ++r) {
    // References, so that the normalised values go back into the table, from which the click and
    // the save read them. A typed colour of 50 is shown and kept as -1.
    std::u16string& c = SG1.Cell(1, r);
    std::u16string& t = SG1.Cell(2, r);
    std::u16string& w = SG1.Cell(3, r);
    c = IntToText(NormalColour(ToInt(c)));
    t = IntToText(NormalType(ToInt(t)));
    w = IntToText(NormalWidth(ToInt(w)));
    const std::u16string& name = SG1.Cell(0, r);
    std::u16string item;
    // The fixed text takes 4 + 4 + 4 + 1 = 13 units, so 14 spare units let the item be built
    // without growing.
    item.reserve(name.size() + c.size() + t.size() + w.size() + 14);
    item.append(name).append(u"（線色:").append(c).append(u" 線種:").append(t);
    item.append(u" 線幅:").append(w).append(u"）");
    items.push_back(std::move(item));
  }
  SG1.Changed();
  // Measured before the items are moved into the list, which leaves the vector without them.
  const int extent = std::max(ListBox1.width, platform::Current().gui->WidestText(items, u" "));
  // The list is filled once, whatever the number of purposes.
  ListBox1.SetItems(std::move(items));
  ListBox1.SetHorizontalExtent(extent);
}

// The new row's name is open for typing, "(新規)" selected: what the user
// types next names the purpose (with the input method too) rather than
// pressing the table's buttons by their letters.
void TForm1::Button3Click() {
  SG1.SetRowCount(SG1.rowCount + 1);
  SG1.Cell(0, SG1.rowCount - 1) = kNewName;
  SG1.MoveTo(0, SG1.rowCount - 1);
  SG1.BeginEdit();
}

// Exchanges all four cells, so that a purpose moves as a whole. There is no range check here:
// callers pass existing rows.
void TForm1::SwapRows(int a, int b) {
  for (int col = 0; col < 4; ++col) std::swap(SG1.Cell(col, a), SG1.Cell(col, b));
}

void TForm1::Button4Click() {
  const int r = SG1.row;
  // Row 1 is the first purpose, and moving it up would exchange it with the headings in row 0.
  if (r <= 1 || SG1.rowCount <= 2) return;
  SwapRows(r - 1, r);
  SG1.row = r - 1;
  SG1.Changed();
}

void TForm1::Button5Click() {
  const int r = SG1.row;
  // With a row count of 4 the purposes are rows 1 to 3: row 2 can move down, row 3 is the last and
  // stays.
  if (r >= SG1.rowCount - 1 || SG1.rowCount <= 2) return;
  SwapRows(r, r + 1);
  SG1.row = r + 1;
  SG1.Changed();
}

void TForm1::Button6Click() {
  const int r = SG1.row;
  if (r < 1 || r >= SG1.rowCount) return;
  const std::u16string question =
      u"名前「" + ShortName(SG1.Cell(0, r)) + u"」の行を消してもよろしいですか？";
  // Enter answers No: a key meant for something else never deletes a row.
  if (!platform::Current().gui->ConfirmYesNo(question, false)) return;
  if (SG1.rowCount <= 2) {
    SG1.Cell(0, r) = kNewName;
    for (int col = 1; col < 4; ++col) SG1.Cell(col, r).clear();
  } else {
    for (int k = r; k < SG1.rowCount - 1; ++k) SwapRows(k, k + 1);
    for (int col = 0; col < 4; ++col) SG1.Cell(col, SG1.rowCount - 1).clear();
    SG1.SetRowCount(SG1.rowCount - 1);
  }
  SG1.Changed();
}

void TForm1::ListBox1Click() {
  const int item = ListBox1.itemIndex;
  if (ListBox1.items.empty() || item < 0 || item + 1 >= SG1.rowCount) return;
  // A host that was not there at the start, or has been closed and opened
  // again since, is looked for once more.
  if ((TargetWnd == 0 || !platform::Current().desktop->Exists(TargetWnd)) && JG)
    FindHostWindow(JG->ZumenFile);
  const ClickEnd end = SetHostLineAttributes(
      ToInt(SG1.Cell(1, item + 1)), ToInt(SG1.Cell(2, item + 1)), ToInt(SG1.Cell(3, item + 1)));
  // What went wrong shows below the list until the next click.
  LabelM.caption = ClickEndMessage(end);
  LabelM.Changed();
}
