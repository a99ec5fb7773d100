/*
 * Stands in for the application's services: the constructor makes a renderer and installs the
 * object, and the destructor puts the former services back, so nested objects must be destroyed in
 * reverse order of creation.
 */
#include "tools/content_lint/HeadlessServices.h"

#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"

namespace ZR::ContentLint {

namespace {
constexpr int32_t kIdCancel = 2;
}

CHeadlessServices::CHeadlessServices() {
  RegisterGDIRenderer();
  mRenderer = LRenderer::Create(kRendererTypeGDI, {0, 0, 1190, 725}, nullptr);
  mPrevious = SetApplicationServices(this);
}

CHeadlessServices::~CHeadlessServices() {
  // The former services return first, so the installed object has its renderer to the end.
  SetApplicationServices(mPrevious);
  mRenderer = nullptr;
}

int32_t CHeadlessServices::ShowMessageBox(const StringT<wchar_t, char> &, const StringT<wchar_t, char> &, uint32_t) {
  return kIdCancel;
}

StringT<wchar_t, char> CHeadlessServices::GetProductName() { return StringT<wchar_t, char>(L"content_lint"); }

StringT<wchar_t, char> CHeadlessServices::GetSettingsVersion() { return StringT<wchar_t, char>(); }

RCPtr<LMeasurementRenderer> CHeadlessServices::GetMeasurementRenderer() {
  return RCPtr<LMeasurementRenderer>(mRenderer.Get());
}

}  // namespace ZR::ContentLint
