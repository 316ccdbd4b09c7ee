// Replays every file of the folders given (a corpus, the failing inputs
// kept) through a fuzz target, as an ordinary
// test: the same inputs natively and under Wine, without the fuzzer.
//   replay CORPUS_FOLDER...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  int replayed = 0;
  for (int a = 1; a < argc; ++a) {
    if (!std::filesystem::is_directory(argv[a])) continue;  // no crashes kept yet
    for (const auto& entry : std::filesystem::directory_iterator(argv[a])) {
      std::string bytes;
      if (!platform::Native().files->ReadAll(entry.path().u16string(), bytes)) continue;
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
