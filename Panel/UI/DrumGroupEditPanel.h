#pragma once
// The editor of one pad group: a drum group, a 4 x 4 block of pads. The device view shows it when
// the group's button in the pad grid is clicked and points it at the group's anchor pad. Groups
// cannot be edited here yet: every group is refused and the panel shows nothing of it.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"

namespace ZR {

class LDrumGroupEditPanel : public LPanel {
 public:
  LDrumGroupEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Shows the group anchored at the pad (its low 8 bits): 0, E_INVALIDARG or E_FAIL. Refused
  // for now with E_FAIL, and nothing changes.
  virtual ZRRESULT SetGroup(uint32_t anchor);

 protected:
  ~LDrumGroupEditPanel() override;
};

}  // namespace ZR
