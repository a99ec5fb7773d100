/*
 * Finds the controls' services by a fresh dynamic cast on each call.
 */
#include "ZRFramework/Controls/ControlsServices.h"

namespace ZR {

IControlsServices *GetControlsServices() {
  return dynamic_cast<IControlsServices *>(GetApplicationServices());
}

}  // namespace ZR
