// One full repaint of the editor's main view through its real control tree: "mainControl" made
// from the program's embedded descriptor with the program's control classes, a pattern project
// in the program's engine, 1190 x 725 at 96 DPI, painted by the cairo renderer into an image
// surface. The program links zr_render's scene benchmarks too, so that this one runs next to the
// same scene drawn straight through cairo and Pango (BM_MainViewStraightThroughCairo).
//
// Reading the program's built-in descriptor as the program does at every start (a new control
// factory, installed as the source of skin components, loads it from the resources), next to
// the JSON library parsing the same bytes into its default document and nothing more.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "bench/support/Floors.h"
#include "bench/trx88_ui/MainViewBenchHost.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/System/AssetLoader.h"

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

void BM_LoadApplicationDescriptor(benchmark::State &state) {
  RegisterProgramResources();
  for (auto _ : state) {
    ControlFactoryRCPtr factory;
    LControlFactory::Create(factory, L"TRX88 Editor");
    ZRRESULT loaded = E_FAIL;
    {
      const CAutoSkinComponentSource source(factory.Get());
      loaded = factory->LoadApplicationDescriptor(StringT<wchar_t, char>(SkinFolder::kResourceFolder),
                                                  kStringTableEnglish);
    }
    if (loaded != S_OK) {
      state.SkipWithError("the built-in descriptor could not be read");
      break;
    }
    benchmark::DoNotOptimize(factory.Get());
    // The program keeps its factory for its whole life: taking it down is no part of a start.
    state.PauseTiming();
    factory = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadApplicationDescriptor)->Unit(benchmark::kMillisecond);

void BM_ParseApplicationDescriptorJson(benchmark::State &state) {
  RegisterProgramResources();
  const uint8_t *data = nullptr;
  uint32_t size = 0;
  if (LoadResourceData(StringT<wchar_t, char>(L"Application.dsc"),
                       StringT<wchar_t, char>(SkinFolder::kJsonResourceType), data, size) != 0) {
    state.SkipWithError("the built-in descriptor is missing");
    return;
  }
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(data, data + size);
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BM_ParseApplicationDescriptorJson)->Unit(benchmark::kMillisecond);
// About 1.8 to 1.9 on an idle core.
ZR_BENCHMARK_FLOOR("BM_LoadApplicationDescriptor", "BM_ParseApplicationDescriptorJson", 2.0);

}  // namespace
}  // namespace ZR::Testing
