// The settings file beside the executable: window geometry, key wait, the
// grid's column widths and the purpose table, one value per line.
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/SaveJournal.h"
#include "common/TextFile.h"
#include "platform/Services.h"
#include "sendkey/SendKey1.h"

namespace {

// A value of the table as the file keeps it: a whole number.
std::u16string AsInteger(std::u16string_view text) {
  return IntToText(ToInt(text));
}

// A name pasted with a line break would break the one-value-per-line file.
std::u16string WithoutLineBreaks(std::u16string name) {
  std::erase_if(name, [](char16_t u) { return u == u'\r' || u == u'\n'; });
  return name;
}

// What reading the head of the file leaves for the purposes after it.
struct HeadReading {
  TForm1& form;
  int announced = 1;  // the purposes line 10 announces, at least 1
};

// One row per line of the file's head: its number, what it holds, how the
// line is applied and how the value is written. Loading and saving both walk
// these rows, so that the two cannot drift apart.
struct HeadLine {
  int number;
  const char* holds;
  void (*read)(HeadReading&, std::u16string_view line);
  std::u16string (*write)(const TForm1&);
};

template <int kCol>
void ReadColWidth(HeadReading& r, std::u16string_view line) {
  r.form.SG1.SetColWidth(kCol, ToInt(line));
}
template <int kCol>
std::u16string WriteColWidth(const TForm1& f) {
  return IntToText(f.SG1.ColWidth(kCol));
}

constexpr HeadLine kHeadLines[] = {
    {1, "window left edge", [](HeadReading& r, std::u16string_view l) { r.form.left = ToInt(l); },
     [](const TForm1& f) { return IntToText(f.left); }},
    {2, "window top edge", [](HeadReading& r, std::u16string_view l) { r.form.top = ToInt(l); },
     [](const TForm1& f) { return IntToText(f.top); }},
    {3, "window outer width",
     [](HeadReading& r, std::u16string_view l) { r.form.width = ToInt(l); },
     [](const TForm1& f) { return IntToText(f.width); }},
    {4, "window outer height",
     [](HeadReading& r, std::u16string_view l) { r.form.height = ToInt(l); },
     [](const TForm1& f) { return IntToText(f.height); }},
    {5, "key wait in seconds",
     [](HeadReading&, std::u16string_view l) { KeyWait = std::abs(ToFloat(l)); },
     [](const TForm1&) { return FloatToText(KeyWait); }},
    {6, "width of column 0 (name)", ReadColWidth<0>, WriteColWidth<0>},
    {7, "width of column 1 (line colour)", ReadColWidth<1>, WriteColWidth<1>},
    {8, "width of column 2 (line type)", ReadColWidth<2>, WriteColWidth<2>},
    {9, "width of column 3 (line width)", ReadColWidth<3>, WriteColWidth<3>},
    {10, "number of purposes",
     [](HeadReading& r, std::u16string_view l) { r.announced = std::max(1, ToInt(l)); },
     [](const TForm1& f) { return IntToText(f.SG1.rowCount - 1); }},
};

constexpr bool NumberedInOrder() {
  int expected = 1;
  for (const HeadLine& line : kHeadLines)
    if (line.number != expected++) return false;
  return true;
}
static_assert(NumberedInOrder(), "the head's rows are lines 1, 2, 3, ... in order");
constexpr long long kHeadLength = static_cast<long long>(std::size(kHeadLines));

std::size_t Digest(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

}  // namespace

void TForm1::OpenDatFile() {
  auto defaults = [this] {
    left = 50, top = 50, width = 250, height = 250;
    KeyWait = 0.2;
    SG1.SetRowCount(2);
  };
  defaults();
  datFileRead_ = false;
  const std::vector<int> builtWidths = SG1.colWidths;
  try {
    std::u16string text;
    {
      std::string bytes;
      // As the last save left it whole: a write in place cut short is read
      // from its journal.
      if (!SafeFileExists(DatFile) || !ReadAsLastSaved(DatFile, bytes)) {
        Changed();
        return;
      }
      datFileRead_ = true;
      datFileDigest_ = Digest(bytes);
      TextEncoding encoding;
      // Notepad saves UTF-8 without a mark: such a file keeps its names.
      text = DecodeText(bytes, encoding, WithoutMark::Utf8WhenValid);
    }
    // The count of line 10 bounds the rows. Rows it announces beyond the
    // purposes present are empty, and there are at most as many rows as a
    // quarter of the file's lines (plus one): a corrupt count can neither
    // drop a purpose nor exhaust memory. The lines are counted first, so
    // that the grid is made once in its final size.
    HeadReading head{*this};
    long long number = 0;
    ForEachLine(text, [&](std::u16string_view line) {
      ++number;
      if (number <= kHeadLength) kHeadLines[number - 1].read(head, line);
    });
    const long long rows = std::min<long long>(head.announced, number / 4 + 1);
    if (rows + 1 > SG1.rowCount) SG1.SetRowCount(static_cast<int>(rows) + 1);
    long long at = 0;
    ForEachLine(text, [&](std::u16string_view line) {
      if (++at <= kHeadLength) return;
      const long long row = (at - kHeadLength - 1) / 4 + 1;
      if (row > rows) return;  // beyond the rows line 10 announced
      const int col = static_cast<int>((at - kHeadLength - 1) % 4);
      SG1.Cell(col, static_cast<int>(row)) = col == 0 ? std::u16string(line) : AsInteger(line);
    });
  } catch (const std::bad_alloc&) {
    // A file too large for the memory at hand: the defaults apply, as for
    // one that cannot be read.
    defaults();
    SG1.colWidths = builtWidths;
  }
  KeepOnScreen();
  SG1.Changed();
  Changed();
}

void TForm1::KeepOnScreen() {
  platform::Gui& gui = *platform::Current().gui;
  // Far-off values are brought near first, so that the sums below stay
  // within range; they are moved onto a monitor anyway.
  constexpr int kFar = 1 << 20;
  left = std::clamp(left, -kFar, kFar), top = std::clamp(top, -kFar, kFar);
  width = std::clamp(width, kMinWidth, kFar), height = std::clamp(height, kMinHeight, kFar);
  const platform::ScreenRect area = gui.WorkAreaNearest({left, top, left + width, top + height});
  // As the system places a saved placement: no larger than the work area,
  // and wholly inside it, so that the title bar and OK are within reach.
  width = std::min(width, std::max(kMinWidth, area.Width()));
  height = std::min(height, std::max(kMinHeight, area.Height()));
  left = std::clamp(left, area.left, std::max(area.left, area.right - width));
  top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  for (int& w : SG1.colWidths)
    if (w < kMinColumnWidth || w > area.Width()) w = SG1.defaultColWidth;
}

bool TForm1::MayReplaceDatFile(std::string_view bytes) {
  std::string onDisk;
  try {
    if (!SafeFileExists(DatFile) || !ReadAsLastSaved(DatFile, onDisk))
      return true;  // gone or unreadable: nothing on disk to keep
  } catch (const std::bad_alloc&) {
    return true;
  }
  if (onDisk == bytes || (datFileRead_ && Digest(onDisk) == datFileDigest_)) return true;
  // Another window of the tool has saved the file since this one read it:
  // its edits must not be lost unseen.
  // At the end of the session nobody may be asked: a question would hold up
  // the logoff, and a forced one would lose this window's table. It is kept
  // beside the file instead.
  if (sessionEnding) {
    KeepBesideDatFile(bytes);
    return false;
  }
  return platform::Current().gui->ConfirmYesNo(
      u"設定ファイルは、このウィンドウが読み込んだ後に別のウィンドウで保存されています。\n" +
          DatFile +
          u"\n\nこのウィンドウの内容で上書きしますか？\n"
          u"「いいえ」を選ぶと、ファイルはそのまま残ります。",
      true);
}

std::u16string TForm1::BesideDatFileName(int n) const {
  const std::u16string stem = DatFile.size() > 4 ? DatFile.substr(0, DatFile.size() - 4) : DatFile;
  return stem + (n <= 1 ? u" (終了時の内容).dat" : u" (終了時の内容 " + IntToText(n) + u").dat");
}

void TForm1::KeepBesideDatFile(std::string_view bytes) {
  // The first name that no file has: an earlier session's table stays too.
  for (int n = 1; n < 1000; ++n) {
    const std::u16string name = BesideDatFileName(n);
    if (SafeFileExists(name)) continue;
    SaveError error;
    if (ReplaceOrWriteInPlace(name, bytes, &error)) return;
    break;
  }
}

void TForm1::SaveDatFile() {
  std::vector<std::u16string> lines;
  lines.reserve(static_cast<std::size_t>(kHeadLength) +
                4 * static_cast<std::size_t>(std::max(0, SG1.rowCount - 1)));
  for (const HeadLine& line : kHeadLines) lines.push_back(line.write(*this));
  for (int r = 1; r < SG1.rowCount; ++r) {
    lines.push_back(WithoutLineBreaks(SG1.Cell(0, r)));
    for (int col = 1; col < 4; ++col) lines.push_back(AsInteger(SG1.Cell(col, r)));
  }
  const std::string bytes = EncodeLines(lines, TextEncoding::Utf8);
  if (!MayReplaceDatFile(bytes)) return;
  // A failed save keeps the previous file as it was, and the user is told:
  // the purposes typed since are otherwise gone without a word.
  SaveError error;
  if (ReplaceOrWriteInPlace(DatFile, bytes, &error)) {
    datFileRead_ = true;
    datFileDigest_ = Digest(bytes);
    return;
  }
  platform::Current().gui->ShowError(u"設定を保存できませんでした。\n" + DatFile + u"\n" +
                                     SaveFailureInWords(error, Words::Japanese));
}
