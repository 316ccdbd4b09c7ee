#include "sendkey/SendKey2.h"

#include <gtest/gtest.h>

#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"
#include "tests/TestSupport.h"

namespace {

using platform::WindowHandle;
using platform::sim::SimEvent;
using platform::sim::SimWindow;
using Kind = SimEvent::Kind;

// Each row gives a drawing path and one window. A match needs the file name, in any case, together
// with the marker jw_win in exactly that case; without a file name, 無題 stands in for it. A title
// with both block edit markers is accepted whatever the drawing is, in either order, but one
// marker is not enough. The members after the title are the owner, the parent and the visible
// flag: an owned or hidden window is refused even when its title fits.
TEST(SendKey2, FindHostWindowMatchesTheDrawingAndTheMarker) {
  struct Case {
    const char* label;
    std::u16string_view drawing;
    SimWindow window;
    bool found;
  } cases[] = {
      {"name and marker", u"C:\\work\\plan-7.drawing", {u"plan-7.drawing - jw_win"}, true},
      {"marker is case-sensitive",
       u"C:\\work\\plan-7.drawing",
       {u"plan-7.drawing - JW_WIN"},
       false},
      {"name anywhere, any case", u"plan-7.drawing", {u"jw_win [PLAN-7.DRAWING]"}, true},
      {"drive letter only", u"D:plan.jww", {u"plan.jww - jw_win"}, true},
      {"other drawing", u"C:\\a\\plan.jww", {u"other.jww - jw_win"}, false},
      {"no drawing name is 無題", u"", {u"無題 - jw_win"}, true},
      {"no drawing name, other title", u"", {u"plan.jww - jw_win"}, false},
      {"folder only is 無題", u"C:\\work\\", {u"無題 - jw_win"}, true},
      {"block edit", u"C:\\x.jww", {u"◆◆◆ブロック図形【A】編集中◆◆◆"}, true},
      {"block edit markers swapped", u"", {u"】編集中◆◆◆ ◆◆◆ブロック図形【"}, true},
      {"one block marker", u"", {u"◆◆◆ブロック図形【A"}, false},
      {"owned", u"plan.jww", {u"plan.jww - jw_win", 0x999}, false},
      {"hidden", u"plan.jww", {u"plan.jww - jw_win", 0, 0, false}, false},
      {"full-width name upper-cased", u"ｐｌａｎ.jww", {u"ＰＬＡＮ.JWW - jw_win"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::sim::SimPlatform sim;
    ScopedTargetWnd restore(0);
    // A window that fits no row stands ahead of the candidate, so a search that simply took the
    // first window would fail.
    sim.desktop.Add({u"Tolvar－線属性"});
    const WindowHandle window = sim.desktop.Add(c.window);
    // A stale handle: a search that finds nothing must reset TargetWnd to 0, not leave the old
    // value in it.
    TargetWnd = 0x12345;
    EXPECT_EQ(FindHostWindow(c.drawing), c.found);
    EXPECT_EQ(TargetWnd, c.found ? window : 0);
  }
}

TEST(SendKey2, FindHostWindowTakesTheFirstMatchAndSeesOnly254Characters) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  // 250 characters of padding leave room for just 4 more within the 254 that are seen, so this
  // title ends at "plan" for the search. Neither the full name nor the marker is visible, and the
  // window is passed over although its whole title would match.
  const std::u16string longPrefix(250, u'x');
  sim.desktop.Add({longPrefix + u"plan.jww - jw_win"});
  const WindowHandle first = sim.desktop.Add({u"plan.jww - jw_win"});
  sim.desktop.Add({u"plan.jww - jw_win"});
  EXPECT_TRUE(FindHostWindow(u"plan.jww"));
  EXPECT_EQ(TargetWnd, first);
}

// The caption must stand at the start of the title: the first window contains 線属性 too, but only
// after a prefix, and it is skipped. A parent of 0 searches the top-level windows, any other
// handle the windows below it.
TEST(SendKey2, FindWindowByCaptionMatchesTheBeginningOfVisibleTitles) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  sim.desktop.Add({u"Tolvar－線属性"});
  sim.desktop.Add({u"線属性 (hidden)", 0, 0, false});
  const WindowHandle dialog = sim.desktop.Add({u"線属性 - 設定", 0x777});  // owners do not matter
  const WindowHandle group = sim.desktop.Add({u"group", 0, dialog});
  const WindowHandle control = sim.desktop.Add({u"線  色  １", 0, group});
  // Starts at a value that is no result, so the checks below show that the call writes it in both
  // outcomes: the handle on success, 0 on failure.
  WindowHandle found = 1;
  EXPECT_TRUE(FindWindowByCaption(0, u"線属性", found));
  EXPECT_EQ(found, dialog);
  EXPECT_TRUE(FindWindowByCaption(dialog, u"線  色  １", found));  // at any depth
  EXPECT_EQ(found, control);
  EXPECT_FALSE(FindWindowByCaption(0, u"線  色  １", found));  // not top-level
  EXPECT_EQ(found, 0u);
  // An empty caption is the beginning of every title, so it has to be refused outright or the
  // first visible window would match.
  EXPECT_FALSE(FindWindowByCaption(0, u"", found));
  // The blanks in a caption count: 線色 does not find the control titled with spaces between the
  // characters.
  EXPECT_FALSE(FindWindowByCaption(dialog, u"線色", found));
  sim.desktop.Find(control)->visible = false;
  EXPECT_FALSE(FindWindowByCaption(dialog, u"線  色  １", found));
}

TEST(SendKey2, SendKeysActivatesTheTargetFirst) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  // The last flag makes the window minimised, which is why a Restore is expected between Show and
  // Foreground; the next test's window is not minimised and gets none.
  const WindowHandle host = sim.desktop.Add({u"無題 - jw_win", 0, 0, true, true});
  TargetWnd = host;
  SendKeys(u"a");
  // The order matters as much as the entries: the window is brought forward, the key wait follows,
  // and only then comes the key. One letter gives three key events, because the release is sent
  // twice.
  const platform::sim::SimEventLog expected = {SimEvent::Activation(Kind::Show, host),
                                               SimEvent::Activation(Kind::Restore, host),
                                               SimEvent::Activation(Kind::Foreground, host),
                                               SimEvent::WaitOf(0),
                                               SimEvent::Down('A', host),
                                               SimEvent::Up('A', host),
                                               SimEvent::Up('A', host)};
  EXPECT_EQ(platform::sim::Differences(expected, sim.log), "");
  EXPECT_FALSE(sim.desktop.Find(host)->minimised);
}

