#include "app/LineAttrClick.h"

#include <string>

#include "app/LineAttrKeys.h"
#include "common/ProcessState.h"
#include "common/Trace.h"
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
    if (!p.desktop->Exists(dialog) || !p.desktop->IsVisible(dialog)) {
      TraceStep("dialog left open: closed");
      return true;
    }
    if (EscPressed()) return false;
    if (p.clock->NowSeconds() > end) {
      TraceStep("dialog left open: closing bound ran out");
      return true;
    }
    p.clock->Pause(kClosingPoll);
  }
}

// How long the wait for the dialog pauses between two searches: short
// beside a person's patience, long enough to cost no processor time.
constexpr double kDialogPoll = 0.01;

// A playback's end as the click's, `notInFront` and `noTarget` saying what
// the window that did not come to the front or was gone is to the click.
ClickEnd AsClickEnd(KeysEnd end, ClickEnd notInFront, ClickEnd noTarget = ClickEnd::NoHost) {
  switch (end) {
    case KeysEnd::Played:
      return ClickEnd::Applied;
    case KeysEnd::Stopped:
      return ClickEnd::Stopped;
    case KeysEnd::NoTarget:
      return noTarget;
    case KeysEnd::NotInFront:
      return notInFront;
    case KeysEnd::LeftFront:
      return ClickEnd::LeftFront;
    case KeysEnd::NotTaken:
    case KeysEnd::BadGroup:
      return ClickEnd::NotTaken;
  }
  return ClickEnd::NotTaken;
}

// The keys did not all reach a dialog that is still open: Esc cancels what
// they set, so that the host keeps its attributes as they were.
void CancelDialog(platform::WindowHandle dialog) {
  platform::Desktop& desktop = *platform::Current().desktop;
  if (!desktop.Exists(dialog) || !desktop.IsVisible(dialog)) return;
  TraceStep("dialog: cancelled with Esc");
  const ScopedTargetWnd toDialog(dialog);
  SendKeys(u"{ESC}");
}

ClickEnd Finished(ClickEnd end) {
  if (Tracing()) {
    const std::u16string_view why = ClickEndMessage(end);
    TraceStep("click: done" + (why.empty() ? std::string() : ", " + TraceText(why)));
  }
  return end;
}

}  // namespace

ClickEnd SetHostLineAttributes(int colour, int type, int width) {
  if (Tracing())
    TraceStep("click: purpose " + std::to_string(colour) + " " + std::to_string(type) + " " +
              std::to_string(width));
  if (colour == -1 && type == -1 && width == -1) return ClickEnd::NothingToSet;
  platform::Desktop& desktop = *platform::Current().desktop;
  // Without the host nothing can open the dialog: say so rather than wait.
  if (TargetWnd == 0 || !desktop.Exists(TargetWnd)) return Finished(ClickEnd::NoHost);
  // A dialog left open would take the keys meant for the new one: close it.
  // Whatever the click ends with, the host's window is the target again.
  platform::WindowHandle dialog = 0;
  if (FindWindowByCaption(0, kDialogCaption, dialog)) {
    TraceStep("dialog left open: found");
    const ScopedTargetWnd toDialog(dialog);
    const KeysEnd closed = SendKeys(u"{ENTER}");
    // A dialog that closed meanwhile is as good as closed by the Enter.
    if (closed != KeysEnd::Played && closed != KeysEnd::NoTarget)
      return Finished(AsClickEnd(closed, ClickEnd::DialogNotInFront));
    if (!WaitUntilClosed(dialog)) return Finished(ClickEnd::Stopped);
  }
  const KeysEnd opened = SendKeys(u"@SC");
  if (opened != KeysEnd::Played) return Finished(AsClickEnd(opened, ClickEnd::HostNotInFront));

  // Alt+S, C were taken: the dialog comes when the host is ready, so there is
  // no time limit. The user ends the wait with Esc, even in the cycle that
  // found the dialog.
  TraceStep("dialog: waiting");
  long polls = 0;
  for (;;) {
    const bool found = FindWindowByCaption(0, kDialogCaption, dialog);
    ++polls;
    if (EscPressed()) return Finished(ClickEnd::Stopped);
    if (found) break;
    platform::Current().clock->Pause(kDialogPoll);
  }
  if (Tracing()) TraceStep("dialog: found after " + std::to_string(polls) + " polls");

  platform::WindowHandle colour1 = 0;
  const bool hasColour1 = FindWindowByCaption(dialog, kColour1Caption, colour1);
  const std::u16string keys = ComposeLineAttrKeys(colour, type, width, hasColour1);
  KeysEnd typed;
  {
    const ScopedTargetWnd toDialog(dialog);
    typed = SendKeys(keys);
  }
  if (typed != KeysEnd::Played && typed != KeysEnd::Stopped) CancelDialog(dialog);
  return Finished(AsClickEnd(typed, ClickEnd::DialogNotInFront, ClickEnd::DialogClosed));
}

std::u16string_view ClickEndMessage(ClickEnd end) {
  switch (end) {
    case ClickEnd::Applied:
    case ClickEnd::NothingToSet:
      return u"";
    case ClickEnd::Stopped:
      return u"Escで中止しました";
    case ClickEnd::NoHost:
      return u"CADのウィンドウがありません";
    case ClickEnd::HostNotInFront:
      return u"CADを前面にできませんでした";
    case ClickEnd::DialogNotInFront:
      return u"線属性を前面にできませんでした";
    case ClickEnd::DialogClosed:
      return u"線属性が閉じられました";
    case ClickEnd::NotTaken:
      return u"CADがキーを受け取りません（中止）";
    case ClickEnd::LeftFront:
      return u"別のウィンドウが前面に（中止）";
  }
  return u"";
}
