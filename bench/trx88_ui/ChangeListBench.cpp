// The idle pass that delivers one list of changed values to the editor's main view (the fader
// strip, the main control with the modules and editors behind it, the pad grid), for lists of
// 63, 126, 252, 504 and 630 values: the ids from 0 up, pads first, as the engine announces a
// change of several values at once. The project has no pad groups, so that the grid's rebuild
// after the group bytes stays small beside the reading. Reading a list must cost time linear in
// its length, so each list is set beside the 63 values' one with a goal of 1.2 times the linear
// ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include "Panel/UI/PadGroups.h"
#include "bench/support/Floors.h"
#include "bench/trx88_ui/MainViewBenchHost.h"

namespace ZR::Testing {
namespace {

void BM_IdlePassDeliveringValueList(benchmark::State &state) {
  const auto count = static_cast<int32_t>(state.range(0));
  CMainViewBenchHost host;
  Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(7);
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    const uint8_t none = 0;
    Trx88Wire::SetProjectValue(project, PadParamId(pad, kPadParamGroupByte),
                               std::span<const uint8_t>(&none, 1));
  }
  if (!host.OpenOrSkip(state, &project)) return;
  host.IdlePass();
  for (auto _ : state) {
    state.PauseTiming();
    host.AnnounceValues(count);
    state.ResumeTiming();
    host.IdlePass();
  }
  state.SetItemsProcessed(state.iterations() * count);
  host.Close();
}
BENCHMARK(BM_IdlePassDeliveringValueList)
    ->Arg(63)
    ->Arg(126)
    ->Arg(252)
    ->Arg(504)
    ->Arg(630)
    ->Unit(benchmark::kMillisecond);
ZR_BENCHMARK_FLOOR("BM_IdlePassDeliveringValueList/126", "BM_IdlePassDeliveringValueList/63",
                   1.2 * 2);
ZR_BENCHMARK_FLOOR("BM_IdlePassDeliveringValueList/252", "BM_IdlePassDeliveringValueList/63",
                   1.2 * 4);
ZR_BENCHMARK_FLOOR("BM_IdlePassDeliveringValueList/504", "BM_IdlePassDeliveringValueList/63",
                   1.2 * 8);
ZR_BENCHMARK_FLOOR("BM_IdlePassDeliveringValueList/630", "BM_IdlePassDeliveringValueList/63",
                   1.2 * 10);

}  // namespace
}  // namespace ZR::Testing
