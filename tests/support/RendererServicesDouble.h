#pragma once
// A double of the renderer services for tests. The platform part answers as the application
// services double does (reach it through mApplication to queue answers or set names); the clock
// is the program's clock, so a test controls it with a manual clock installed by CAutoClock; the
// measurement renderer and the pixel budget are whatever the test sets.
#include "ZRFramework/Renderer/RendererServices.h"
#include "tests/support/ApplicationServicesDouble.h"

namespace ZR::Testing {

class CRendererServicesDouble : public TApplicationServicesDoubleBase<IRendererServices> {
 public:
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mMeasurementRenderer; }
  RCPtr<LPixelBudget> GetPixelBudget() override { return mPixelBudget; }
  // Answers the face the test sets; E_FAIL while it is empty.
  ZRRESULT GetSystemFont(StringT<wchar_t, char> &face, float &points, uint32_t &style) override {
    face = mSystemFontFace;
    points = face.IsEmpty() ? 0.0F : mSystemFontPoints;
    style = face.IsEmpty() ? 0U : mSystemFontStyle;
    return face.IsEmpty() ? E_FAIL : S_OK;
  }

  RCPtr<LMeasurementRenderer> mMeasurementRenderer;
  RCPtr<LPixelBudget> mPixelBudget;
  StringT<wchar_t, char> mSystemFontFace;
  float mSystemFontPoints = 9.0F;
  uint32_t mSystemFontStyle = 0;
};

}  // namespace ZR::Testing
