#include "tools/hostsim/win32/Win32HostSimTakeBack.h"

#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"
#include "tools/hostsim/takeback/TakeBack.h"
#include "tools/hostsim/win32/Win32HostSimLaunch.h"

void TakeBack(const std::wstring& program, const std::function<void(const std::string&)>& log) {
  const std::wstring file = ExchangeFileOf(program);
  TJGdata jg;
  if (!jg.OpenTempFile(std::u16string(file.begin(), file.end()))) {
    log("adds nothing: no JWC_TEMP.TXT");
    return;
  }
  for (const std::u16string& line : TakeBackReport(jg)) log(platform::Utf16ToUtf8(line));
}
