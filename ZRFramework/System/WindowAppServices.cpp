/*
 * Looks up the window services by run-time cast at each call.
 */
#include "ZRFramework/System/WindowAppServices.h"

namespace ZR {

IWindowAppServices *GetWindowAppServices() {
  return dynamic_cast<IWindowAppServices *>(GetApplicationServices());
}

}  // namespace ZR
