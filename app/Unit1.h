// TForm1, the tool's only window: the purpose list on its first tab, the
// purpose table and the key wait on its second, the settings file, and the
// line-attribute automation that a choice in the list starts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "ui/Controls.h"
#include "ui/StringGrid.h"

class TForm1 : public ui::Form {
 public:
  // `exePath` is the executable's full path; the settings file and the
  // exchange file are found beside it.
  explicit TForm1(std::u16string exePath);
  ~TForm1() override;

  std::u16string AppPath;
  std::u16string DatFile;
  std::unique_ptr<TJGdata> JG;

  // Panel1 comes before Panel2, so that the keyboard reaches the tabs and
  // the list before the OK button.
  ui::Panel Panel1{this, ui::Align::Client};
  ui::Label LabelM{&Panel1, ui::Align::Bottom};
  ui::PageControl PageControl1{&Panel1, ui::Align::Client};
  ui::TabSheet* TabSheet1;
  ui::TabSheet* TabSheet2;
  ui::ListBox ListBox1;
  ui::Panel Panel3;
  ui::Label Label17;
  ui::Edit Edit1;
  ui::Label Label18;
  ui::Button Button3;
  ui::Button Button4;
  ui::Button Button5;
  ui::Button Button6;
  ui::StringGrid SG1;
  ui::Panel Panel2{this, ui::Align::Bottom};
  ui::Button Button1{&Panel2};
  ui::Button Button2{&Panel2};

  void FormShow();
  void FormClose();
  void Button1Click();
  void Button2Click();
  void PageControl1Change();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void ListBox1Click();

  void OpenDatFile();
  void SaveDatFile();

  // The smallest outer size that still shows the controls; a stored size
  // below it is grown.
  static constexpr int kMinWidth = 200, kMinHeight = 200;
  // Column widths that leave a column usable: narrower ones, or ones wider
  // than the screen, are shown and saved at the grid's default width.
  static constexpr int kMinColumnWidth = ui::StringGrid::kMinColWidth;

 private:
  void SwapRows(int a, int b);
  // Moves the stored geometry wholly onto the nearest monitor's work area,
  // no larger than it, and grows it when it is too small to use.
  void KeepOnScreen();
  // Moves the window down and right from another window of the tool that
  // lies where it would open, as the system cascades windows.
  void StepAsideFromOtherWindows();
  // False when the settings file on disk was saved by another window since
  // this one read it and the user chooses to keep it as it is.
  bool MayReplaceDatFile(std::string_view bytes);
  // Where the table goes when the session ends with the settings file saved
  // by another window since this one read it: beside the file, as
  // "tolvar (終了時の内容).dat", then "tolvar (終了時の内容 2).dat" and on.
  std::u16string BesideDatFileName(int n) const;
  void KeepBesideDatFile(std::string_view bytes);
  std::u16string exePath_;
  // The settings file as this window read or last saved it: whether there
  // was one, and a digest of its bytes.
  bool datFileRead_ = false;
  std::size_t datFileDigest_ = 0;
};
