#pragma once
// The content tests' headless host, used outside a test run by the editor's screen benchmarks:
// "mainControl" made from the program's embedded descriptor with the program's control classes,
// 1190 x 725 at 96 DPI, the program's engine behind it, painted by the cairo renderer into an
// image surface, driven through its root window's pointer entry points. Set up by Open, kept
// while the benchmark runs, torn down by Close.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/trx88_content/HeadlessSupport.h"

namespace ZR::Testing {

class CMainViewBenchHost final : public TContentRootTest {
 public:
  // False when the main view could not be made.
  bool Open() {
    RegisterProgramResources();
    SetUp();
    if (testing::Test::HasFailure()) return false;
    mRoot = OpenRoot("mainControl", kMainViewSize, 96);
    if (mRoot.IsNull()) return false;
    return mCairo->InitRenderContextInfo({0, 0, kMainViewSize.width, kMainViewSize.height},
                                         nullptr, false, mContext) == S_OK &&
           !mContext.IsNull();
  }

  // Open() and, when a project is given, Load(); when either fails the benchmark is skipped with
  // the reason, the host is closed and the answer is false.
  bool OpenOrSkip(benchmark::State &state, const Trx88Wire::ProjectBytes *project = nullptr) {
    if (Open() && (project == nullptr || Load(*project))) return true;
    state.SkipWithError("the main view could not be made");
    Close();
    return false;
  }

  void Close() {
    mContext = nullptr;
    mRoot = nullptr;
    TearDown();
  }

  // Writes every value of the project into the engine, as loading a project file does; the view
  // hears of the changes in the next idle pass. False when the engine refuses a value.
  bool Load(const Trx88Wire::ProjectBytes &project) {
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
    return true;
  }

  // Announces every value of the engine in one list, as the engine does after loading a project
  // file; the view hears of it in the next idle pass.
  void AnnounceAllValues() { mServices.mEngine->NotifyAllParamValues(); }
  // Announces the values of the ids 0 to count - 1 in one list, as the engine announces a
  // change of several values at once.
  void AnnounceValues(int32_t count) {
    mServices.mEngine->NotifyParamValuesChanged(ParamDescriptors(ParamRange{0, count}));
  }

  // The application's idle pass: every notification queue, then the window's pending layouts.
  void IdlePass() {
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    mWindows.back()->ProcessLayoutQueue(INT32_MAX);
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

  // The last paint read back as pixels (through a PNG in the output folder); null on failure.
  RCPtr<LPixelBuffer<int32_t>> ReadBack(const std::string &name) {
    const std::string path = std::string(ZR_CONTENT_OUTPUT) + "/" + name + ".png";
    std::filesystem::create_directories(ZR_CONTENT_OUTPUT);
    if (WriteRenderContextPng(mContext, path) != S_OK) return nullptr;
    std::string error;
    return ReadPngFile(path, error);
  }

  // The pointer as the native window reports it: moved to a window point, a left button
  // pressed or released there.
  void PointerTo(PointT<int32_t> point) {
    mNative.back()->mCursor = point;
    mWindows.back()->OnMouseMove(point, 0, 0);
  }
  void LeftButton(bool down, PointT<int32_t> point) {
    if (down) {
      mNative.back()->mButtons |= kButtonLeft;
    } else {
      mNative.back()->mButtons &= ~kButtonLeft;
    }
    mWindows.back()->OnMouseButton(down ? kMouseActionPress : kMouseActionRelease, kButtonLeft, 0,
                                   point, 0);
  }

  const RCPtr<LControl> &Root() const { return mRoot; }

 private:
  void TestBody() override {}

  RCPtr<LControl> mRoot;
  RCPtr<LRenderContextInfo> mContext;
};

// A control's rectangle in window coordinates.
inline RectT<int32_t> WindowRectOf(const LControl &control) {
  const PointT<double> origin = control.GetRootPosition();
  return {static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y),
          static_cast<int32_t>(control.GetRect().width),
          static_cast<int32_t>(control.GetRect().height)};
}

}  // namespace ZR::Testing
