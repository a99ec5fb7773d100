// The renderer services: found behind the installed application services, the clock that the
// cache sweeps read, and the measurement renderer that fonts use.
#include <gtest/gtest.h>

#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ApplicationServicesDouble.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RendererServicesDouble.h"
#include "tests/support/RecordingRenderer.h"

namespace ZR {
namespace {

TEST(RendererServices, AbsentWhenTheInstalledServicesDoNotOfferThem) {
  CManualClock clock(1000);
  const CAutoClock useClock(clock);
  {
    const CAutoApplicationServices none(nullptr);
    EXPECT_EQ(GetRendererServices(), nullptr);
    EXPECT_TRUE(GetMeasurementRenderer().IsNull());
    EXPECT_EQ(GetApplicationTime(), 1000u);
  }
  Testing::CApplicationServicesDouble platformOnly;
  const CAutoApplicationServices install(&platformOnly);
  EXPECT_EQ(GetRendererServices(), nullptr);
  EXPECT_TRUE(GetMeasurementRenderer().IsNull());
}

TEST(RendererServices, TheDoubleAnswersWithTheProgramsClockAndTheGivenRenderer) {
  CManualClock clock(0xFFFFFFF0u);
  const CAutoClock useClock(clock);
  Testing::CRendererServicesDouble services;
  const CAutoApplicationServices install(&services);
  ASSERT_EQ(GetRendererServices(), &services);
  EXPECT_EQ(GetApplicationTime(), 0xFFFFFFF0u);
  clock.Advance(0x20);
  EXPECT_EQ(GetApplicationTime(), 0x10u);  // wraps like a 32-bit millisecond counter

  EXPECT_TRUE(GetMeasurementRenderer().IsNull());
  const RCPtr<Testing::LRecordingRenderer> renderer = Testing::LRecordingRenderer::Make();
  services.mMeasurementRenderer = renderer;
  EXPECT_EQ(GetMeasurementRenderer().Get(), static_cast<LMeasurementRenderer *>(renderer.Get()));

  // The platform part still answers as before.
  services.mApplication.QueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(GetApplicationServices()->ShowMessageBox(L"text", L"caption", MB_YESNO), IDNO);
  EXPECT_EQ(services.mApplication.GetMessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace ZR
