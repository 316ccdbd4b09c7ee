// The settings file beside the executable: window geometry, key wait, the
// grid's column widths and the purpose table, one value per line.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "app/Unit1.h"
#include "common/FileSave.h"
#include "common/MyFunc.h"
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

// Why a save failed, in the tool's language; the system's own words come
// in the user's language already.
std::u16string SaveFailureInWords(const SaveError& error) {
  switch (error.failure) {
    case SaveFailure::NoName:
      return u"ファイル名がありません。";
    case SaveFailure::NotAFile:
      return u"通常のファイルではありません。";
    case SaveFailure::ReadOnly:
      return u"読み取り専用のファイルです。";
    case SaveFailure::RefusedLink:
      return u"たどれないシンボリックリンクです。";
    case SaveFailure::Replaced:
      return u"保存中にファイルが別のものに置き換えられました。";
    case SaveFailure::NoJournal:
      return u"ファイルのあるフォルダーにも一時フォルダーにも書き込めません。";
    case SaveFailure::None:
    case SaveFailure::System:
      break;
  }
  return error.system;
}

}  // namespace

void TForm1::OpenDatFile() {
  auto defaults = [this] {
    left = 50, top = 50, width = 250, height = 250;
    KeyWait = 0.2;
    SG1.SetRowCount(2);
  };
  defaults();
  const std::vector<int> builtWidths = SG1.colWidths;
  try {
    std::u16string text;
    TextEncoding encoding;
    // Notepad saves UTF-8 without a mark: such a file keeps its names.
    if (!SafeFileExists(DatFile) ||
        !ReadTextFile(DatFile, text, encoding, WithoutMark::Utf8WhenValid)) {
      Changed();
      return;
    }
    // Rows are added as the file's purposes arrive; the count of line 10
    // bounds them. Rows it announces beyond the purposes present are empty,
    // and there are at most as many rows as a quarter of the file's lines
    // (plus one): a corrupt count can neither drop a purpose nor exhaust
    // memory.
    int announced = 1;
    long long number = 0;
    ForEachLine(text, [&](std::u16string_view line) {
      ++number;
      if (number <= 9) {
        switch (number) {
          case 1:
            left = ToInt(line);
            break;
          case 2:
            top = ToInt(line);
            break;
          case 3:
            width = ToInt(line);
            break;
          case 4:
            height = ToInt(line);
            break;
          case 5:
            KeyWait = std::abs(ToFloat(line));
            break;
          default:
            SG1.colWidths[static_cast<std::size_t>(number - 6)] = ToInt(line);
        }
        return;
      }
      if (number == 10) {
        announced = std::max(1, ToInt(line));
        return;
      }
      const long long row = (number - 11) / 4 + 1;
      const int col = static_cast<int>((number - 11) % 4);
      if (row > announced) return;  // beyond the rows line 10 announced
      if (row >= SG1.rowCount) SG1.SetRowCount(static_cast<int>(row) + 1);
      SG1.Cell(col, static_cast<int>(row)) = col == 0 ? std::u16string(line) : AsInteger(line);
    });
    const long long rows =
        std::min<long long>(announced, std::max<long long>(SG1.rowCount - 1, number / 4 + 1));
    if (rows + 1 > SG1.rowCount) SG1.SetRowCount(static_cast<int>(rows) + 1);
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
  width = std::min(width, std::max(kMinWidth, area.Width()));
  height = std::min(height, std::max(kMinHeight, area.Height()));
  // The window is within reach when its title bar is: its top edge on the
  // work area, and a good part of its width over it.
  constexpr int kGrip = 40;
  const bool reachable = top >= area.top && top + kGrip <= area.bottom &&
                         left + width - kGrip >= area.left && left + kGrip <= area.right;
  if (!reachable) {
    left = std::clamp(left, area.left, std::max(area.left, area.right - width));
    top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  }
  for (int& w : SG1.colWidths)
    if (w < kMinColumnWidth || w > area.Width()) w = SG1.defaultColWidth;
}

void TForm1::SaveDatFile() {
  std::vector<std::u16string> lines = {IntToText(left), IntToText(top), IntToText(width),
                                       IntToText(height), FloatToText(KeyWait)};
  for (int col = 0; col < 4; ++col)
    lines.push_back(IntToText(SG1.colWidths[static_cast<std::size_t>(col)]));
  lines.push_back(IntToText(SG1.rowCount - 1));
  lines.reserve(lines.size() + 4 * static_cast<std::size_t>(std::max(0, SG1.rowCount - 1)));
  for (int r = 1; r < SG1.rowCount; ++r) {
    lines.push_back(WithoutLineBreaks(SG1.Cell(0, r)));
    for (int col = 1; col < 4; ++col) lines.push_back(AsInteger(SG1.Cell(col, r)));
  }
  // A failed save keeps the previous file as it was, and the user is told:
  // the purposes typed since are otherwise gone without a word.
  SaveError error;
  if (ReplaceOrWriteInPlace(DatFile, EncodeLines(lines, TextEncoding::Utf8), &error)) return;
  platform::Current().gui->ShowError(u"設定を保存できませんでした。\n" + DatFile + u"\n" +
                                     SaveFailureInWords(error));
}
