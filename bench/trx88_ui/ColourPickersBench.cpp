// The colour pickers' images in the editor's main view, each next to its baseline in one run:
// the square and hue strip drawn pixel by pixel as every picker drew them before they were
// shared (the reference copies below).
// - BM_ColourSquare: one square drawn by the reference loop, drawn by the view's own drawing,
//   and taken from the shared squares of the latest hues;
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
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "bench/trx88_ui/MainViewBenchHost.h"

namespace ZR::Testing {
namespace {

// The square as every picker drew it for itself.
ConstRCPtr<LBitmap> ReferencePaletteBitmap(float hue) {
  const int32_t side = LColorPaletteView::kImageSize;
  BitmapInMemoryWriter writer({side, side});
  const float size = static_cast<float>(side);
  ColorRGBA color;
  for (int32_t i = 0; i < side; ++i) {
    const float value = 1.0f - static_cast<float>(i) / size;
    for (int32_t j = 0; j < side; ++j) {
      color.FromHSV(hue, static_cast<float>(j) / size, value);
      writer.SetPixel(j, i, color.ToARGB());
    }
  }
  return writer.GetBitmap();
}

// The hue strip as every picker drew it for itself.
ConstRCPtr<LBitmap> ReferenceHueStripBitmap() {
  const int32_t side = LColorPaletteView::kImageSize;
  BitmapInMemoryWriter writer({side, side});
  ColorRGBA color;
  for (int32_t i = 0; i < side; ++i) {
    color.FromHSV(1.0f - static_cast<float>(i) / static_cast<float>(side), 1.0f, 1.0f);
    const uint32_t argb = color.ToARGB();
    for (int32_t j = 0; j < side; ++j) writer.SetPixel(j, i, argb);
  }
  return writer.GetBitmap();
}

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
  const ConstRCPtr<LBitmap> image = ReferencePaletteBitmap(static_cast<float>(HueOf(palette)));
  if (!square.IsNull()) square->UpdateAllLookParts(image, kResizeStretch, true);
}

void BM_ColourSquare(benchmark::State &state) {
  const int64_t way = state.range(0);
  const float hue = 0.3f;
  if (!SamePixels(*ReferencePaletteBitmap(hue), *LColorPaletteView::RenderPaletteBitmap(hue)) ||
      !SamePixels(*ReferencePaletteBitmap(hue), *LColorPaletteView::GetSharedPaletteBitmap(hue)) ||
      !SamePixels(*ReferenceHueStripBitmap(), *LColorPaletteView::GetSharedHueStripBitmap())) {
    state.SkipWithError("the view's images differ from the reference drawing");
    return;
  }
  for (auto _ : state) {
    ConstRCPtr<LBitmap> image;
    if (way == 0) {
      image = ReferencePaletteBitmap(hue);
    } else if (way == 1) {
      image = LColorPaletteView::RenderPaletteBitmap(hue);
    } else {
      image = LColorPaletteView::GetSharedPaletteBitmap(hue);
    }
    benchmark::DoNotOptimize(image.Get());
  }
}
// way 0: the reference loop; 1: the view's drawing; 2: the shared square of a recent hue.
BENCHMARK(BM_ColourSquare)->ArgName("way")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
          slider->UpdateAllLookParts(ReferenceHueStripBitmap(), kResizeStretch, true);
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
