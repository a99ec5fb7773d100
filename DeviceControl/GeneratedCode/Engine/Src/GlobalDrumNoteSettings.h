#pragma once
// The note number of drum n (ids 606 + n).
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"

namespace ZR {

class LGlobalDrumNoteSettings : public LGeneratedModuleT<IGlobalDrumNoteSettings> {
 public:
  static RCPtr<LGlobalDrumNoteSettings> Create();

 protected:
  LGlobalDrumNoteSettings();
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;
};

using GlobalDrumNoteSettingsRCPtr = RCPtr<LGlobalDrumNoteSettings>;

}  // namespace ZR
