#include "app/LineAttrClick.h"

#include "app/LineAttrKeys.h"
#include "common/MyFunc.h"
#include "platform/Services.h"
#include "sendkey/SendKey2.h"

namespace {

constexpr std::u16string_view kDialogCaption = u"線属性";
constexpr std::u16string_view kColour1Caption = u"線  色  １";

// How long a dialog left open may take to close after its Enter, and how
// often it is looked at meanwhile.
constexpr double kClosingBound = 3.0;
constexpr double kClosingPoll = 0.01;

// Waits until the dialog that was sent Enter is gone or hidden, so that the
// host has read that Enter before Alt+S, C arrives; at most kClosingBound
// seconds. False when the user holds Esc: the click ends.
bool WaitUntilClosed(platform::WindowHandle dialog) {
  platform::Services& p = platform::Current();
  const double end = p.clock->NowSeconds() + kClosingBound;
  for (;;) {
    if (!p.desktop->Exists(dialog) || !p.desktop->IsVisible(dialog)) return true;
    if (EscPressed()) return false;
    if (p.clock->NowSeconds() > end) return true;
    p.clock->Wait(kClosingPoll);
  }
}

}  // namespace

void SetHostLineAttributes(int colour, int type, int width) {
  if (colour == -1 && type == -1 && width == -1) return;
  // A dialog left open would take the keys meant for the new one: close it.
  // Whatever the click ends with, the host's window is the target again.
  platform::WindowHandle dialog = 0;
  if (FindWindowByCaption(0, kDialogCaption, dialog)) {
    const ScopedTargetWnd toDialog(dialog);
    SendKeys(u"{ENTER}");
    if (!WaitUntilClosed(dialog)) return;
  }
  SendKeys(u"@SC");

  // No time limit: the user ends the wait with Esc, even in the cycle that
  // found the dialog.
  for (;;) {
    const bool found = FindWindowByCaption(0, kDialogCaption, dialog);
    if (EscPressed()) return;
    if (found) break;
  }

  platform::WindowHandle colour1 = 0;
  const bool hasColour1 = FindWindowByCaption(dialog, kColour1Caption, colour1);
  const std::u16string keys = ComposeLineAttrKeys(colour, type, width, hasColour1);
  const ScopedTargetWnd toDialog(dialog);
  SendKeys(keys);
}
