#include "ZRFramework/Controls/StandardControlClasses.h"

namespace ZR {

const std::vector<SControlClass> &GetStandardControlClasses() {
  static const std::vector<SControlClass> classes = {
  };
  return classes;
}

ZRRESULT RegisterStandardControlClasses(LControlFactory &factory) {
  for (const SControlClass &entry : GetStandardControlClasses()) {
    const ZRRESULT result = factory.RegisterControlClass(entry.skinClassName, entry.create);
    if (result < 0) return result;
  }
  return S_OK;
}

}  // namespace ZR
