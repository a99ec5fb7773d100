// The pad grid's groups in the editor's main view, through its real control tree:
// - one full repaint with a group on every row (a chromatic keyboard over rows 0 and 1, scaled
//   keyboards on rows 2 and 3, a drum block over rows 4 to 7) while a drum preset is dragged
//   over the free block beside it, its drop outline and its image showing; it runs next to
//   BM_MainViewThroughControlTree and zr_render's scene straight through cairo and Pango
//   (BM_MainViewStraightThroughCairo), linked into the same program;
// - the idle pass that delivers a loaded project to the view when every pad's group byte
//   changed (64 announcements, each rebuilding the group buttons), for a project with eight
//   groups (a scaled keyboard on every row) and for the same project without groups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "Panel/UI/PadGroups.h"
#include "bench/support/Floors.h"
#include "bench/trx88_ui/MainViewBenchHost.h"

namespace ZR::Testing {
namespace {

// How far above the pointer the grid looks for the pad a preset is dropped on, at 96 DPI.
constexpr int32_t kBenchDropPointAbove = 23;

// The pattern project with only the given group bytes: (pad, byte) pairs, every other pad 0.
Trx88Wire::ProjectBytes ProjectWithGroups(
    uint32_t seed, std::initializer_list<std::pair<int32_t, uint8_t>> groups) {
  Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(seed);
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    const uint8_t none = 0;
    Trx88Wire::SetProjectValue(project, PadParamId(pad, kPadParamGroupByte),
                               std::span<const uint8_t>(&none, 1));
  }
  for (const auto &[pad, groupByte] : groups) {
    Trx88Wire::SetProjectValue(project, PadParamId(pad, kPadParamGroupByte),
                               std::span<const uint8_t>(&groupByte, 1));
  }
  return project;
}

// Whether a white (the drop outline's colour) pixel lies within two pixels of the point.
bool WhiteNear(const LPixelBuffer<int32_t> &picture, PointT<int32_t> point) {
  for (int32_t dy = -2; dy <= 2; ++dy) {
    for (int32_t dx = -2; dx <= 2; ++dx) {
      const int32_t x = point.x + dx;
      const int32_t y = point.y + dy;
      if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight()) continue;
      if ((static_cast<uint32_t>(ReadPixel(picture, x, y)) & 0xFFFFFFu) == 0xFFFFFFu) return true;
    }
  }
  return false;
}

void BM_MainViewWithGroupsAndDropPreview(benchmark::State &state) {
  CMainViewBenchHost host;
  const Trx88Wire::ProjectBytes project = ProjectWithGroups(
      3, {{0, MakeGroupByte(kPadPresetChromaticKeyboard, 1)},
          {16, MakeGroupByte(kPadPresetScaledKeyboard, 2)},
          {24, MakeGroupByte(kPadPresetScaledKeyboard, 3)},
          {32, MakeGroupByte(kPadPresetDrum, 4)}});
  if (!host.OpenOrSkip(state, &project)) return;
  host.IdlePass();
  const RCPtr<LControl> grid = FindByPath(host.Root(), "viewDevice/customPadsPanel");
  const RCPtr<LControl> label =
      FindByPath(host.Root(), "viewDevice/padPresetsPanel/drumPadLabel");
  if (grid.IsNull() || label.IsNull() || grid->GetChild(L"pad37").IsNull() ||
      grid->GetChild(L"pad61").IsNull()) {
    state.SkipWithError("the grid or the drum preset is missing");
    host.Close();
    return;
  }
  // The drum preset pressed on its label and moved, in steps, until the grid's drop point lies
  // in the upper part of pad 36 (the free block's bottom left); the button stays down.
  const RectT<int32_t> labelRect = WindowRectOf(*label);
  const PointT<int32_t> press{labelRect.x + labelRect.width / 2,
                              labelRect.y + labelRect.height / 2};
  const RectT<int32_t> anchor = WindowRectOf(*grid->GetChild(L"pad37"));
  const PointT<int32_t> target{anchor.x + anchor.width / 2,
                               anchor.y + anchor.height / 4 + kBenchDropPointAbove};
  host.PointerTo(press);
  host.LeftButton(true, press);
  for (int step = 1; step <= 5; ++step) {
    host.PointerTo({press.x + (target.x - press.x) * step / 5,
                    press.y + (target.y - press.y) * step / 5});
  }
  host.IdlePass();
  // The first paint loads the artwork and the fonts; the benchmark times warm repaints. The
  // outline must be there: its top left corner lies two pixels out from pad 60's.
  host.Paint();
  const RectT<int32_t> corner = WindowRectOf(*grid->GetChild(L"pad61"));
  const RCPtr<LPixelBuffer<int32_t>> picture = host.ReadBack("groups_and_drop_preview");
  if (picture.IsNull() || !WhiteNear(*picture, {corner.x - 2 + corner.width / 2, corner.y - 2})) {
    state.SkipWithError("no drop outline shows over the free block");
    host.LeftButton(false, target);
    host.Close();
    return;
  }
  for (auto _ : state) host.Paint();
  host.LeftButton(false, target);
  host.Close();
}
BENCHMARK(BM_MainViewWithGroupsAndDropPreview)->Unit(benchmark::kMillisecond);
ZR_BENCHMARK_FLOOR("BM_MainViewWithGroupsAndDropPreview", "BM_MainViewStraightThroughCairo", 1.1);

