// The settings file beside the executable: window geometry, key wait, the
// grid's column widths and the purpose table, one value per line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Unit1.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "sendkey/SendKey1.h"

namespace {

// A value of the table as the file keeps it: a whole number.
std::u16string AsInteger(const std::u16string& cell) {
  return IntToText(ToInt(cell));
}

// A name pasted with a line break would break the one-value-per-line file.
std::u16string WithoutLineBreaks(std::u16string name) {
  std::erase_if(name, [](char16_t u) { return u == u'\r' || u == u'\n'; });
  return name;
}

}  // namespace

void TForm1::OpenDatFile() {
  left = 50, top = 50, width = 250, height = 250;
  KeyWait = 0.2;
  SG1.SetRowCount(2);
  std::vector<std::u16string> lines;
  if (!SafeFileExists(DatFile) || !LoadTextLines(DatFile, lines)) {
    Changed();
    return;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    const std::u16string& line = lines[k];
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
      case 6:
      case 7:
      case 8:
      case 9:
        SG1.colWidths[static_cast<std::size_t>(number - 6)] = ToInt(line);
        break;
      case 10: {
        const int n = ToInt(line);
        SG1.SetRowCount(n >= 1 ? std::min(n, kMaxPurposes) + 1 : 2);
        break;
      }
      default: {
        const int row = (number - 11) / 4 + 1;
        const int col = (number - 11) % 4;
        if (row >= SG1.rowCount) break;  // beyond the rows line 10 announced
        SG1.Cell(col, row) = col == 0 ? line : AsInteger(line);
      }
    }
    // Past the last row nothing more can be applied.
    if (number > 10 && number > 4 * (SG1.rowCount - 1) + 10) break;
  }
  SG1.Changed();
  Changed();
}

void TForm1::SaveDatFile() {
  std::vector<std::u16string> lines = {IntToText(left), IntToText(top), IntToText(width),
                                       IntToText(height), FloatToText(KeyWait)};
  for (int col = 0; col < 4; ++col)
    lines.push_back(IntToText(SG1.colWidths[static_cast<std::size_t>(col)]));
  lines.push_back(IntToText(SG1.rowCount - 1));
  for (int r = 1; r < SG1.rowCount; ++r) {
    lines.push_back(WithoutLineBreaks(SG1.Cell(0, r)));
    for (int col = 1; col < 4; ++col) lines.push_back(AsInteger(SG1.Cell(col, r)));
  }
  // A failed save leaves the previous file as it was: the purposes the user
  // kept are not thrown away.
  SaveTextLines(DatFile, lines, TextEncoding::Utf8);
}
