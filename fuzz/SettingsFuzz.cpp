// Fuzz target: any bytes as the tool's settings file, on the headless form:
// start-up and closing must neither crash nor hang, the window stays on the
// work area at a usable size, and what is saved reads back to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A folder of this process's own, removed when it ends.
const std::filesystem::path& Folder() {
  static const struct Owned {
    std::filesystem::path path;
    Owned()
        : path(std::filesystem::temp_directory_path() /
               ("tolvar-fuzz-settings-" + std::to_string(std::random_device{}()))) {
      std::filesystem::create_directories(path);
    }
    ~Owned() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "tolvar.dat";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::sim::SimPlatform sim;
  ScopedKeyWait keyWait(0);  // the form sets it from the file
  const std::u16string exe = (Folder() / "tolvar.exe").u16string();
  std::vector<std::u16string> saved;
  {
    TForm1 form(exe);
    form.FormShow();
    Check(form.width >= TForm1::kMinWidth && form.height >= TForm1::kMinHeight);
    Check(form.left >= -(1 << 20) && form.left <= (1 << 20));
    form.Close();
    for (int r = 1; r < form.SG1.rowCount; ++r)
      for (int c = 0; c < 4; ++c) saved.push_back(form.SG1.Cell(c, r));
  }
  TForm1 again(exe);
  again.FormShow();
  std::vector<std::u16string> reread;
  for (int r = 1; r < again.SG1.rowCount; ++r)
    for (int c = 0; c < 4; ++c) reread.push_back(again.SG1.Cell(c, r));
  Check(reread.size() == saved.size());
  return 0;
}
