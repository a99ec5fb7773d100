// One full repaint of the editor's main view through its real control tree: "mainControl" made
// from the program's embedded descriptor with the program's control classes, a pattern project
// in the program's engine, 1190 x 725 at 96 DPI, painted by the cairo renderer into an image
// surface. The program links zr_render's scene benchmarks too, so that this one runs next to the
// same scene drawn straight through cairo and Pango (BM_MainViewStraightThroughCairo).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/trx88_content/HeadlessSupport.h"

namespace ZR::Testing {
namespace {

// The content tests' headless host, used outside a test run: set up, kept while the benchmark
// paints, torn down.
class CMainViewHost final : public TContentRootTest {
 public:
  // False when the main view could not be made with the project in the engine.
  bool Open(uint32_t patternSeed) {
    SetUp();
    if (testing::Test::HasFailure()) return false;
    mRoot = OpenRoot("mainControl", kMainViewSize, 96);
    if (mRoot.IsNull()) return false;
    const Trx88Wire::ProjectBytes project = Trx88Wire::MakePatternProject(patternSeed);
    for (int id = 0; id < Trx88Wire::kProjectValueCount; ++id) {
      const std::vector<uint8_t> bytes = Trx88Wire::GetProjectValue(project, id);
      Variant value;
      if (bytes.size() == 1) {
        value = Variant::FromByte(bytes[0]);
      } else {
        std::vector<Variant> elements;
        for (uint8_t byte : bytes) elements.push_back(Variant::FromByte(byte));
        value.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
      }
      if (mServices.mEngine->SetParamValue(ParamDescriptor(id), value) < 0) return false;
    }
    // The view takes the engine's announcements in the application's idle pass.
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    mWindows.back()->ProcessLayoutQueue(INT32_MAX);
    return mCairo->InitRenderContextInfo({0, 0, kMainViewSize.width, kMainViewSize.height},
                                         nullptr, false, mContext) == S_OK &&
           !mContext.IsNull();
  }

  void Close() {
    mContext = nullptr;
    mRoot = nullptr;
    TearDown();
  }

  // A full repaint, as after a resize or when the whole view changes.
  void Paint() {
    mContext->GetUpdateRegion().Clear();
    mContext->GetUpdateRegion().AddRect(0, 0, kMainViewSize.width, kMainViewSize.height);
    mCairo->RenderStart(mContext);
    RectRegion region;
    region.AddRect(0, 0, kMainViewSize.width, kMainViewSize.height);
    mWindows.back()->Paint(region);
    mCairo->RenderFinish(mContext);
  }

 private:
  void TestBody() override {}

  RCPtr<LControl> mRoot;
  RCPtr<LRenderContextInfo> mContext;
};

void BM_MainViewThroughControlTree(benchmark::State &state) {
  static const bool registered = [] {
    RegisterEmbeddedResources_trx88_editor();
    RegisterEmbeddedResources_trx88_editor_artwork();
    return true;
  }();
  (void)registered;
  CMainViewHost host;
  if (!host.Open(3)) {
    state.SkipWithError("the main view could not be made");
    host.Close();
    return;
  }
  // The first paint loads the artwork and the fonts; the benchmark times warm repaints.
  host.Paint();
  for (auto _ : state) host.Paint();
  host.Close();
}
BENCHMARK(BM_MainViewThroughControlTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ZR::Testing
