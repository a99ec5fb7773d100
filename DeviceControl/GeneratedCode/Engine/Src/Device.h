#pragma once
// The module of the whole controller. It owns no parameter itself and holds the 64 pads, the 8
// faders and the global settings, whose sub-trees span all 630 ids.
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/CustomFader.h"
#include "DeviceControl/GeneratedCode/Engine/Src/CustomPad.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LDevice : public IDevice {
 public:
  // A device with its whole tree of children, unwired.
  static RCPtr<LDevice> Create();

  // Wires the children (pad i first + 8i, fader j first + 512 + 10j, the global settings
  // first + 592), then requires the device's own first id to equal its root's.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;

  // Entry index of the matching children; null outside them.
  RCPtr<ICustomPad> GetCustomPadModule(int32_t index) override;
  RCPtr<ICustomFader> GetCustomFaderModule(int32_t index) override;
  RCPtr<IGlobalSettings> GetGlobalSettingsModule() override;

  // Creates pads 0 to 63, faders 0 to 7, then the global settings, unwired.
  virtual void CreateChildModules();

 protected:
  LDevice();
  // Releases the global settings, then the faders, then the pads.
  ~LDevice() override;

 private:
  RCPtrArray<LCustomPad, 1, 0> mPads;
  RCPtrArray<LCustomFader, 1, 0> mFaders;
  RCPtr<LGlobalSettings> mGlobalSettings;
};

using DeviceRCPtr = RCPtr<LDevice>;

}  // namespace ZR
