/*
 * Looks up the installed services afresh on each call, falling back to the program's clock or a
 * null pointer without them.
 */
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

IRendererServices *GetRendererServices() {
  // A static_cast cannot go down from a virtual base; casting null yields null, so having no
  // services installed needs no separate check.
  return dynamic_cast<IRendererServices *>(GetApplicationServices());
}

uint32_t GetApplicationTime() {
  IRendererServices *services = GetRendererServices();
  return services != nullptr ? services->TimeGetTime() : ZR::TimeGetTime();
}

RCPtr<LMeasurementRenderer> GetMeasurementRenderer() {
  IRendererServices *services = GetRendererServices();
  return services != nullptr ? services->GetMeasurementRenderer() : RCPtr<LMeasurementRenderer>();
}

RCPtr<LPixelBudget> GetDrawingPixelBudget() {
  IRendererServices *services = GetRendererServices();
  return services != nullptr ? services->GetPixelBudget() : RCPtr<LPixelBudget>();
}

}  // namespace ZR
