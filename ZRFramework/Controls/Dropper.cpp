#include "ZRFramework/Controls/Dropper.h"

#include "ZRFramework/ControlBase/ControlParams.h"

namespace ZR {

namespace {

// What both droppers do; each class calls it from its own overrides so that neither derives
// from the other.
void StartDragAtPress(LControl &dropper, const RCPtr<LConditionsParam> &param) {
  if (param.IsNull() || !param->TurnedOn(kConditionLeftPressed)) return;
  // The dropper itself follows the pointer on both axes and looks for drop targets; with no
  // threshold the press already counts as the start of the drag.
  dropper.SetDragMode(kDragMoveOverTargets, kDragFlagX | kDragFlagY);
  dropper.SetDragThreshold(0);
}

void LeaveParent(LControl &dropper) {
  const RCPtr<LControl> self(&dropper);
  const RCPtr<LControl> parent = dropper.GetParent();
  if (!parent.IsNull()) parent->RemoveChild(self);
}

ZRRESULT ShowWithoutFocus(LControl &dropper) {
  dropper.SetNotFocusable(true);
  dropper.SetVisible(true);
  return S_OK;
}

}  // namespace

void LDropper::EndDrag() {
  const RCPtr<LControl> self(this);
  LControl::EndDrag();
  LeaveParent(*this);
}

void LDropper::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  StartDragAtPress(*this, param);
}

ZRRESULT LDropper::PostInitialize() { return ShowWithoutFocus(*this); }

void LFileDropper::EndDrag() {
  const RCPtr<LControl> self(this);
  LControl::EndDrag();
  LeaveParent(*this);
}

void LFileDropper::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  StartDragAtPress(*this, param);
}

ZRRESULT LFileDropper::PostInitialize() { return ShowWithoutFocus(*this); }

}  // namespace ZR
