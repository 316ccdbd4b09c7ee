/*
 * Plays a key string through PlayKeyString on a simulated platform and returns what happened as
 * lines of text. Key events and observer callbacks append to one shared vector, so its order is
 * the order of the steps.
 */
#include "tools/tolvar-keys/KeysDryRun.h"

#include "common/MyFunc.h"
#include "platform/Encoding.h"
#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"

namespace {

class LineRecorder : public PlaybackObserver {
 public:
  explicit LineRecorder(std::vector<std::u16string>& lines) : lines_(lines) {}
  void Group(std::u16string_view group) override {
    lines_.push_back(u"group " + std::u16string(group));
  }
  void KeyWaitStarts(double seconds) override { lines_.push_back(u"wait " + FloatToText(seconds)); }
  void PauseStarts(double seconds) override { lines_.push_back(u"pause " + FloatToText(seconds)); }
  void Stopped() override { lines_.push_back(u"stop"); }

 private:
  std::vector<std::u16string>& lines_;
};

}  // namespace

std::vector<std::u16string> DryRunKeyString(std::u16string_view keys, double keyWait) {
  // Declared first so that it outlives sim and recorder, which both append to it by reference.
  std::vector<std::u16string> lines;
  platform::sim::SimPlatform sim;
  sim.keyboard.OnEvent([&](const platform::sim::SimEvent& event) {
    lines.push_back(platform::Utf8ToUtf16(platform::sim::Describe(event)));
  });
  LineRecorder recorder(lines);
  ScopedPlaybackObserver observe(recorder);
  // KeyWait outlives this call, so the earlier value is put back after the playback.
  const double savedWait = KeyWait;
  KeyWait = keyWait;
  PlayKeyString(keys);
  KeyWait = savedWait;
  return lines;
}
