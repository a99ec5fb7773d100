#pragma once
// The three pad-group presets (chromatic keyboard, scaled keyboard, drum pads) as labels that the
// user drags onto the pad grid. A left-button drag on a label makes a dropper of that kind from
// the skin's top-level descriptor, gives it the kind as its payload (LHolder<PadPresetType>) and
// starts its drag with the pointer at the dropper's lower left corner; the grid reads the payload.
// The panel keeps no dropper: each serves one drag and leaves the panel when it ends.
//
// User-interface thread only.
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LConditionsParam;

class LPadPresetsPanel : public LPanel {
 public:
  LPadPresetsPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the three labels ("Child Control Not Found" for a missing one) and listens to their
  // left-drag conditions.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Starts dragging a new dropper of the kind when the left-drag condition has just come on
  // and the left button is held; otherwise, or for a kind without a dropper, nothing.
  void StartPresetDrag(PadPresetType kind, const RCPtr<LConditionsParam> &conditions);

 protected:
  ~LPadPresetsPanel() override;

 private:
  void OnLabelDrag(PadPresetType kind, const ConstNotificationRCPtr &notification);

  RCPtr<LNotificationHandler<LPadPresetsPanel>> mHandlerTable;
  RCPtr<LLabel> mChromaticKeyboardLabel;
  RCPtr<LLabel> mScaledKeyboardLabel;
  RCPtr<LLabel> mDrumPadLabel;
};

}  // namespace ZR
