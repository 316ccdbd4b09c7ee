#include <gtest/gtest.h>

#include "app/LineAttrClick.h"
#include "app/LineAttrKeys.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/Keydefs.h"
#include "sendkey/SendKey1.h"
#include "sendkey/SendKey2.h"
#include "tests/TestSupport.h"

namespace {

using platform::WindowHandle;
using platform::sim::SimEvent;
using platform::sim::SimEventLog;
using Kind = SimEvent::Kind;

// Key strings of typical purposes, each worked out by hand from the rules of
// composition, and the edges: colours 8 and 9 with a type of 20 or more, and
// nothing but the final Enter when no value is given.
TEST(LineAttrKeys, KeyStringsOfTypicalPurposes) {
  struct Case {
    int c, t, w;
    bool control;
    std::u16string_view keys;
  } cases[] = {
      {2, -1, -1, false, u"{TAB} {TAB 3} {ENTER}"},
      {2, -1, -1, true, u"{TAB} {TAB} {TAB 3} {ENTER}"},
      {-1, 1, -1, false, u"{TAB} 1 {ENTER}"},
      {-1, 5, -1, false, u"{TAB} 1{TAB 4} {ENTER}"},
      {-1, 15, -1, false, u"{TAB} 15{ENTER}"},
      // Types either side of 10 (two digits) and of 20 (the list of its own).
      {-1, 9, -1, false, u"{TAB} 1{TAB 8} {ENTER}"},
      {-1, 10, -1, false, u"{TAB} 10{ENTER}"},
      {-1, 19, -1, false, u"{TAB} 19{ENTER}"},
      {-1, 20, -1, false, u"{TAB 8} {ENTER}"},
      {2, 19, -1, false, u"{TAB} {TAB 3} 19{ENTER}"},
      {2, 20, -1, false, u"{TAB} {TAB 3} {UP 3} {TAB 8} {ENTER}"},
      {101, 19, -1, false, u"{TAB 2} {UP 2} 19{ENTER}"},
      {101, 20, -1, false, u"{TAB 2} {TAB 5} {ENTER}"},
      {-1, -1, 30000, false, u"~{TAB}30000{TAB}{ENTER}"},
      {-1, 31, -1, false, u"{TAB 19} {ENTER}"},
      {1, 1, -1, false, u"{TAB} {TAB 2} 1 {ENTER}"},
      {3, 2, 50, true, u"{TAB} ~{TAB}50{TAB}{TAB} {TAB 4} 1{TAB 1} {ENTER}"},
      {8, 33, -1, false, u"{TAB} {TAB 9} {UP 9} {TAB 21} {ENTER}"},
      {9, 33, -1, false, u"{TAB} {TAB 10} {UP} {TAB 21} {ENTER}"},
      {101, -1, -1, false, u"{TAB 2} {ENTER}"},
      {101, 5, -1, false, u"{TAB 2} {UP 2} 1{TAB 4} {ENTER}"},
      {116, 12, -1, false, u"{TAB 17} {UP 17} 12{ENTER}"},
      {101, 31, -1, false, u"{TAB 2} {TAB 16} {ENTER}"},
      {116, 45, 100, true, u"{TAB} ~{TAB}100{TAB}{TAB 17} {TAB 15} {ENTER}"},
      {-1, -1, 0, false, u"~{TAB}0{TAB}{ENTER}"},
      {9, 31, -1, false, u"{TAB} {TAB 10} {UP} {TAB 19} {ENTER}"},
      {8, 31, -1, false, u"{TAB} {TAB 9} {UP 9} {TAB 19} {ENTER}"},
      {-1, -1, -1, false, u"{ENTER}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.keys));
    EXPECT_EQ(Narrow(ComposeLineAttrKeys(c.c, c.t, c.w, c.control)), Narrow(c.keys));
  }
}

// A host on the simulated desktop: its main window opens the dialog when
// Alt+S, then C reaches it, and the dialog closes on Enter.
class SimHost {
 public:
  SimHost(platform::sim::SimPlatform& sim, bool opensDialog, bool colour1Control)
      : sim_(sim), opensDialog_(opensDialog), colour1Control_(colour1Control) {
    main = sim.desktop.Add({u"plan.jww - jw_win"});
    sim.keyboard.OnEvent([this](const SimEvent& e) { React(e); });
  }

  WindowHandle OpenDialog() {
    dialog = sim_.desktop.Add({u"線属性", main});
    if (colour1Control_) sim_.desktop.Add({u"線  色  １", 0, dialog});
    return dialog;
  }

  WindowHandle main = 0;
  WindowHandle dialog = 0;
  bool closesOnEnter = true;

 private:
  void React(const SimEvent& e) {
    if (e.kind != Kind::KeyDown) return;
    if (e.window == main && e.key == 'S' && lastDown_ == kAltKey) altS_ = true;
    if (e.window == main && e.key == 'C' && altS_ && opensDialog_) OpenDialog();
    if (e.key != 'S' && e.key != kAltKey) altS_ = false;
    if (e.key == 0x0D && e.window == dialog && dialog && closesOnEnter) {
      sim_.desktop.Close(dialog);
      dialog = 0;
    }
    lastDown_ = e.key;
  }

  platform::sim::SimPlatform& sim_;
  bool opensDialog_, colour1Control_;
  bool altS_ = false;
  std::uint8_t lastDown_ = 0;
};

// The events that SendKeys gives for `keys` into `window`: its activation,
// then the playback with every key event reaching that window.
SimEventLog SentTo(WindowHandle window, std::u16string_view keys) {
  SimEventLog events = {SimEvent::Activation(Kind::Show, window),
                        SimEvent::Activation(Kind::Foreground, window)};
  platform::sim::SimPlatform separate;
  PlayKeyString(keys);
  for (SimEvent e : separate.log) {
    if (e.kind != Kind::Wait) e.window = window;
    events.push_back(e);
  }
  return events;
}

SimEventLog Concatenated(std::initializer_list<SimEventLog> parts) {
  SimEventLog all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Key-ups go to whichever window has the focus by then (the dialog that an
// Enter closed has none), so only the key-downs' windows are compared.
std::string Mismatch(SimEventLog expected, const SimEventLog& actual) {
  for (SimEvent& e : expected)
    if (e.kind == Kind::KeyUp) e.window = platform::sim::kAnyWindow;
  const std::string held = platform::sim::KeysHeld(actual);
  if (!held.empty()) return "held at the end: " + held;
  return platform::sim::Differences(expected, actual);
}

class LineAttrClick : public ::testing::Test {
 protected:
  platform::sim::SimPlatform sim;
  ScopedKeyWait keyWait{0.2};
  ScopedTargetWnd target{0};  // whatever a click leaves is put back
};

TEST_F(LineAttrClick, OpensTheDialogAndTypesThePurpose) {
  for (bool control : {false, true}) {
    SCOPED_TRACE(control);
    sim.log.clear();
    SimHost host(sim, true, control);
    TargetWnd = host.main;
    SetHostLineAttributes(3, 2, 50);
    const WindowHandle dialog = host.main + 1;  // the next handle given
    const std::u16string_view keys = control ? u"{TAB} ~{TAB}50{TAB}{TAB} {TAB 4} 1{TAB 1} {ENTER}"
                                             : u"~{TAB}50{TAB}{TAB} {TAB 4} 1{TAB 1} {ENTER}";
    EXPECT_EQ(Mismatch(Concatenated({SentTo(host.main, u"@SC"), SentTo(dialog, keys)}), sim.log),
              "");
    EXPECT_EQ(TargetWnd, host.main);
    EXPECT_EQ(host.dialog, 0u);  // the final Enter closed it
    sim.desktop.Close(host.main);
  }
}

TEST_F(LineAttrClick, ClosesADialogLeftOpenFirst) {
  SimHost host(sim, true, false);
  const WindowHandle leftOpen = host.OpenDialog();
  TargetWnd = host.main;
  SetHostLineAttributes(101, -1, -1);
  EXPECT_EQ(
      Mismatch(Concatenated({SentTo(leftOpen, u"{ENTER}"), SentTo(host.main, u"@SC"),
                             SentTo(host.dialog ? host.dialog : leftOpen + 1, u"{TAB 2} {ENTER}")}),
               sim.log),
      "");
  EXPECT_EQ(TargetWnd, host.main);
}

// A host that reads the Enter late: the dialog left open stays a few polls
// after it. Alt+S, C waits until it is gone, so that the old dialog cannot
// take the new keys.
TEST_F(LineAttrClick, WaitsForTheDialogLeftOpenToClose) {
  SimHost host(sim, true, false);
  const WindowHandle leftOpen = host.OpenDialog();
  host.closesOnEnter = false;
  TargetWnd = host.main;
  int closedAt = 0;
  // The first look at Esc is the Enter's playback; then the closing wait.
  sim.keyboard.EscRule([&](int poll) {
    if (poll == 4) {
      sim.desktop.Close(leftOpen);
      host.dialog = 0;
      host.closesOnEnter = true;
      closedAt = static_cast<int>(sim.log.size());
    }
    return false;
  });
  SetHostLineAttributes(101, -1, -1);
  const SimEventLog polls(3, SimEvent::WaitOf(0.01));  // before each look that found it open
  EXPECT_EQ(Mismatch(Concatenated({SentTo(leftOpen, u"{ENTER}"), polls, SentTo(host.main, u"@SC"),
                                   SentTo(leftOpen + 1, u"{TAB 2} {ENTER}")}),
                     sim.log),
            "");
  EXPECT_GT(closedAt, 0);
}

TEST_F(LineAttrClick, ADialogThatNeverClosesIsWaitedForAFewSecondsOnly) {
  SimHost host(sim, true, false);
  host.OpenDialog();
  host.closesOnEnter = false;
  TargetWnd = host.main;
  SetHostLineAttributes(101, -1, -1);
  double waited = 0;
  for (const SimEvent& e : sim.log)
    if (e.kind == Kind::Wait && e.seconds == 0.01) waited += e.seconds;
  EXPECT_NEAR(waited, 3.0, 0.02);
}

TEST_F(LineAttrClick, EscWhileTheDialogLeftOpenClosesEndsTheClick) {
  SimHost host(sim, true, false);
  host.OpenDialog();
  host.closesOnEnter = false;
  TargetWnd = host.main;
  sim.keyboard.EscRule([](int poll) { return poll >= 3; });
  SetHostLineAttributes(101, -1, -1);
  for (const SimEvent& e : sim.log) EXPECT_NE(e.window, host.main) << platform::sim::Readable(e);
  EXPECT_EQ(TargetWnd, host.main);
}

TEST_F(LineAttrClick, AllValuesUnspecifiedSendsNothing) {
  SimHost host(sim, true, false);
  TargetWnd = host.main;
  SetHostLineAttributes(-1, -1, -1);
  EXPECT_TRUE(sim.log.empty());
  EXPECT_EQ(sim.keyboard.EscPolls(), 0);
}

// The wait for the dialog pauses between its searches, so that it costs no
// processor time however long it lasts.
constexpr double kDialogPoll = 0.01;

TEST_F(LineAttrClick, EscEndsTheWaitForADialogThatNeverOpens) {
  SimHost host(sim, false, false);
  TargetWnd = host.main;
  sim.keyboard.EscRule([](int poll) { return poll >= 5; });
  EXPECT_EQ(SetHostLineAttributes(2, -1, -1), ClickEnd::Stopped);
  const SimEventLog pauses(2, SimEvent::WaitOf(kDialogPoll));
  EXPECT_EQ(Mismatch(Concatenated({SentTo(host.main, u"@SC"), pauses}), sim.log), "");
  EXPECT_EQ(sim.keyboard.EscPolls(), 5);
  EXPECT_EQ(TargetWnd, host.main);
}

// The playback of "@SC" looks at Esc before each of its two groups; the
// wait for the dialog's first cycle is the third look.
constexpr int kPollsOfAltSC = 2;

TEST_F(LineAttrClick, EscInTheCycleThatFindsTheDialogStillEndsTheClick) {
  SimHost host(sim, true, false);
  TargetWnd = host.main;
  sim.keyboard.EscRule([](int poll) { return poll > kPollsOfAltSC; });
  SetHostLineAttributes(2, -1, -1);
  EXPECT_EQ(Mismatch(SentTo(host.main, u"@SC"), sim.log), "");
  EXPECT_NE(host.dialog, 0u);
  EXPECT_EQ(sim.keyboard.EscPolls(), kPollsOfAltSC + 1);
}

TEST_F(LineAttrClick, EscHeldFromTheStartSendsNoKey) {
  SimHost host(sim, true, false);
  TargetWnd = host.main;
  sim.keyboard.HoldEsc(true);
  SetHostLineAttributes(2, -1, -1);
  const SimEventLog expected = {SimEvent::Activation(Kind::Show, host.main),
                                SimEvent::Activation(Kind::Foreground, host.main),
                                SimEvent::WaitOf(0.2)};
  EXPECT_EQ(platform::sim::Differences(expected, sim.log), "");
  EXPECT_EQ(host.dialog, 0u);
  EXPECT_EQ(TargetWnd, host.main);
}

// Nothing could open the dialog: the click says so at once, rather than
// wait for one until the user holds Esc; a dialog opened by hand is not
// typed into either.
TEST_F(LineAttrClick, WithoutAHostWindowTheClickSaysSoAndSendsNothing) {
  SimHost host(sim, false, false);
  host.OpenDialog();
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "the host's window has closed" : "no host window found");
    TargetWnd = closed ? host.main : 0;
    if (closed) sim.desktop.Close(host.main);
    EXPECT_EQ(SetHostLineAttributes(-1, 15, -1), ClickEnd::NoHost);
    EXPECT_TRUE(sim.log.empty()) << platform::sim::Readable(sim.log.front());
    EXPECT_EQ(sim.keyboard.EscPolls(), 0);
  }
  EXPECT_EQ(ClickEndMessage(ClickEnd::NoHost), u"CADのウィンドウがありません");
}

TEST_F(LineAttrClick, ADialogThatVanishesBeforeTheTypingGetsNothing) {
  SimHost host(sim, false, false);
  TargetWnd = host.main;
  sim.keyboard.EscRule([&](int poll) {
    if (poll == kPollsOfAltSC + 1) host.OpenDialog();
    if (poll == kPollsOfAltSC + 2) sim.desktop.Close(host.dialog);
    return false;
  });
  EXPECT_EQ(SetHostLineAttributes(2, -1, -1), ClickEnd::DialogClosed);
  EXPECT_EQ(
      Mismatch(Concatenated({SentTo(host.main, u"@SC"), {SimEvent::WaitOf(kDialogPoll)}}), sim.log),
      "");
  EXPECT_EQ(TargetWnd, host.main);
}

}  // namespace
