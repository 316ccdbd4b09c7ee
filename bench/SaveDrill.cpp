// A settings file of about 20 MB saved in place, to be killed at random by
// bench/save-kills.sh: the old or the new file must always read back whole.
//   save-drill prepare FILE   writes the old file
//   save-drill save FILE      writes the new one over it in place
//   save-drill check FILE     exit 0 when the file reads back as the old or
//                             the new one whole, 1 otherwise
#include <cstdio>
#include <cstring>
#include <string>

#include "common/FileSave.h"
#include "common/SaveJournal.h"
#include "platform/Console.h"
#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"

namespace {

// Settings lines: a header, then purposes of four lines each.
std::string Settings(const char* name) {
  std::string bytes =
      "\xEF\xBB\xBF"
      "50\r\n50\r\n260\r\n330\r\n0.2\r\n48\r\n48\r\n48\r\n48\r\n";
  constexpr int kPurposes = 700000;
  bytes += std::to_string(kPurposes) + "\r\n";
  for (int k = 0; k < kPurposes; ++k)
    bytes += std::string(name) + std::to_string(k) + "\r\n3\r\n2\r\n1\r\n";
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: save-drill prepare|save|check FILE\n", stderr);
    return 2;
  }
  const std::u16string file = platform::CommandLineArguments(argc, argv)[1];
  const std::string old = Settings("old purpose "), fresh = Settings("new purpose ");
  if (std::strcmp(argv[1], "prepare") == 0) return ReplaceFileAtomically(file, old) ? 0 : 1;
  if (std::strcmp(argv[1], "save") == 0) {
    // A folder that refuses new files: the save writes in place.
    platform::sim::FailingFiles refusing(*platform::Native().files,
                                         platform::sim::FailingFiles::Step::CreateBeside);
    platform::ScopedServices scope({nullptr, nullptr, nullptr, &refusing, nullptr});
    return ReplaceOrWriteInPlace(file, fresh) ? 0 : 1;
  }
  std::string read;
  if (!ReadAsLastSaved(file, read)) return 1;
  return read == old || read == fresh ? 0 : 1;
}
