#include "Panel/UI/ChromaticKeyboardEditPanel.h"

namespace ZR {

LChromaticKeyboardEditPanel::LChromaticKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                         const String &name)
    : LPanel(parent, name) {}

LChromaticKeyboardEditPanel::~LChromaticKeyboardEditPanel() = default;

ZRRESULT LChromaticKeyboardEditPanel::SetGroup(uint32_t) { return E_FAIL; }

}  // namespace ZR
