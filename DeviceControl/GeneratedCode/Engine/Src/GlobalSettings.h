#pragma once
// The controller's six global parameters (ids 592 to 597) and the modules below them: 8 CV
// sources, 16 drum notes and 8 CV channels, one parameter each (ids 598 to 629).
//
//   offset 0  current mode, 0 "Live Mode", 1 "Standalone Mode"        default 0
//   offset 1  sync source, 0 "Internal", 1 "USB", 2 "DIN"             default 0
//   offset 2  sync destination USB, on/off                            default 0
//   offset 3  sync destination MIDI, on/off                           default 0
//   offset 4  LED brightness, 0 "25 %" .. 3 "100 %"                   default 3
//   offset 5  velocity curve, 0 .. 2                                  default 1
#include "DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LGlobalSettings : public LGeneratedModuleT<IGlobalSettings> {
 public:
  static RCPtr<LGlobalSettings> Create();

  // Entry index of the matching children; null outside them.
  RCPtr<IGlobalCVSourceSettings> GetCVSourceModule(int32_t index) override;
  RCPtr<IGlobalDrumNoteSettings> GetDrumNoteModule(int32_t index) override;
  RCPtr<IGlobalCVChannelSettings> GetCVChannelModule(int32_t index) override;

  // Creates the 8 CV sources, then the 16 drum notes, then the 8 CV channels, unwired.
  void CreateChildModules() override;

 protected:
  LGlobalSettings();
  // Releases the CV channels, then the drum notes, then the CV sources.
  ~LGlobalSettings() override;
  bool AcceptsFirstOffset(uint32_t offset) const override;
  Variant GetDefaultAt(uint32_t offset) const override;

 private:
  RCPtrArray<LGlobalCVSourceSettings, 1, 0> mCVSources;
  RCPtrArray<LGlobalDrumNoteSettings, 1, 0> mDrumNotes;
  RCPtrArray<LGlobalCVChannelSettings, 1, 0> mCVChannels;
};

using GlobalSettingsRCPtr = RCPtr<LGlobalSettings>;

}  // namespace ZR
