#include "support/keys/KeysDryRun.h"

#include "common/MyFunc.h"
#include "platform/Encoding.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"

namespace {

// Hands each step's line on as it comes.
class LineRecorder : public PlaybackObserver {
 public:
  explicit LineRecorder(const DryRunLine& line) : line_(line) {}
  void Group(std::u16string_view group) override { Put(u"group " + std::u16string(group)); }
  void KeyWaitStarts(double seconds) override { Put(u"wait " + FloatToText(seconds)); }
  void PauseStarts(double seconds) override { Put(u"pause " + FloatToText(seconds)); }
  void Stopped() override { Put(u"stop"); }
  void Put(std::u16string_view text) {
    if (!failed && !line_(text)) failed = true;
  }
  bool failed = false;

 private:
  const DryRunLine& line_;
};

}  // namespace

bool DryRunKeyString(std::u16string_view keys, double keyWait, const DryRunLine& line) {
  platform::sim::SimPlatform sim;
  LineRecorder recorder(line);
  // Every step is handed on at once and not kept: a repeat count of two
  // thousand million streams its lines in constant memory.
  sim.keyboard.OnEvent([&](const platform::sim::SimEvent& event) {
    recorder.Put(platform::Utf8ToUtf16(platform::sim::Describe(event)));
    sim.log.clear();
  });
  // Output that fails stops the playback at its next wait, as Esc would.
  sim.keyboard.EscRule([&](int) {
    sim.log.clear();
    return recorder.failed;
  });
  ScopedPlaybackObserver observe(recorder);
  ScopedKeyWait wait(keyWait);
  PlayKeyString(keys);
  return !recorder.failed;
}

std::vector<std::u16string> DryRunKeyString(std::u16string_view keys, double keyWait) {
  std::vector<std::u16string> lines;
  DryRunKeyString(keys, keyWait, [&](std::u16string_view text) {
    lines.emplace_back(text);
    return true;
  });
  return lines;
}
