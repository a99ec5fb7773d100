#include "Panel/UI/DrumGroupEditPanel.h"

namespace ZR {

LDrumGroupEditPanel::LDrumGroupEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LDrumGroupEditPanel::~LDrumGroupEditPanel() = default;

ZRRESULT LDrumGroupEditPanel::SetGroup(uint32_t) { return E_FAIL; }

}  // namespace ZR
