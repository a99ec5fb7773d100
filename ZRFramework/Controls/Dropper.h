#pragma once
// The droppers: small controls that exist only while something is dragged between controls.
// The owner creates one as its child, gives it what is dragged and starts its drag; the dropper
// follows the pointer while the control base offers it to drop targets, and takes itself out of
// its parent when the drag ends, dropped on a target or not. A dropper serves one drag.
//
// A drop target casts the dragged control to LDropper and reads its drag data, ignoring data of
// a type it does not expect. LFileDropper behaves the same but carries nothing, so that no target
// mistakes it for a dropper with data. Neither handles files dragged in from the shell: those go
// to the parent as for any control.
//
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

class LDropper : public LControl {
 public:
  LDropper(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

  // Delivers the drop, then leaves the parent (which hides the dropper and lets it go in the
  // parent's next idle pass). A dropper without a parent only ends its drag.
  void EndDrag() override;
  // A left press starts the drag at once: the dropper moves over drop targets from the press
  // on, without waiting for the pointer to move.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // Shown, and never focusable. 0.
  ZRRESULT PostInitialize() override;

  // Replaces what the dropper carries (null carries nothing).
  void SetDragData(const RCPtr<LRefCountedObject> &data) { mDragData = data; }
  const RCPtr<LRefCountedObject> &GetDragData() const { return mDragData; }

 protected:
  ~LDropper() override = default;

 private:
  RCPtr<LRefCountedObject> mDragData;
};

class LFileDropper : public LControl {
 public:
  LFileDropper(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

  // As LDropper's.
  void EndDrag() override;
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  ZRRESULT PostInitialize() override;

 protected:
  ~LFileDropper() override = default;
};

}  // namespace ZR
