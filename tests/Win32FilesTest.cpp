// What the Windows files give a journal of the user's settings: an access
// list with the user alone on it. (Wine makes of it the Unix mode 0640: it
// gives the user's group what the list gives the user, so no list can keep
// the group out; others are kept out.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/SaveJournal.h"
#include "platform/Services.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"
#include "tests/TestSupport.h"

namespace {

std::string SidText(const void* sid) {
  const auto* s = static_cast<const SID*>(sid);
  std::string t = "S-1-" + std::to_string(s->IdentifierAuthority.Value[5]);
  for (int k = 0; k < s->SubAuthorityCount; ++k) t += "-" + std::to_string(s->SubAuthority[k]);
  return t;
}

TEST(Win32Files, AJournalIsOpenToTheUserAlone) {
  platform::Files& files = *platform::Native().files;
  TempFolder folder;
  const std::u16string file = folder.File(u"tolvar.dat");
  WriteBytes(std::filesystem::path(file), "old");
  KeptJournal kept;
  ASSERT_TRUE(KeepJournal(files, files.IdentityOf(file), "old", "new", kept));
  DWORD size = 0;
  GetFileSecurityW(platform::win32::Wide(kept.path), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> descriptor(size);
  ASSERT_TRUE(GetFileSecurityW(platform::win32::Wide(kept.path), DACL_SECURITY_INFORMATION,
                               descriptor.data(), size, &size));
  BOOL present = FALSE, defaulted = FALSE;
  ACL* list = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted));
  ASSERT_TRUE(present && list);
  ACL_SIZE_INFORMATION info{};
  ASSERT_TRUE(GetAclInformation(list, &info, sizeof info, AclSizeInformation));
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  const platform::win32::ScopedHandle owner(token);
  std::vector<BYTE> user(256);
  DWORD userSize = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), 256, &userSize));
  // Every entry that lets anyone in lets the user in, or the system itself
  // (Wine reads the list back from the Unix mode, with the system first).
  int granting = 0;
  for (DWORD k = 0; k < info.AceCount; ++k) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(list, k, &ace));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || allowed->Mask == 0) continue;
    const std::string to = SidText(&allowed->SidStart);
    if (to == "S-1-5-18") continue;
    ++granting;
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart),
                         reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid))
        << "entry " << k << " grants " << std::hex << allowed->Mask << " to " << to;
  }
  EXPECT_EQ(granting, 1);
  DropJournal(files, kept);
}

}  // namespace
