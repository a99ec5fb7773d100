#pragma once
// What the content lint's headless windows need of the application: a renderer to measure text
// with (the cairo renderer, as the program draws), and nothing else. Installed for the life of
// the object.
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/ApplicationServices.h"

namespace ZR::ContentLint {

class CHeadlessServices : public IRendererServices {
 public:
  CHeadlessServices();
  ~CHeadlessServices() override;
  CHeadlessServices(const CHeadlessServices &) = delete;
  CHeadlessServices &operator=(const CHeadlessServices &) = delete;

  // Nobody answers: every box gets "Cancel".
  int32_t ShowMessageBox(const StringT<wchar_t, char> &, const StringT<wchar_t, char> &, uint32_t) override;
  void *GetActiveWindowHandle() override { return nullptr; }
  IIniFileManager *GetIniFileManager() override { return nullptr; }
  IniFileInfo *GetSettingsFile(int32_t) override { return nullptr; }
  StringT<wchar_t, char> GetProductName() override;
  StringT<wchar_t, char> GetSettingsVersion() override;
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override;

 private:
  RCPtr<LRenderer> mRenderer;
  IApplicationServices *mPrevious = nullptr;
};

}  // namespace ZR::ContentLint
