// The cost of cutting and playing a long key string, per group, with a key
// wait of 0 on the recording keyboard: the playback's own overhead, without
// the waits that dominate a real run.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sim/SimPlatform.h"
#include "sendkey/SendKey1.h"

namespace {

// A purpose's typical key string, repeated; every shape of group occurs.
std::u16string LongKeyString(int repeats) {
  std::u16string keys;
  for (int i = 0; i < repeats; ++i)
    keys += u"{TAB} ~{TAB}50{TAB}{TAB 17} {UP 2} 1{TAB 4} ^@x{ENTER}";
  return keys;
}

void BM_PlayKeyString(benchmark::State& state) {
  const int repeats = static_cast<int>(state.range(0));
  const std::u16string keys = LongKeyString(repeats);
  platform::sim::SimPlatform sim;
  KeyWait = 0;
  for (auto _ : state) {
    sim.log.clear();
    PlayKeyString(keys);
    benchmark::DoNotOptimize(sim.log.data());
  }
  // Every group played, repetitions included, is preceded by one key wait.
  std::int64_t groups = 0;
  for (const auto& event : sim.log) groups += event.kind == platform::sim::SimEvent::Kind::Wait;
  state.SetItemsProcessed(state.iterations() * groups);
  state.counters["events"] = static_cast<double>(sim.log.size());
}
BENCHMARK(BM_PlayKeyString)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
