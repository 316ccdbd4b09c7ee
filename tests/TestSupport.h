// Small helpers the unit tests share.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh, empty folder for one test, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The full path of `name` inside the folder, as the system's text.
  std::u16string File(std::u16string_view name) const;
  // The names of the files in the folder, sorted.
  std::string Listing() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// UTF-8 for readable assertion messages.
std::string Narrow(std::u16string_view text);
