// Whether two paths name one file: what a tool asks before it writes its
// output, so that it never replaces its own input.
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/sim/FailingFiles.h"
#include "platform/sim/ForwardingFiles.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(Files, SameFileSeesOneFileThroughEverySpelling) {
  TempFolder folder;
  const std::u16string file = folder.File(u"図面.txt");
  const std::u16string other = folder.File(u"other.txt");
  WriteBytes(fs::path(file), "a");
  // The same bytes as the first file, so a comparison by content would wrongly call the two one
  // file.
  WriteBytes(fs::path(other), "a");
  fs::create_directory(fs::path(folder.File(u"sub")));
  // A hard link is a second name for the same file, which comparing the path texts cannot
  // discover.
  fs::create_hard_link(fs::path(file), fs::path(folder.File(u"hard.txt")));
  platform::Files& files = *platform::Native().files;
  // Set to fail at writing, which must not disturb the answer of SameFile.
  platform::sim::FailingFiles failing(files, platform::sim::FailingFiles::Step::Write);
  platform::sim::ForwardingFiles forwarding(files);
  // The wrappers must give the same answers as the native files they stand on. The casts give the
  // list a single element type.
  for (platform::Files* f : {&files, static_cast<platform::Files*>(&failing),
                             static_cast<platform::Files*>(&forwarding)}) {
    struct Case {
      const char* label;
      // Two equal paths to a missing file still give false, since there is no file for them to
      // share.
      std::u16string a, b;
      bool same;
    } cases[] = {
        {"one path", file, file, true},
        {"through a folder and back", file, folder.File(u"sub/../図面.txt"), true},
        {"a hard link", file, folder.File(u"hard.txt"), true},
        {"two files of the same bytes", file, other, false},
        {"a missing file", file, folder.File(u"missing.txt"), false},
        {"both missing", folder.File(u"missing.txt"), folder.File(u"missing.txt"), false},
        {"an empty path", u"", file, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      EXPECT_EQ(f->SameFile(c.a, c.b), c.same);
      // The answer must not depend on the order of the two paths.
      EXPECT_EQ(f->SameFile(c.b, c.a), c.same);
    }
  }
#ifndef _WIN32
  fs::create_symlink(fs::path(file), fs::path(folder.File(u"link.txt")));
  // The target is never created, so this link leads to no file.
  fs::create_symlink(fs::path(folder.File(u"gone.txt")), fs::path(folder.File(u"dangling.txt")));
  EXPECT_TRUE(files.SameFile(folder.File(u"link.txt"), file));
  EXPECT_FALSE(files.SameFile(folder.File(u"dangling.txt"), file));
#endif
}

}  // namespace
