#include "sendkey/SendKey2.h"

#include <string>

#include "common/MyFunc.h"
#include "common/ProcessState.h"
#include "common/Trace.h"
#include "platform/Services.h"
#include "sendkey/SendKey1.h"

platform::WindowHandle TargetWnd = 0;

namespace {

constexpr std::u16string_view kHostMarker = u"jw_win";
constexpr std::u16string_view kNoName = u"無題";
constexpr std::u16string_view kBlockEditStart = u"◆◆◆ブロック図形【";
constexpr std::u16string_view kBlockEditEnd = u"】編集中◆◆◆";

// How long a target may take to come to the front, how often the foreground
// is looked at meanwhile, and after how long the target is brought there
// again; how long its thread may take to take in that it lost the front.
constexpr double kFrontBound = 2.0;
constexpr double kFrontPoll = 0.001;
constexpr double kFrontRetry = 0.25;
constexpr double kDeactivationBound = 0.5;
constexpr int kFrontAttempts = 3;

bool Contains(std::u16string_view text, std::u16string_view part) {
  return FindText(part, text) >= 0;
}

// The drawing name a host title must contain: the bare file name, upper-cased.
std::u16string SoughtDrawingName(std::u16string_view drawingFile) {
  const std::size_t cut = drawingFile.find_last_of(u"\\:");
  const std::u16string name =
      UpperText(cut == std::u16string_view::npos ? drawingFile : drawingFile.substr(cut + 1));
  return name.empty() ? std::u16string(kNoName) : name;
}

// Under Wine, a program whose window lost the front to this tool's (the
// user clicked the tool) takes that in only some time later, when it reads
// its window system's notice. Brought back to the front before then, it
// reads the stale notice afterwards and gives the front to no window: the
// keys sent meanwhile reach nobody. So the target's thread is first given
// time to take in its loss, at most kDeactivationBound seconds (a window
// whose thread never does is brought to the front all the same).
void WaitUntilLossTakenIn(platform::WindowHandle window) {
  platform::Services& p = platform::Current();
  const double end = p.clock->NowSeconds() + kDeactivationBound;
  for (;;) {
    const platform::WindowHandle active = p.desktop->ActiveOfThread(window);
    if (active == 0 || active == p.desktop->Foreground()) return;
    if (p.clock->NowSeconds() > end) {
      TraceStep("front: the target's thread still holds its old activation");
      return;
    }
    p.clock->Pause(kFrontPoll);
  }
}

// Another program's window comes to the front some time after it was
// brought there, and keys sent before then reach the window that was in
// front. Waits until `window` is in front, at most kFrontBound seconds,
// bringing it there again every kFrontRetry seconds while it is not (its
// thread may have given the front away again, above).
KeysEnd WaitUntilInFront(platform::WindowHandle window) {
  platform::Services& p = platform::Current();
  const double start = p.clock->NowSeconds();
  double asked = start;
  int looks = 0;
  platform::WindowHandle front = 0;
  while ((front = p.desktop->Foreground()) != window) {
    ++looks;
    if (EscPressed()) return KeysEnd::Stopped;
    const double now = p.clock->NowSeconds();
    if (now > start + kFrontBound) {
      if (Tracing())
        TraceStep("front: bound ran out, in front " + std::to_string(front) + " after " +
                  std::to_string(looks) + " looks");
      return KeysEnd::NotInFront;
    }
    if (now > asked + kFrontRetry) {
      if (Tracing()) TraceStep("front: asked again, in front " + std::to_string(front));
      p.desktop->BringToFront(window);
      asked = now;
    }
    p.clock->Pause(kFrontPoll);
  }
  if (Tracing()) TraceStep("front: in front after " + std::to_string(looks) + " looks");
  return KeysEnd::Played;
}

}  // namespace

bool FindHostWindow(std::u16string_view drawingFile) {
  TargetWnd = 0;
  const std::u16string sought = SoughtDrawingName(drawingFile);
  platform::Desktop& desktop = *platform::Current().desktop;
  desktop.ForEachTopLevel([&](platform::WindowHandle window) {
    if (desktop.OwnerOf(window) != 0 || !desktop.IsVisible(window)) return true;
    const std::u16string title = desktop.Title(window);
    const bool hostTitle = Contains(title, kHostMarker) && Contains(UpperText(title), sought);
    const bool blockEditTitle = Contains(title, kBlockEditStart) && Contains(title, kBlockEditEnd);
    if (!hostTitle && !blockEditTitle) return true;
    TargetWnd = window;
    return false;
  });
  return TargetWnd != 0;
}

bool FindWindowByCaption(platform::WindowHandle parent, std::u16string_view caption,
                         platform::WindowHandle& found) {
  found = 0;
  if (caption.empty()) return false;
  platform::Desktop& desktop = *platform::Current().desktop;
  const auto visit = [&](platform::WindowHandle window) {
    if (!desktop.IsVisible(window) || FindText(caption, desktop.Title(window)) != 0) return true;
    found = window;
    return false;
  };
  if (parent == 0)
    desktop.ForEachTopLevel(visit);
  else
    desktop.ForEachDescendant(parent, visit);
  return found != 0;
}

KeysEnd SendKeys(std::u16string_view keys) {
  platform::Desktop& desktop = *platform::Current().desktop;
  if (TargetWnd == 0 || !desktop.Exists(TargetWnd)) return KeysEnd::NoTarget;
  if (Tracing())
    TraceStep("send " + TraceText(keys) + " to " + std::to_string(TargetWnd) + ", in front " +
              std::to_string(desktop.Foreground()));
  // A target that loses the front again before the first key is sent is
  // brought there again: nothing has reached another window yet.
  KeysEnd played = KeysEnd::LeftFront;
  for (int attempt = 0; attempt < kFrontAttempts && played == KeysEnd::LeftFront; ++attempt) {
    if (desktop.Foreground() != TargetWnd) WaitUntilLossTakenIn(TargetWnd);
    desktop.Show(TargetWnd);
    if (desktop.IsMinimised(TargetWnd)) desktop.Restore(TargetWnd);
    desktop.BringToFront(TargetWnd);
    TraceStep("front: asked");
    const KeysEnd front = WaitUntilInFront(TargetWnd);
    if (front != KeysEnd::Played) return front;
    desktop.Settle(TargetWnd);
    TraceStep("front: settled");
    const ScopedKeyTarget paced(TargetWnd);
    const unsigned long long before = KeyEventsSent();
    played = PlayKeyString(keys);
    if (KeyEventsSent() != before) break;
  }
  if (played != KeysEnd::Played && Tracing())
    TraceStep(std::string("send: ended early, ") + KeysEndName(played));
  return played;
}
