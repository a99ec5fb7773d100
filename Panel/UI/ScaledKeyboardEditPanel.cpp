#include "Panel/UI/ScaledKeyboardEditPanel.h"

namespace ZR {

LScaledKeyboardEditPanel::LScaledKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                   const String &name)
    : LPanel(parent, name) {}

LScaledKeyboardEditPanel::~LScaledKeyboardEditPanel() = default;

ZRRESULT LScaledKeyboardEditPanel::SetGroup(uint32_t) { return E_FAIL; }

}  // namespace ZR
