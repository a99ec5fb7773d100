// The colour pickers' images in the editor's main view, each next to its baseline in one run:
// the square and hue strip drawn anew (LColorPaletteView::RenderPaletteBitmap and
// RenderHueStripBitmap) by every picker for itself, as they were before they were shared.
// - BM_ColourSquare: one square drawn anew, and taken from the shared squares of the latest
//   hues;
// - BM_OpenMainViewColourPickers: making the main view, whose editors hold a picker per colour, all of
//   them closed; with reference=1 every picker also draws its square and hue strip and hands
//   them to its looks, the work each did when it joined the window;
// - BM_IdlePassDeliveringProjectColours: the idle pass that delivers a loaded project whose pad
//   colours differ from the shown ones; with reference=1 every picker whose hue changed also
//   draws its square again and hands it to its looks, the work each did on a hue change.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Panel/UI/ColorPaletteView.h"
#include "bench/trx88_ui/MainViewBenchHost.h"

namespace ZR::Testing {
namespace {

bool SamePixels(const LBitmap &a, const LBitmap &b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int32_t y = 0; y < a.GetSize().height; ++y) {
    for (int32_t x = 0; x < a.GetSize().width; ++x) {
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    }
  }
  return true;
}

void CollectPalettes(const RCPtr<LControl> &control, std::vector<RCPtr<LColorPaletteView>> &out) {
  if (control.IsNull()) return;
  if (auto *palette = dynamic_cast<LColorPaletteView *>(control.Get())) {
    out.emplace_back(palette);
  }
  for (int32_t i = 0; i < control->GetChildCount(); ++i) {
    CollectPalettes(control->GetChildAt(static_cast<uint32_t>(i)), out);
  }
}

double HueOf(const LColorPaletteView &palette) {
  const RCPtr<LControl> &slider = palette.GetChild(L"hueSlider");
  return slider.IsNull() ? 0.0 : slider->NormalizedToRange(slider->GetValue());
}

// What a picker did for its square at every hue change.
void ReferenceSquareWork(const LColorPaletteView &palette) {
  const RCPtr<LControl> &square = palette.GetChild(L"colorLocationLabel");
  const ConstRCPtr<LBitmap> image =
      LColorPaletteView::RenderPaletteBitmap(static_cast<float>(HueOf(palette)));
  if (!square.IsNull()) square->UpdateAllLookParts(image, kResizeStretch, true);
}

void BM_ColourSquare(benchmark::State &state) {
  const bool shared = state.range(0) != 0;
  const float hue = 0.3f;
  if (!SamePixels(*LColorPaletteView::RenderPaletteBitmap(hue),
                  *LColorPaletteView::GetSharedPaletteBitmap(hue)) ||
      !SamePixels(*LColorPaletteView::RenderHueStripBitmap(),
                  *LColorPaletteView::GetSharedHueStripBitmap())) {
    state.SkipWithError("the shared images differ from the ones drawn anew");
    return;
  }
  for (auto _ : state) {
    const ConstRCPtr<LBitmap> image = shared ? LColorPaletteView::GetSharedPaletteBitmap(hue)
                                             : LColorPaletteView::RenderPaletteBitmap(hue);
    benchmark::DoNotOptimize(image.Get());
  }
}
BENCHMARK(BM_ColourSquare)->ArgName("shared")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_OpenMainViewColourPickers(benchmark::State &state) {
  const bool reference = state.range(0) != 0;
  size_t pickers = 0;
  for (auto _ : state) {
    CMainViewBenchHost host;
    if (!host.OpenOrSkip(state)) return;
    std::vector<RCPtr<LColorPaletteView>> palettes;
    CollectPalettes(host.Root(), palettes);
    pickers = palettes.size();
    if (reference) {
      for (const RCPtr<LColorPaletteView> &palette : palettes) {
        ReferenceSquareWork(*palette);
        const RCPtr<LControl> &slider = palette->GetChild(L"hueSlider");
        if (!slider.IsNull()) {
          slider->UpdateAllLookParts(LColorPaletteView::RenderHueStripBitmap(), kResizeStretch,
                                     true);
        }
      }
    }
    palettes.clear();
    state.PauseTiming();
    host.Close();
    state.ResumeTiming();
  }
  state.counters["pickers"] = static_cast<double>(pickers);
  if (pickers == 0) state.SkipWithError("the main view holds no colour picker");
}
BENCHMARK(BM_OpenMainViewColourPickers)->ArgName("reference")->DenseRange(0, 1)->Unit(
    benchmark::kMillisecond);

void BM_IdlePassDeliveringProjectColours(benchmark::State &state) {
  const bool reference = state.range(0) != 0;
  const Trx88Wire::ProjectBytes before = Trx88Wire::MakePatternProject(6);
  const Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(5);
  CMainViewBenchHost host;
  if (!host.OpenOrSkip(state)) return;
  std::vector<RCPtr<LColorPaletteView>> palettes;
  CollectPalettes(host.Root(), palettes);
  std::vector<double> hues(palettes.size());
  size_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = host.Load(before);
    host.IdlePass();
    for (size_t i = 0; i < palettes.size(); ++i) hues[i] = HueOf(*palettes[i]);
    const bool reloaded = loaded && host.Load(project);
    state.ResumeTiming();
    host.IdlePass();
    changed = 0;
    for (size_t i = 0; i < palettes.size(); ++i) {
      if (HueOf(*palettes[i]) == hues[i]) continue;
      ++changed;
      if (reference) ReferenceSquareWork(*palettes[i]);
    }
    if (!reloaded) {
      state.SkipWithError("the engine refused a value of the project");
      break;
    }
  }
  state.counters["pickers"] = static_cast<double>(palettes.size());
  state.counters["newHues"] = static_cast<double>(changed);
  if (changed == 0) state.SkipWithError("no picker was given a new hue");
  palettes.clear();
  host.Close();
}
BENCHMARK(BM_IdlePassDeliveringProjectColours)
    ->ArgName("reference")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ZR::Testing
