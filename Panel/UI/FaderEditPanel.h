#pragma once
// The editor of one fader ("faderPanel" of the parameter edit view). The device view binds it to
// the fader whose button is selected in the fader strip and hands it that fader's values; for
// now it titles itself after the fader and takes the values without showing them.
//
// User-interface thread only.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "ZRFramework/Controls/Panel.h"

namespace ZR {

class LFaderEditPanel : public LPanel, public ICustomFader {
 public:
  LFaderEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Binds the panel to the fader of the index (first id 512 + 10 x index) and titles it with
  // the name label's "LABEL" format ("FADER %d") and index + 1.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;
  // A value of the bound fader: taken (0). An id of another fader is refused as the module
  // base refuses it.
  int32_t SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                             bool fromDevice) override;

 protected:
  ~LFaderEditPanel() override;
};

}  // namespace ZR