// Delivered one change at a time (each group byte in a notification of its own, as a project
// fetched from the controller arrives), or as the one list in which the engine announces a
// loaded project file; either way the grid rebuilds its group buttons once in the pass.
void BM_IdlePassDeliveringLoadedProject(benchmark::State &state) {
  const bool grouped = state.range(0) != 0;
  const bool asOneList = state.range(1) != 0;
  // Eight scaled keyboards, one on each row, numbered 1 to 8; or none.
  const Trx88Wire::ProjectBytes project =
      grouped ? ProjectWithGroups(5, {{0, MakeGroupByte(kPadPresetScaledKeyboard, 1)},
                                      {8, MakeGroupByte(kPadPresetScaledKeyboard, 2)},
                                      {16, MakeGroupByte(kPadPresetScaledKeyboard, 3)},
                                      {24, MakeGroupByte(kPadPresetScaledKeyboard, 4)},
                                      {32, MakeGroupByte(kPadPresetScaledKeyboard, 5)},
                                      {40, MakeGroupByte(kPadPresetScaledKeyboard, 6)},
                                      {48, MakeGroupByte(kPadPresetScaledKeyboard, 7)},
                                      {56, MakeGroupByte(kPadPresetScaledKeyboard, 8)}})
              : ProjectWithGroups(5, {});
  // What the view shows before each load: another project, whose every group byte differs from
  // the loaded one's without making a group (kind 0, number 31), so that all 64 arrive.
  Trx88Wire::ProjectBytes before = Trx88Wire::MakePatternProject(6);
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    const uint8_t other = kGroupNumberMask;
    Trx88Wire::SetProjectValue(before, PadParamId(pad, kPadParamGroupByte),
                               std::span<const uint8_t>(&other, 1));
  }
  CMainViewBenchHost host;
  if (!host.OpenOrSkip(state)) return;
  const RCPtr<LControl> grid = FindByPath(host.Root(), "viewDevice/customPadsPanel");
  const int32_t padChildren = grid.IsNull() ? 0 : grid->GetChildCount();
  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = host.Load(before);
    host.IdlePass();
    const bool reloaded = loaded && host.Load(project);
    if (asOneList) {
      // The values are in place; the list announces all of them again, group bytes included.
      host.IdlePass();
      host.AnnounceAllValues();
    }
    state.ResumeTiming();
    host.IdlePass();
    if (!reloaded) {
      state.SkipWithError("the engine refused a value of the project");
      break;
    }
  }
  // The view built what the project holds: a group button per group beside the pads.
  if (!grid.IsNull() && grid->GetChildCount() != padChildren + (grouped ? 8 : 0)) {
    state.SkipWithError("the grid does not show the project's groups");
  }
  host.Close();
}
BENCHMARK(BM_IdlePassDeliveringLoadedProject)
    ->ArgNames({"groups", "list"})
    ->Args({0, 0})
    ->Args({8, 0})
    ->Args({0, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ZR::Testing
