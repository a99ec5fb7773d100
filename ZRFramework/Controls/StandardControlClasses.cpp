#include "ZRFramework/Controls/StandardControlClasses.h"

#include "ZRFramework/Controls/Button.h"

namespace ZR {

const std::vector<SControlClass> &GetStandardControlClasses() {
  static const std::vector<SControlClass> classes = {
      {L"Framework.Button", &LControl::Create<LButton>},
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
