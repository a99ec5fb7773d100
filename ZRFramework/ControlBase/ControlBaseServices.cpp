/*
 * Finds the control base's services by casting the installed application services, and reads
 * elapsed seconds from them or from the millisecond application time.
 */
#include "ZRFramework/ControlBase/ControlBaseServices.h"

#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

IControlBaseServices *GetControlBaseServices() {
  return dynamic_cast<IControlBaseServices *>(GetApplicationServices());
}

double ControlElapsedSeconds() {
  if (IControlBaseServices *services = GetControlBaseServices()) {
    return services->GetElapsedSeconds();
  }
  return GetApplicationTime() / 1000.0;
}

}  // namespace ZR
