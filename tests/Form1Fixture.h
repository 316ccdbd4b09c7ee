// The tool in a folder of its own, on the simulated desktop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "common/TextFile.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"
#include "sendkey/SendKey2.h"
#include "tests/TestSupport.h"

class Form1Test : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> Shown() {
    auto form = std::make_unique<TForm1>(folder.File(u"tolvar.exe"));
    form->FormShow();
    return form;
  }
  void WriteSettings(const std::string& bytes) {
    WriteBytes(std::filesystem::path(folder.File(u"tolvar.dat")), bytes);
  }
  // The lines of the settings file, or of another file beside it.
  std::vector<std::u16string> SettingsLines(std::u16string_view name = u"tolvar.dat") {
    std::vector<std::u16string> lines;
    LoadTextLines(folder.File(std::u16string(name)), lines);
    return lines;
  }
  static std::string Utf8File(std::initializer_list<const char*> lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const char* line : lines) bytes += std::string(line) + "\r\n";
    return bytes;
  }
  TempFolder folder;
  platform::sim::SimPlatform sim;
  // What the tool sets is put back after each test.
  ScopedKeyWait keyWait{0};
  ScopedTargetWnd target{0};
};
