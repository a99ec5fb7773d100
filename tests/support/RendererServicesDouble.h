#pragma once
// A double of the renderer services for tests. The platform part answers as the application
// services double does (reach it through mApplication to queue answers or set names); the clock
// is the program's clock, so a test controls it with a manual clock installed by CAutoClock; the
// measurement renderer is whatever the test sets.
#include "ZRFramework/Renderer/RendererServices.h"
#include "tests/support/ApplicationServicesDouble.h"

namespace ZR::Testing {

class CRendererServicesDouble : public IRendererServices {
 public:
  int32_t ShowMessageBox(const StringT<wchar_t, char> &text, const StringT<wchar_t, char> &caption,
                         uint32_t type) override {
    return mApplication.ShowMessageBox(text, caption, type);
  }
  void *GetActiveWindowHandle() override { return mApplication.GetActiveWindowHandle(); }
  IIniFileManager *GetIniFileManager() override { return mApplication.GetIniFileManager(); }
  IniFileInfo *GetSettingsFile(int32_t kind) override { return mApplication.GetSettingsFile(kind); }
  StringT<wchar_t, char> GetProductName() override { return mApplication.GetProductName(); }
  StringT<wchar_t, char> GetSettingsVersion() override { return mApplication.GetSettingsVersion(); }

  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mMeasurementRenderer; }

  CApplicationServicesDouble mApplication;
  RCPtr<LMeasurementRenderer> mMeasurementRenderer;
};

}  // namespace ZR::Testing
