#pragma once
// The MIDI channel of CV output c (ids 622 + c), counted from 0: 0 "Channel 1" .. 15 "Channel 16".
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

namespace ZR {

class LGlobalCVChannelSettings : public LGeneratedModuleT<IGlobalCVChannelSettings> {
 public:
  static RCPtr<LGlobalCVChannelSettings> Create();

 protected:
  LGlobalCVChannelSettings();
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;
};

using GlobalCVChannelSettingsRCPtr = RCPtr<LGlobalCVChannelSettings>;

}  // namespace ZR
