#pragma once
// A drop-down control whose part is a panel holding a slider: the control shows its value as
// text (in user units of the range its host sets, with its number of decimals), and opening it
// shows the panel "dropDownPanel" with the slider "slider" that edits the same value. The panel
// opens below the control at its designed offset, pushed left where it would cross the root
// control's right edge; opening leaves the focus where it is.
//
// Every value report of the slider reaches the combo slider's clients as exactly one
// "NID_VALUE_CHANGE", including the slider's repeat at the end of a thumb drag, so that a host
// can take the value when a drag ends. The slider's capture and key notifications are not
// passed on.
//
// A combo slider without its panel, or whose panel has no slider, shows its value text only;
// without a panel it cannot open.
//
// Looks as the combo view's. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/DropDownControl.h"

namespace ZR {

class LPanel;
class LSlider;

class LComboSlider : public LDropDownControl {
 public:
  LComboSlider(const RCPtr<LControl> &parent, const String &name);

  // The combo slider's handler table first, then the drop-down control's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The slider takes the value first (it waits while its thumb is dragged), then the combo
  // slider; the value held.
  double SetValue(double value) override;
  // The slider follows, and the text shows the value in user units.
  void OnValueChanged() override;
  // Opens on a left press (the drop-down rule), then chooses the look.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  String GetLookName(uint32_t index) const override;
  // Down or Return opens a closed combo slider, Escape closes an open one (handled); anything
  // else is not handled.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // Keys coming up from the panel: Escape closes it; the rest is reported as not handled.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // Finds the panel, hides it and listens to its slider. E_FAIL when the base set-up fails.
  ZRRESULT Initialize() override;
  // Hides the panel again after the layout. 0.
  ZRRESULT PostInitialize() override;
  bool IsDropDownShown() const override;
  // ShowDropDown; 0, or E_FAIL without a panel.
  ZRRESULT SetDropDownShown(bool show) override;

  // Shows or hides the panel; opening places it inside the root control on x. E_FAIL without a
  // panel.
  ZRRESULT ShowDropDown(bool show);

  const RCPtr<LPanel> &GetDropDownPanel() const { return dropDownPanel; }
  // The panel's slider; null without one.
  const RCPtr<LSlider> &GetSlider() const { return slider; }
  int32_t GetNumDecimals() const { return decimals; }

 protected:
  ~LComboSlider() override;

  // The slider reports its value: taken, or repeated to the clients when it is already ours.
  NHRESULT OnSliderValueChange(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LComboSlider>> mHandlerTable;
  RCPtr<LPanel> dropDownPanel;
  RCPtr<LSlider> slider;
  int32_t decimals = 0;
};

}  // namespace ZR