// Another program's window comes to the front some polls after it was
// brought there: no key is sent before it is in front, then the key wait.
TEST(SendKey2, SendKeysWaitsUntilTheTargetIsInFront) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  ScopedKeyWait wait(0.2);
  const WindowHandle host = sim.desktop.Add({u"無題 - jw_win"});
  TargetWnd = host;
  sim.desktop.frontAfterLooks = 4;
  SendKeys(u"a");
  const SimEvent poll = SimEvent::WaitOf(0.001);
  const platform::sim::SimEventLog expected = {SimEvent::Activation(Kind::Show, host),
                                               SimEvent::Activation(Kind::Foreground, host),
                                               poll,
                                               poll,
                                               poll,
                                               SimEvent::WaitOf(0.2),
                                               SimEvent::Down('A', host),
                                               SimEvent::Up('A', host),
                                               SimEvent::Up('A', host)};
  EXPECT_EQ(platform::sim::Differences(expected, sim.log), "");
  // One look before it is brought there, four until it is there, one before
  // the key-down.
  EXPECT_EQ(sim.desktop.ForegroundLooks(), 6);
  EXPECT_EQ(sim.keyboard.EscPolls(), 4);  // three while waiting, one in the key wait
}

// A window that never comes to the front (a system that refuses the
// activation) is brought there again every quarter of a second for two
// seconds; then the keys stay unsent, rather than go where the focus is.
// Esc held while waiting ends the wait at once.
TEST(SendKey2, TheWaitForTheFrontIsBoundedAndEscEndsIt) {
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "never in front");
    platform::sim::SimPlatform sim;
    ScopedTargetWnd restore(0);
    ScopedKeyWait wait(0);
    TargetWnd = sim.desktop.Add({u"無題 - jw_win"});
    sim.desktop.frontAfterLooks = -1;
    sim.keyboard.EscRule([esc](int poll) { return esc && poll == 50; });
    EXPECT_EQ(SendKeys(u"a"), esc ? KeysEnd::Stopped : KeysEnd::NotInFront);
    double waited = 0;
    int keys = 0, asked = 0;
    for (const SimEvent& e : sim.log) {
      if (e.kind == Kind::Wait) waited += e.seconds;
      if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) ++keys;
      if (e.kind == Kind::Foreground) ++asked;
    }
    EXPECT_NEAR(waited, esc ? 0.049 : 2.0, 0.0015);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(asked, esc ? 1 : 8);
  }
}

