/*
 * Gives tests scratch folders and whole-file byte access. A TempFolder's directory lives as long
 * as the object, so paths taken from File must not be used after it. Listing passes names through
 * Narrow to give UTF-8.
 */
#include "tests/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Encoding.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // The counter keeps folders apart when two are made within one clock tick.
  static std::atomic<int> serial{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = fs::temp_directory_path() /
          ("tolvar-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code, remove_all reports a failed deletion here instead of throwing, which in a
  // destructor would end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::u16string TempFolder::File(std::u16string_view name) const {
  return (path_ / fs::path(std::u16string(name))).u16string();
}

std::string TempFolder::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_))
    names.push_back(Narrow(entry.path().filename().u16string()));
  // Directory order is unspecified; sorting lets tests compare exact text.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// Through the build's own files: the MinGW streams cannot open wide names.
std::string ReadBytes(const fs::path& file) {
  std::string bytes;
  platform::Native().files->ReadAll(file.u16string(), bytes);
  return bytes;
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  platform::Files& files = *platform::Native().files;
  files.Remove(file.u16string());
  const platform::FileHandle handle = files.CreateNew(file.u16string(), false);
  // On failure this returns from WriteBytes only; the calling test runs on.
  ASSERT_NE(handle, platform::kNoFile);
  files.Write(handle, bytes.data(), bytes.size());
  files.Close(handle);
}

std::string Narrow(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}
