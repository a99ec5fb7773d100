#pragma once
// The application services the standard controls need on top of the control base's. The
// framework application implements them; tests install a double
// (tests/support/ControlsServicesDouble.h). User-interface thread only.
#include "ZRFramework/ControlBase/ControlBaseServices.h"

namespace ZR {

class IControlsServices : public IControlBaseServices {
 public:
};

// The installed application services when they offer the standard controls' services, else null.
IControlsServices *GetControlsServices();

}  // namespace ZR
