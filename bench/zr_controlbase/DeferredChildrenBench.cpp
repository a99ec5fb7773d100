// What making every control of a skin tree costs when its top-level control holds children made
// only on demand: 64 of them, each the top of a chain of 9 levels of skins holding 3 children of
// the next (9,841 controls each), in a 65 KB document. The top-level control is made, then every
// child made on demand, as the content lint makes them, and the whole tree is let go again; the
// bound of the controls under one top-level control refuses the children that do not fit. Beside
// it, the same tree with one such child, which fits. Each run reports the controls that were
// made and whether one was refused.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "bench/support/Floors.h"
#include "tests/support/ControlBaseServicesDouble.h"
#include "tests/support/FixedAdvanceMeasurementRenderer.h"
#include "tests/zr_storage/ConstructedSkinTrees.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

constexpr size_t kLevels = 9;
constexpr size_t kChildren = 3;

// A control of no class of its own.
class LPlainControl : public LControl {
 public:
  using LControl::LControl;
};

// The control and the controls of the tree below it.
int64_t CountTree(const LControl &control) {
  int64_t count = 1;
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    count += CountTree(*control.GetChildList().GetConstAt(static_cast<uint32_t>(i),
                                                          kOrderInsertion));
  }
  return count;
}

void MakeEveryControl(benchmark::State &state, size_t pages) {
  Testing::CControlBaseServicesDouble services;
  services.mMeasurementRenderer = new Testing::CFixedAdvanceMeasurementRenderer();
  const CAutoApplicationServices installed(&services);
  const std::string document = Testing::ConstructedDeferredPages(pages, kLevels, kChildren);
  const std::vector<uint8_t> bytes(document.begin(), document.end());
  RCPtr<LApplicationDescriptor> application;
  ControlSkinMap skins;
  std::string error;
  if (JsonDescriptorReader::ReadApplicationDocument(application, skins, L"::", L"Application.dsc",
                                                    bytes, &error) < 0) {
    state.SkipWithError(("the tree did not load: " + error).c_str());
    return;
  }
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, application->GetName());
  factory->SetApplicationDescriptor(application);
  factory->SetCurrentSkinIndex(0);
  factory->RegisterControlClass(L"Deep.Pages", &LControl::Create<LPlainControl>);
  for (size_t level = 0; level < kLevels; ++level) {
    factory->RegisterControlClass(FromUtf8(Testing::ConstructedClass(level)),
                                  &LControl::Create<LPlainControl>);
  }
  services.mControlFactory = factory;
  const RCPtr<LControlDescriptor> top = factory->FindDescriptor(L"root", nullptr);
  if (top.IsNull() || top->GetSkin().IsNull()) {
    state.SkipWithError("the tree has no top-level control \"root\"");
    return;
  }
  const ControlDescriptorList &children = top->GetSkin()->GetSubControls();
  int64_t made = 0;
  bool refused = false;
  for (auto _ : state) {
    RCPtr<LControl> root;
    factory->CreateControlWithRootWindow(root, top, nullptr);
    refused = false;
    try {
      for (int32_t i = 0; i < children.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
        if (LControl::IsDeferredCreate(child)) root->GetOrCreateChild(child->GetControlName());
      }
    } catch (const std::runtime_error &) {
      refused = true;
    }
    state.PauseTiming();
    made = CountTree(*root);
    state.ResumeTiming();
    root->Close();
    root = nullptr;
  }
  services.mControlFactory = nullptr;
  state.counters["controls"] = static_cast<double>(made);
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["document_KB"] = static_cast<double>(document.size()) / 1024.0;
}
BENCHMARK_CAPTURE(MakeEveryControl, OnePage, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeEveryControl, SixtyFourPages, 64)->Unit(benchmark::kMillisecond);
// The bound lets one page be made and refuses the second before it makes a control.
ZR_BENCHMARK_FLOOR("MakeEveryControl/SixtyFourPages", "MakeEveryControl/OnePage", 1.5);

}  // namespace
}  // namespace ZR
