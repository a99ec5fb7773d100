#pragma once
// The fader strip: one radio button per fader ("fader1Button" to "fader8Button"), each filled
// with its fader's two colours read from the application engine whenever it draws: the tip
// colour over the upper part (the height / 1.9), the fader colour below. Checking a button shows
// the fader editor for its fader through the device view of the root main control; the device
// view checks the button of the fader whose editor it shows and clears the strip when it shows
// another editor. The strip keeps no parameter values.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LCustomFadersPanel : public LPanel {
 public:
  LCustomFadersPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Fills each fader button's rectangle with the fader's tip and fader colours; the buttons'
  // own looks draw over them. An unreadable colour fills black.
  void DrawCustomLayered(const RCPtr<LRenderer> &renderer) override;
  // The panel's set-up, then every descendant as a fader button, in order, each made a radio
  // button that toggles by itself and listened to; then the engine's changes are listened to.
  // A descendant that is no button raises "Runtime Error : Null Pointer : Child Control Not
  // Found", a refused registration "Failed Result". 0.
  ZRRESULT Initialize() override;

  // Unchecks every checked fader button.
  virtual void ClearSelection();
  // Checks button index and answers whether it is now checked; for an index past the buttons
  // nothing changes and the number of buttons is answered.
  virtual ZRRESULT SelectButton(uint8_t index);

  ZRRESULT ReleaseInternalReferences() override;

  const RCPtrArray<LButton> &GetFaderButtons() const { return mFaderButtons; }

 protected:
  ~LCustomFadersPanel() override;

  // A fader button became checked: the fader editor for its fader. 0.
  NHRESULT OnFaderValueChanged(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  // Redraws for every changed id of a fader or the global settings (512 and above). 1.
  NHRESULT OnParamModuleStateChange(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification);

 private:
  // The fader a strip child stands for: its place in the drawing order after the leading
  // children that take no focus; -1 for a control that is no fader button of the strip.
  int32_t FaderOfButton(const LControl &button) const;
  void OnParamChanged(int32_t id);

  RCPtr<LNotificationHandler<LCustomFadersPanel>> mHandlerTable;
  RCPtrArray<LButton> mFaderButtons;
};

}  // namespace ZR
