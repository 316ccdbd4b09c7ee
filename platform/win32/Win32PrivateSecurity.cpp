/*
 * Builds in the constructor an access list that grants the process's own user read, write and
 * delete; a step that fails leaves made_ false, so Attributes() gives null.
 */
#include "platform/win32/Win32PrivateSecurity.h"

#include "platform/win32/Win32Handle.h"

namespace platform::win32 {

PrivateSecurity::PrivateSecurity() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
  const ScopedHandle owner(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return;
  user_.resize(size);
  if (!GetTokenInformation(token, TokenUser, user_.data(), size, &size)) return;
  PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
  // ACCESS_ALLOWED_ACE already counts the SID's first DWORD, hence the subtraction: a 28-byte SID
  // takes 8 + 12 - 4 + 28 = 44 bytes.
  const DWORD listSize =
      sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
  list_.resize(listSize);
  auto* list = reinterpret_cast<ACL*>(list_.data());
  // The descriptor keeps pointers into user_ and list_, so neither vector may be resized after
  // this.
  made_ = InitializeAcl(list, listSize, ACL_REVISION) &&
          AddAccessAllowedAce(list, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE,
                              sid) &&
          InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
          SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) &&
          SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) &&
          // Nothing inherited from the folder comes in beside it.
          SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  attributes_ = {sizeof attributes_, &descriptor_, FALSE};
}

}  // namespace platform::win32