TEST(SendKey2, SendKeysWithoutATargetDoesNothing) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  TargetWnd = 0;
  SendKeys(u"abc");
  // The second way to have no target: the handle is not 0, but its window has been closed. Testing
  // TargetWnd against 0 would not be enough to keep the keys back.
  TargetWnd = sim.desktop.Add({u"closed"});
  sim.desktop.Close(TargetWnd);
  SendKeys(u"abc");
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(sim.log.empty()) << platform::sim::Readable(sim.log.front());
}

}  // namespace

namespace {

// Under Wine the host's thread may give the front away again after it came
// there, when it reads a notice from before (see SendKeys).
TEST(SendKey2, ATargetThatLosesTheFrontBeforeTheFirstKeyIsBroughtThereAgain) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  ScopedKeyWait wait(0);
  const WindowHandle host = sim.desktop.Add({u"無題 - jw_win"});
  TargetWnd = host;
  // Looks: before the activation, in front, before the key-down: lost.
  sim.desktop.LoseFrontAtLook(3, 0);
  EXPECT_EQ(SendKeys(u"a"), KeysEnd::Played);
  int asked = 0, downs = 0;
  for (const SimEvent& e : sim.log) {
    if (e.kind == Kind::Foreground) ++asked;
    if (e.kind != Kind::KeyDown) continue;
    ++downs;
    EXPECT_EQ(e.window, host);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(downs, 1);
}

// A thread that has not yet taken in that it lost the front is given time
// to before its window is brought back: a pause per look, no activation
// before it has.
TEST(SendKey2, TheTargetIsBroughtBackOnlyOnceItsThreadHasTakenInItsLoss) {
  platform::sim::SimPlatform sim;
  ScopedTargetWnd restore(0);
  ScopedKeyWait wait(0);
  const WindowHandle host = sim.desktop.Add({u"無題 - jw_win"});
  const WindowHandle tool = sim.desktop.Add({u"Tolvar－線属性"});
  sim.desktop.BringToFront(host);
  sim.desktop.deactivationAfterLooks = 4;
  sim.desktop.BringToFront(tool);  // the user clicked the tool
  sim.log.clear();
  TargetWnd = host;
  EXPECT_EQ(SendKeys(u"a"), KeysEnd::Played);
  const SimEvent pause = SimEvent::WaitOf(0.001);
  const platform::sim::SimEventLog expected = {pause,
                                               pause,
                                               pause,
                                               SimEvent::Activation(Kind::Show, host),
                                               SimEvent::Activation(Kind::Foreground, host),
                                               SimEvent::WaitOf(0),
                                               SimEvent::Down('A', host),
                                               SimEvent::Up('A', host),
                                               SimEvent::Up('A', host)};
  EXPECT_EQ(platform::sim::Differences(expected, sim.log), "");
}

}  // namespace
