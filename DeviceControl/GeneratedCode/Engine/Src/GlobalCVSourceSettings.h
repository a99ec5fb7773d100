#pragma once
// The signal that CV output k carries (ids 598 + k): a row of a list of 45, 0 "Pitch Last" to 44
// "None".
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

namespace ZR {

class LGlobalCVSourceSettings : public LGeneratedModuleT<IGlobalCVSourceSettings> {
 public:
  static RCPtr<LGlobalCVSourceSettings> Create();

 protected:
  LGlobalCVSourceSettings();
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;
};

using GlobalCVSourceSettingsRCPtr = RCPtr<LGlobalCVSourceSettings>;

}  // namespace ZR
