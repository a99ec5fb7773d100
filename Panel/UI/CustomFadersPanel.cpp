#include "Panel/UI/CustomFadersPanel.h"

#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct FaderStripErrorLines {
  static constexpr int kFaderButton = 44;
};

}  // namespace

LCustomFadersPanel::LCustomFadersPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LCustomFadersPanel::~LCustomFadersPanel() = default;

ZRRESULT LCustomFadersPanel::Initialize() {
  LPanel::Initialize();
  ControlArray descendants;
  GetAllDescendants(descendants);
  mFaderButtons.SetCount(0);
  for (int32_t i = 0; i < descendants.GetCount(); ++i) {
    RCPtr<LButton> button(dynamic_cast<LButton *>(descendants.GetData()[i].Get()));
    if (button.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found",
                       "ZR::LCustomFadersPanel::Initialize", FaderStripErrorLines::kFaderButton);
    }
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
    mFaderButtons.AddItem(button);
  }
  return 0;
}

void LCustomFadersPanel::ClearSelection() {
  for (int32_t i = 0; i < mFaderButtons.GetCount(); ++i) {
    const RCPtr<LButton> &button = mFaderButtons.GetData()[i];
    if (!button.IsNull() && button->GetValue() >= 0.5) button->SetChecked(false);
  }
}

ZRRESULT LCustomFadersPanel::SelectButton(uint8_t index) {
  const int32_t count = mFaderButtons.GetCount();
  if (index >= count) return count;
  const RCPtr<LButton> &button = mFaderButtons.GetData()[index];
  if (button.IsNull()) return 0;
  button->SetChecked(true);
  return button->GetValue() >= 0.5 ? 1 : 0;
}

}  // namespace ZR
