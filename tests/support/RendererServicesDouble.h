#pragma once
// A double of the renderer services for tests. The platform part answers as the application
// services double does (reach it through mApplication to queue answers or set names); the clock
// is the program's clock, so a test controls it with a manual clock installed by CAutoClock; the
// measurement renderer is whatever the test sets.
#include "ZRFramework/Renderer/RendererServices.h"
#include "tests/support/ApplicationServicesDouble.h"

namespace ZR::Testing {

class CRendererServicesDouble : public TApplicationServicesDoubleBase<IRendererServices> {
 public:
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mMeasurementRenderer; }

  RCPtr<LMeasurementRenderer> mMeasurementRenderer;
};

}  // namespace ZR::Testing
