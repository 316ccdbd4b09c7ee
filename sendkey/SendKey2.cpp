#include "sendkey/SendKey2.h"

#include <string>

#include "common/MyFunc.h"
#include "platform/Services.h"
#include "sendkey/SendKey1.h"

platform::WindowHandle TargetWnd = 0;

namespace {

constexpr std::u16string_view kHostMarker = u"jw_win";
constexpr std::u16string_view kNoName = u"無題";
constexpr std::u16string_view kBlockEditStart = u"◆◆◆ブロック図形【";
constexpr std::u16string_view kBlockEditEnd = u"】編集中◆◆◆";

// How long a target may take to come to the front, and how often the
// foreground is looked at meanwhile.
constexpr double kFrontBound = 2.0;
constexpr double kFrontPoll = 0.01;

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

// Another program's window comes to the front some time after it was
// brought there, and keys sent before then reach the window that was in
// front. Waits until `window` is in front, at most kFrontBound seconds: where
// the system refuses the activation the keys go where the focus is, as they
// always did. False when the user holds Esc.
bool WaitUntilInFront(platform::WindowHandle window) {
  platform::Services& p = platform::Current();
  const double end = p.clock->NowSeconds() + kFrontBound;
  while (p.desktop->Foreground() != window) {
    if (EscPressed()) return false;
    if (p.clock->NowSeconds() > end) return true;
    p.clock->Wait(kFrontPoll);
  }
  return true;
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

void SendKeys(std::u16string_view keys) {
  platform::Desktop& desktop = *platform::Current().desktop;
  if (TargetWnd == 0 || !desktop.Exists(TargetWnd)) return;
  desktop.Show(TargetWnd);
  if (desktop.IsMinimised(TargetWnd)) desktop.Restore(TargetWnd);
  desktop.BringToFront(TargetWnd);
  if (WaitUntilInFront(TargetWnd)) PlayKeyString(keys);
}
