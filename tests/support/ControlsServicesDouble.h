#pragma once
// A double of the standard controls' application services for tests: the control base's double
// with what the standard controls add.
#include "ZRFramework/Controls/ControlsServices.h"
#include "tests/support/ControlBaseServicesDouble.h"

namespace ZR::Testing {

class CControlsServicesDouble : public TControlBaseServicesDouble<IControlsServices> {
 public:
};

}  // namespace ZR::Testing
