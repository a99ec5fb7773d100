#include "ZRFramework/ControlBase/ControlBaseServices.h"

namespace ZR {

IControlBaseServices *GetControlBaseServices() {
  return dynamic_cast<IControlBaseServices *>(GetApplicationServices());
}

}  // namespace ZR
