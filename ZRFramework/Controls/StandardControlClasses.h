#pragma once
// The framework's standard control classes: the skin class names descriptors give and the
// functions that create them. The application registers them with its factory among its own
// classes; tests register them all at once.
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"

namespace ZR {

struct SControlClass {
  const wchar_t *skinClassName;
  ControlCreateFunction create;
};

// Every standard class, each skin class name once.
const std::vector<SControlClass> &GetStandardControlClasses();

// Registers every standard class with the factory. The first failure, else S_OK.
ZRRESULT RegisterStandardControlClasses(LControlFactory &factory);

}  // namespace ZR
