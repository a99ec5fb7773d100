// One full repaint of the editor's main view through its real control tree: "mainControl" made
// from the program's embedded descriptor with the program's control classes, a pattern project
// in the program's engine, 1190 x 725 at 96 DPI, painted by the cairo renderer into an image
// surface. The program links zr_render's scene benchmarks too, so that this one runs next to the
// same scene drawn straight through cairo and Pango (BM_MainViewStraightThroughCairo).
#include <benchmark/benchmark.h>

#include "bench/support/Floors.h"
#include "bench/trx88_ui/MainViewBenchHost.h"

namespace ZR::Testing {
namespace {

void BM_MainViewThroughControlTree(benchmark::State &state) {
  CMainViewBenchHost host;
  const Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(3);
  if (!host.OpenOrSkip(state, &project)) return;
  // The view takes the engine's announcements in the application's idle pass.
  host.IdlePass();
  // The first paint loads the artwork and the fonts; the benchmark times warm repaints.
  host.Paint();
  for (auto _ : state) host.Paint();
  host.Close();
}
BENCHMARK(BM_MainViewThroughControlTree)->Unit(benchmark::kMillisecond);
ZR_BENCHMARK_FLOOR("BM_MainViewThroughControlTree", "BM_MainViewStraightThroughCairo", 1.1);

}  // namespace
}  // namespace ZR::Testing
